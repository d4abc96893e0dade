#pragma once

#include <QByteArray>
#include <QString>
#include <map>

class QJsonArray;
class TSpeciesRecord;
class TTaskProgress;
class TWebKeyData;

// Publishes the key as a static web site: a folder that any browser opens from disk or from any
// web server, with nothing fetched from elsewhere. It holds index.html, the page's own script
// and style sheet, the data (the key, a file per species page, the dichotomous key) and the
// pictures of the states. The whole folder is written beside the target and put in place in one
// step, so a failure or a cancel leaves the site that was there as it was; a folder that is not
// empty is replaced only when it holds a site published before.
class TWebSite
{
public:
    explicit TWebSite(TWebKeyData& data) : FData(data) {}

    // Raises EVelloraError naming the folder and saying what to do; false when progress was
    // cancelled, with nothing changed.
    bool Write(const QString& folder, const QString& group, TTaskProgress& progress);

    int Species() const { return FSpecies; }
    int Pictures() const { return FPictures; }
    // The name of the file that marks a folder as a published site.
    static QString MarkName();

private:
    std::map<std::pair<int, int>, QString> writeStatePictures(const QString& site);
    bool writeSpeciesPages(const QString& site, TTaskProgress& progress);
    // The species' reference photographs as files of the site, and what its page shows of
    // them. The distribution map is left out: the page draws it from the same outlines and the
    // same record the program draws its picture from.
    QJsonArray writeSpeciesPictures(const QString& site, const TSpeciesRecord& record);
    void writeFile(const QString& path, const QByteArray& bytes) const;

    TWebKeyData& FData;
    QString FFolder;
    int FSpecies = 0;
    int FPictures = 0;
};
