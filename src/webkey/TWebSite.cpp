/*
 * Writes a static web site for one species group, in this order: the page's own files from the
 * resources, the state drawings, the key data, one script per species page with its photographs,
 * and the dichotomous key. All of it goes into a work folder, and the last step exchanges that
 * folder with the target. The state drawings come before the key because the key's data names
 * their files. Every failure goes through fail, which raises EVelloraError. FSpecies and FPictures
 * count what one Write produced and are reset at its start.
 */
#include "TWebSite.h"

#include "TWebKeyData.h"
#include "core/EVelloraError.h"
#include "core/FeatureCode.h"
#include "core/TDefn.h"
#include "core/TSpeciesList.h"
#include "core/TStateFeature.h"
#include "looksrc/TDefnString.h"
#include "looksrc/TDefnStrings.h"
#include "platform/TWorkFolder.h"
#include "refdata/TSpeciesReader.h"
#include "refdata/TTaskProgress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// The page's own files, kept in the library's resources.
const char* const cPageFiles[] = {"index.html", "vellora-key.js", "vellora-key.css",
                                  "vellora-key.svg"};

// Every message names the folder with the platform's separators; reason ends the sentence, so
// callers give it without a full stop.
[[noreturn]] void fail(const QString& folder, const QString& reason)
{
    throw EVelloraError(QStringLiteral("The web site could not be written to %1: %2.")
                            .arg(QDir::toNativeSeparators(folder), reason));
}

// The data files are scripts that hand their JSON to the page, since a page opened from disk
// may not fetch a file beside it.
QByteArray dataScript(const char* call, const QJsonObject& json)
{
    // For example, call "load" with {"a":1} gives the line VelloraKey.load({"a":1});
    return QByteArray("VelloraKey.") + call + '(' +
           QJsonDocument(json).toJson(QJsonDocument::Compact) + ");\n";
}

// The picture's own kind, so that a browser shows it with the right name.
QString pictureSuffix(const QByteArray& bytes)
{
    // Only the first bytes are looked at; anything that is not PNG, GIF or BMP is named as JPEG.
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("GIF8"))
        return QStringLiteral("gif");
    if (bytes.startsWith("BM"))
        return QStringLiteral("bmp");
    return QStringLiteral("jpg");
}

// An empty folder, or one a site was published to before, may be replaced.
void checkTarget(const QString& folder)
{
    const QFileInfo info(folder);
    // A link is refused before anything else, even a link to an empty folder. A folder that does
    // not exist yet passes, and the exchange puts the new site there.
    if (info.isSymLink())
        fail(folder, QStringLiteral("it is a link; choose the folder itself"));
    if (!info.exists())
        return;
    if (!info.isDir())
        fail(folder, QStringLiteral("a file of that name is in the way; choose another name"));
    const QDir dir(folder);
    // Hidden and system entries count, so a folder that holds only a dot file is not empty. The
    // mark file, which Write writes last, shows that a site was published there before.
    if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) &&
        !QFileInfo::exists(dir.filePath(TWebSite::MarkName())))
        fail(folder, QStringLiteral("the folder holds other files; choose an empty folder or one "
                                    "the key was published to before"));
}

} // namespace

QString TWebSite::MarkName()
{
    return QStringLiteral(".vellora-web-key");
}

void TWebSite::writeFile(const QString& path, const QByteArray& bytes) const
{
    QFile file(path);
    // A short write or a failed flush fails just as a failed open does; the error text is lowered
    // to fit inside fail's sentence.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        fail(FFolder, file.errorString().toLower());
}

bool TWebSite::Write(const QString& folder, const QString& group, TTaskProgress& progress)
{
    // Made absolute so that the parent, the work folder and the messages all refer to one place,
    // whatever the current folder is.
    FFolder = QFileInfo(folder).absoluteFilePath();
    FSpecies = 0;
    FPictures = 0;
    checkTarget(FFolder);
    if (FData.Species().Count() == 0)
        fail(FFolder, QStringLiteral("the species group %1 holds no species; choose another "
                                     "group")
                          .arg(group));
    if (!QDir().mkpath(QFileInfo(FFolder).absolutePath()))
        fail(FFolder, QStringLiteral("the folder above it cannot be made"));
    // Everything below is written under the work folder's site folder, and the target is touched
    // only by the exchange near the end.
    const TWorkFolder work(FFolder, QStringLiteral("site"));
    if (!work.isValid())
        fail(FFolder, work.errorString());
    const QString site = work.filePath(QStringLiteral("site"));
    const QDir dir(site);
    for (const char* sub : {"", "data", "data/species", "pictures", "pictures/species"})
        if (!QDir().mkpath(dir.filePath(QLatin1String(sub))))
            fail(FFolder, QStringLiteral("its folders cannot be made in %1").arg(work.path()));
    // Progress runs from 0 here, rises through the species pages to 90, and then runs from 90 to
    // 100 during the dichotomous key.
    progress.Report(0);
    for (const char* name : cPageFiles) {
        QFile resource(QStringLiteral(":/webkey/") + QLatin1String(name));
        if (!resource.open(QIODevice::ReadOnly))
            fail(FFolder, QStringLiteral("the program's page %1 is missing").arg(name));
        writeFile(dir.filePath(QLatin1String(name)), resource.readAll());
    }
    const auto pictures = writeStatePictures(site);
    writeFile(dir.filePath(QStringLiteral("data/key.js")),
              dataScript("load", FData.Key(group, pictures)));
    if (!writeSpeciesPages(site, progress))
        return false;
    // The first value is scaled as a percentage, so 50 reports 95; returning false once cancelled
    // stops the key's work.
    const QJsonObject key = FData.DichotomousKey([&progress](int percent, int) {
        progress.Report(90 + percent / 10);
        return !progress.Cancelled();
    });
    if (progress.Cancelled())
        return false;
    writeFile(dir.filePath(QStringLiteral("data/dichotomous.js")), dataScript("dichotomous", key));
    // The mark is written last, so only a complete site carries it and checkTarget lets a later
    // publish replace it.
    writeFile(dir.filePath(MarkName()), QByteArray());
    const QString reason = work.ExchangeWithPlace(QStringLiteral("site"), FFolder);
    if (!reason.isEmpty())
        fail(FFolder, reason);
    progress.Report(100);
    return true;
}

std::map<std::pair<int, int>, QString> TWebSite::writeStatePictures(const QString& site)
{
    std::map<std::pair<int, int>, QString> names;
    TDefnStrings& strings = FData.Strings();
    for (const TStateFeature& f : cStateFeatures) {
        // States run from 1 to the feature's last state, and the strings' items are indexed by a
        // feature's offset from dfXct.
        for (int state = 1; state <= LastFeatureState(f.df); ++state) {
            const QByteArray bytes = strings.Item(f.df - dfXct).StateDrawing(state);
            if (bytes.isEmpty())
                continue;
            // For example, feature 3, state 2 with PNG bytes gives pictures/3-2.png; the map keeps
            // this name, relative to the site, for the key to link.
            const QString name = QStringLiteral("pictures/%1-%2.%3")
                                     .arg(int(f.df))
                                     .arg(state)
                                     .arg(pictureSuffix(bytes));
            writeFile(site + QLatin1Char('/') + name, bytes);
            names[{int(f.df), state}] = name;
            ++FPictures;
        }
    }
    return names;
}

bool TWebSite::writeSpeciesPages(const QString& site, TTaskProgress& progress)
{
    const int count = FData.Species().Count();
    const TSpeciesReader reader(FData.DefnServer());
    for (int i = 0; i < count; ++i) {
        QJsonObject page = FData.SpeciesPage(i);
        // The id on the page selects the record that supplies the photographs and the subclass,
        // order and family.
        const TSpeciesRecord record = reader.Load(page[QStringLiteral("id")].toInt());
        page[QStringLiteral("pictures")] = writeSpeciesPictures(site, record);
        QJsonArray taxa;
        for (const TTaxon* taxon : {&record.SubClass, &record.Order, &record.Family})
            taxa.append(QJsonObject{{QStringLiteral("latin"), taxon->Latin},
                                    {QStringLiteral("common"), taxon->Common}});
        page[QStringLiteral("taxa")] = taxa;
        writeFile(QStringLiteral("%1/data/species/%2.js")
                      .arg(site)
                      .arg(page[QStringLiteral("id")].toInt()),
                  dataScript("page", page));
        ++FSpecies;
        // For example, the 2nd of 4 species reports 5 + 85*2/4 = 47, since integer division rounds
        // down.
        progress.Report(5 + 85 * (i + 1) / count);
        // Cancel is checked only after the page file is whole.
        if (progress.Cancelled())
            return false;
    }
    return true;
}

QJsonArray TWebSite::writeSpeciesPictures(const QString& site, const TSpeciesRecord& record)
{
    QJsonArray pictures;
    const auto add = [&](const QString& name, const QByteArray& bytes, const QString& caption) {
        // For example, species 12, page 3, slot 0 with JPEG bytes becomes
        // pictures/species/12-3-0.jpg.
        const QString file = QStringLiteral("pictures/species/%1-%2.%3")
                                 .arg(record.Id)
                                 .arg(name, pictureSuffix(bytes));
        writeFile(site + QLatin1Char('/') + file, bytes);
        pictures.append(
            QJsonObject{{QStringLiteral("file"), file}, {QStringLiteral("caption"), caption}});
        ++FPictures;
    };
    for (TDiagFeature page : TSpeciesRecord::PicturePages()) {
        // Slots restart at 0 on each page, and the page number in the name keeps the files
        // distinct.
        int slot = 0;
        for (const TRecordPicture& picture : record.PicturesOf(page)) {
            const QString caption = picture.Caption.trimmed();
            // A blank caption falls back to the page's long feature name followed by "of" and the
            // Latin name.
            add(QStringLiteral("%1-%2").arg(int(page)).arg(slot++), picture.Jpeg,
                caption.isEmpty()
                    ? TDefn::Words().FeatureToLong(page) + QStringLiteral(" of ") + record.Latin
                    : caption);
        }
    }
    return pictures;
}
