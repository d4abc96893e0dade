/*
 * Draws made-up micrographs of a species' hairs for four picture features, each returned with a
 * caption built from the state labels in the sources. Images picks which forms to draw: the
 * primary state first, then each listed variation, capped at cMaxPictures. Each drawing seeds its
 * random stream from the species id, the feature and the picture's index, so the same sources
 * always give the same pixels. The image is then passed to TMicrograph::Develop with that same
 * stream. Cross-sections, medulla and profile pictures share one pigment shade per species, while
 * scale casts use a fixed cast style.
 */
#include "TSpeciesArtist.h"

#include "THairShapes.h"
#include "TMicrograph.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"

#include <QLineF>
#include <QPainter>
#include <algorithm>

namespace {

QImage Canvas(const QSize& size, const THairStyle& style)
{
    // A 32-bit opaque image filled with the style's background colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(style.background);
    return image;
}

// Each species keeps one pigment shade in all its pictures.
THairStyle SpeciesStyle(const TSpeciesSource& species)
{
    // Seeded by the species id alone, so every picture of a species draws the same shade from 0.15
    // to 0.9.
    TSampleRandom random(TSampleRandom::Seed(uint64_t(species.id), 99));
    return THairStyle::Photo(random.Range(0.15, 0.9));
}

QString Usual(int index)
{
    // Forms puts the primary state first, so index 0 is always the usual form.
    return index == 0 ? QStringLiteral("usual form") : QStringLiteral("also occurs");
}

} // namespace

QString TSpeciesArtist::Label(TDiagFeature feature, const QString& key) const
{
    const TFeatureSource& source = FSources.Feature(feature);
    // StateOf throws on an unknown key. The first letter is lowered so the label reads inside a
    // caption sentence.
    QString label = source.states.at(source.StateOf(key)).label;
    if (!label.isEmpty())
        label[0] = label[0].toLower();
    return label;
}

QStringList TSpeciesArtist::Forms(const TSpeciesSource& species, TDiagFeature feature) const
{
    const TFeatureSource& source = FSources.Feature(feature);
    // Starts with the primary state. Then it adds each state from 1 upward that the decoded
    // variations contain, never state 0 and never the primary twice. Example: primary 2 with
    // variations {1, 2, 4} gives the keys of 2, 1, 4.
    QStringList keys{source.KeyOf(species.primary[feature])};
    const TByteSet variations = DecodeFeatureSet(feature, species.variations[feature]);
    for (int state = 1; state < source.states.size(); ++state)
        if (variations.contains(state) && state != species.primary[feature])
            keys.append(source.KeyOf(state));
    return keys;
}

QList<TCaptionedImage> TSpeciesArtist::Images(const TSpeciesSource& species,
                                              TDiagFeature feature) const
{
    QList<TCaptionedImage> images;
    // Checked before each append, so no more than cMaxPictures images are made.
    auto full = [&] { return images.size() >= cMaxPictures; };
    if (feature == dfXct || feature == dfMedulla) {
        for (const QString& key : Forms(species, feature)) {
            if (full())
                break;
            const int index = int(images.size());
            images.append(feature == dfXct ? CrossSections(species, key, index)
                                           : Medulla(species, key, index));
        }
    } else if (feature == dfCuticle) {
        // Each list holds at least the primary, so first() always has an element. Varying one
        // feature at a time means each form appears once, not in every combination. Patterns [a,
        // b], margins [m, n] and distances [d] give (a, m, d), (b, m, d), (a, n, d).
        const QStringList patterns = Forms(species, dfScPattern);
        const QStringList margins = Forms(species, dfScMargin);
        const QStringList distances = Forms(species, dfScDistance);
        for (const QString& pattern : patterns)
            if (!full())
                images.append(Cuticle(species, pattern, margins.first(), distances.first(),
                                      int(images.size())));
        for (const QString& margin : margins.mid(1))
            if (!full())
                images.append(Cuticle(species, patterns.first(), margin, distances.first(),
                                      int(images.size())));
        for (const QString& distance : distances.mid(1))
            if (!full())
                images.append(Cuticle(species, patterns.first(), margins.first(), distance,
                                      int(images.size())));
    } else if (feature == dfProfile) {
        // Same scheme as the cuticle: every profile with the primary tip, then the other tips with
        // the primary profile.
        const QStringList profiles = Forms(species, dfProfile);
        const QStringList tips = Forms(species, dfHairTip);
        for (const QString& profile : profiles)
            if (!full())
                images.append(Profile(species, profile, tips.first(), int(images.size())));
        for (const QString& tip : tips.mid(1))
            if (!full())
                images.append(Profile(species, profiles.first(), tip, int(images.size())));
    } else {
        throw EVelloraError(
            QStringLiteral("TSpeciesArtist.Images: feature %1 has no pictures").arg(feature));
    }
    return images;
}

TCaptionedImage TSpeciesArtist::CrossSections(const TSpeciesSource& species, const QString& key,
                                              int index) const
{
    const THairStyle style = SpeciesStyle(species);
    TSampleRandom random(TSampleRandom::Seed(uint64_t(species.id), dfXct, uint64_t(index)));
    QImage image = Canvas(QSize(240, 200), style);
    const bool medulla =
        FSources.Feature(dfMedulla).KeyOf(species.primary[dfMedulla]) != QLatin1String("absent");
    // Drawn larger than life for fine hairs, so that a bat's hair still shows its shape.
    const double size = std::clamp(species.primary[dfDiameter] * 0.75, 30.0, 86.0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A loose bundle: guard hairs on a jittered grid, fine underfur in the gaps between.
        const int columns = size > 60 ? 2 : 3;
        const int rows = size > 60 ? 2 : 3;
        QList<QPointF> guards;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                guards.append(QPointF(240.0 * (column + 0.5) / columns + random.Range(-8, 8),
                                      200.0 * (row + 0.5) / rows + random.Range(-8, 8)));
        // Seven underfur hairs, each with up to 20 tries to find a spot clear of every guard. One
        // that finds none is left out. They are drawn before the guards, so the guards lie on top.
        for (int i = 0; i < 7; ++i) {
            const double fine = size * random.Range(0.18, 0.3);
            for (int attempt = 0; attempt < 20; ++attempt) {
                const QPointF centre(random.Range(10, 230), random.Range(10, 190));
                const bool clear = std::all_of(guards.begin(), guards.end(), [&](const QPointF& g) {
                    return QLineF(g, centre).length() > size * 0.55 + fine;
                });
                if (!clear)
                    continue;
                THairShapes::DrawCrossSection(painter, QStringLiteral("circular"), centre, fine,
                                              0.0, false, style, random);
                break;
            }
        }
        for (const QPointF& centre : guards)
            THairShapes::DrawCrossSection(painter, key, centre, size * random.Range(0.75, 1.0),
                                          random.Range(-35, 35), medulla, style, random);
    }
    // Develop draws from the same stream after the painting, so an extra random call anywhere
    // above changes every later value, including the developing.
    TMicrograph::Develop(image, random);
    return {image, QStringLiteral("Guard hair cross-sections: %1 (%2). Diameter up to %3 µm.")
                       .arg(Label(dfXct, key), Usual(index))
                       .arg(species.primary[dfDiameter])};
}

TCaptionedImage TSpeciesArtist::Medulla(const TSpeciesSource& species, const QString& key,
                                        int index) const
{
    const THairStyle style = SpeciesStyle(species);
    TSampleRandom random(TSampleRandom::Seed(uint64_t(species.id), dfMedulla, uint64_t(index)));
    QImage image = Canvas(QSize(320, 180), style);
    const double width = std::clamp(species.primary[dfDiameter] * 0.7, 34.0, 130.0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // The shaft crosses the field at a slight slant, as a mounted hair rarely lies square.
        painter.translate(160, 90);
        painter.rotate(random.Range(-6, 6));
        const QRectF shaft(-190, -width / 2, 380, width);
        const QPainterPath body = THairShapes::DrawShaft(painter, shaft, style, random);
        // The granule count follows the shaft's area: width 70 gives 380 × 70 / 18, about 1477
        // granules.
        THairShapes::DrawGranules(painter, body, style, random, int(shaft.width() * width / 18),
                                  2.5);
        THairShapes::DrawMedulla(painter, key, shaft, style, random);
    }
    TMicrograph::Develop(image, random);
    return {image, QStringLiteral("Whole mount in transmitted light. Medulla: %1 (%2).")
                       .arg(Label(dfMedulla, key), Usual(index))};
}

TCaptionedImage TSpeciesArtist::Cuticle(const TSpeciesSource& species, const QString& pattern,
                                        const QString& margin, const QString& distance,
                                        int index) const
{
    // The cast style is the same for every species, so scale pictures carry no species shade.
    const THairStyle style = THairStyle::Cast();
    TSampleRandom random(TSampleRandom::Seed(uint64_t(species.id), dfCuticle, uint64_t(index)));
    QImage image = Canvas(QSize(320, 180), style);
    // Cast shafts are drawn between 60 and 140 pixels wide whatever the diameter: 50 µm gives 60,
    // 120 µm gives 96.
    const double width = std::clamp(species.primary[dfDiameter] * 0.8, 60.0, 140.0);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.translate(160, 90);
        painter.rotate(random.Range(-4, 4));
        const QRectF shaft(-190, -width / 2, 380, width);
        THairShapes::DrawShaft(painter, shaft, style, random);
        THairShapes::DrawScales(painter, pattern, margin, distance, shaft, style, random);
    }
    TMicrograph::Develop(image, random);
    return {image, QStringLiteral("Scale cast. Pattern: %1; scales %2; margins %3.")
                       .arg(Label(dfScPattern, pattern), Label(dfScDistance, distance),
                            Label(dfScMargin, margin))};
}

TCaptionedImage TSpeciesArtist::Profile(const TSpeciesSource& species, const QString& profile,
                                        const QString& tip, int index) const
{
    const THairStyle style = SpeciesStyle(species);
    TSampleRandom random(TSampleRandom::Seed(uint64_t(species.id), dfProfile, uint64_t(index)));
    QImage image = Canvas(QSize(480, 140), style);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // A whole hair is drawn thin: 22 per cent of the diameter, kept between 8 and 28 pixels,
        // inside a 440 by 80 strip.
        const double width = std::clamp(species.primary[dfDiameter] * 0.22, 8.0, 28.0);
        THairShapes::DrawHair(painter, profile, tip, QRectF(14, 30, 440, 80), 0.0, width, style,
                              random);
    }
    TMicrograph::Develop(image, random);
    // The length class is not drawn; the maximum length from the sources appears only in the
    // caption.
    return {image,
            QStringLiteral("Whole guard hair, base at the left, up to %1 mm long. Profile: %2; "
                           "tip: %3.")
                .arg(species.primary[dfLength])
                .arg(Label(dfProfile, profile), Label(dfHairTip, tip))};
}
