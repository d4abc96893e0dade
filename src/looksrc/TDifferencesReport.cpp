/*
 * Renders an HTML comparison table into a QTextDocument, with one column per species and one row
 * per feature where TSpeciesDifferences finds their records differ. Each cell words a species'
 * value and its variation set through the feature's TDefnString. For features with states, the
 * state's drawing is shown above the words. Drawings are decoded and scaled once per feature and
 * state into a map, and each map key also serves as the image's source name in the HTML. The
 * images are registered as document resources only after setHtml.
 */
#include "TDifferencesReport.h"

#include "TDefnString.h"
#include "TDefnStrings.h"
#include "core/FeatureCode.h"
#include "core/TSpeciesDifferences.h"
#include "core/TSpeciesItem.h"

#include <QImage>
#include <QMap>
#include <QStringList>
#include <QTextDocument>
#include <QUrl>

namespace {

constexpr int cDrawingHeight = 56;

QString escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The drawings of the states, by the names the table gives them, once per feature and state;
// they join the document after its text, which would clear them.
using Drawings = QMap<QString, QImage>;

QString drawing(Drawings& drawings, TDefnString& line, int state)
{
    // Example: feature 5, state 2 is named state:5/2.
    const QString name = QStringLiteral("state:%1/%2").arg(int(line.DiagFeature())).arg(state);
    if (!drawings.contains(name)) {
        // A failed decode is cached as a null image too, so the table is read once per name and
        // the cell simply gets no picture.
        const QImage image = QImage::fromData(line.StateDrawing(state), "JPEG");
        drawings.insert(name, image.isNull()
                                  ? image
                                  : image.scaledToHeight(cDrawingHeight, Qt::SmoothTransformation));
    }
    const QImage image = drawings.value(name);
    if (image.isNull())
        return {};
    // The size is given so that the table is laid out right before the drawings join it.
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"><br>")
        .arg(name)
        .arg(image.width())
        .arg(image.height());
}

bool hasStates(TDiagFeature df)
{
    return df != dfDiameter && df != dfLength && df != dfLocation;
}

QString cell(Drawings& drawings, TDefnString& line, int32_t value, int32_t variations)
{
    const QString words = escaped(TDifferencesReport::ValueWords(line, value));
    // A zero value means not recorded: its words are italic, and no drawing or variations follow.
    if (value == 0)
        return QStringLiteral("<i>%1</i>").arg(words);
    QString html = hasStates(line.DiagFeature()) ? drawing(drawings, line, value) : QString();
    html += words;
    QStringList also = TDifferencesReport::VariationWords(line, variations);
    if (also.isEmpty())
        return html;
    for (QString& state : also)
        state = escaped(state);
    return html +
           QStringLiteral("<br><small>also: %1</small>").arg(also.join(QStringLiteral(" + ")));
}

} // namespace

QString TDifferencesReport::ValueWords(TDefnString& line, int32_t value)
{
    return value == 0 ? QStringLiteral("not recorded") : line.ValueText(value);
}

QStringList TDifferencesReport::VariationWords(TDefnString& line, int32_t variations)
{
    const TDiagFeature df = line.DiagFeature();
    QStringList words;
    if (!hasStates(df))
        return words;
    // The packed variations are decoded and read in state order from 1 to the feature's last
    // state, so the words follow state order.
    const TByteSet set = DecodeFeatureSet(df, variations);
    for (int state = 1; state <= LastFeatureState(df); ++state)
        if (set.contains(state))
            words << line.ValueText(state);
    return words;
}

QString TDifferencesReport::SpeciesName(const TSpeciesItem& item, int comName)
{
    // Any comName other than 1 gives the Latin name.
    return comName == 1 ? item.FCommon : item.FLatin;
}

void TDifferencesReport::Build(QTextDocument& document, TDefnStrings& strings,
                               const std::vector<const TSpeciesItem*>& species, int comName)
{
    QString html = QStringLiteral("<h3>Differences between %1 species</h3>").arg(species.size());
    const std::vector<TFeatureDifference> rows = TSpeciesDifferences::Differences(species);
    if (rows.empty()) {
        document.setHtml(html + QStringLiteral("<p>Their records do not differ in any "
                                               "feature.</p>"));
        return;
    }
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr>"
                           "<th>Feature</th>");
    for (const TSpeciesItem* item : species)
        html += QStringLiteral("<th>%1</th>").arg(escaped(SpeciesName(*item, comName)));
    html += QStringLiteral("</tr>");
    Drawings drawings;
    for (const TFeatureDifference& row : rows) {
        // Rows find their line by feature minus dfXct, which is the order TDefnStrings builds its
        // lines in.
        TDefnString& line = strings.Item(row.FFeature - dfXct);
        html += QStringLiteral("<tr><td><b>%1</b></td>").arg(escaped(line.Name()));
        // FValues and FVariations are read in parallel, with one entry per species column in the
        // order of species.
        for (size_t i = 0; i < row.FValues.size(); ++i)
            html += QStringLiteral("<td align=\"center\">%1</td>")
                        .arg(cell(drawings, line, row.FValues[i], row.FVariations[i]));
        html += QStringLiteral("</tr>");
    }
    document.setHtml(html + QStringLiteral("</table>"));
    // Null images never received an img tag, so only decoded drawings are registered.
    for (auto d = drawings.cbegin(); d != drawings.cend(); ++d)
        if (!d->isNull())
            document.addResource(QTextDocument::ImageResource, QUrl(d.key()), *d);
}
