#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class TWorkFolder;

// An exported document and the folder of its pictures beside it ("key.sdd.xml" and
// "key.sdd.media/"), replaced together. The pictures go into a new folder beside the old one;
// only when all of them are written do the folders change places and the document replace its
// old self. A failure at any step leaves the old document and its pictures as they were; the
// folder that a killed export left beside them goes with the next export.
class TSddDocumentFiles
{
public:
    explicit TSddDocumentFiles(const QString& documentFile);
    ~TSddDocumentFiles();
    TSddDocumentFiles(const TSddDocumentFiles&) = delete;
    TSddDocumentFiles& operator=(const TSddDocumentFiles&) = delete;

    // The folder of a document's pictures: its name without ".xml", then ".media".
    static QString MediaFolderOf(const QString& documentFile);

    // Checks that a folder of that name may be replaced, which it may when it holds nothing but
    // pictures, and starts the new one. Raises EVelloraError naming the document.
    void Begin();
    // Writes a picture into the new folder; the answer is the document's reference to it.
    QString AddPicture(const QString& fileName, const QByteArray& bytes);
    int Pictures() const { return FPictures; }
    // Puts the new pictures and then the document in place of the old ones.
    void Commit(const QByteArray& document);

private:
    [[noreturn]] void fail(const QString& operation, const QString& reason) const;
    void checkReplaceable() const;
    void syncNewMedia() const;
    void moveFolder(const QString& from, const QString& to) const;

    QString FDocument;
    QString FMediaFolder;
    std::unique_ptr<TWorkFolder> FNewMedia;
    int FPictures = 0;
};
