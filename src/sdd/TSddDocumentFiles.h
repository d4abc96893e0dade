#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class TFolderMark;
class TWorkFolder;

// An exported document and the folder of its pictures beside it ("key.sdd.xml" and
// "key.sdd.media/"), which change together. Each export's pictures are a set of their own, a
// marked folder (TFolderMark) inside the folder of pictures that the document names in every
// reference. The set is written in a work folder, moved whole into the folder of pictures, and
// only then does the new document replace the old one in one step: until that moment the old
// document and its set are untouched, and from then on the new ones are in place. The sets no
// document names any more, the old one and any that a killed export left, go after that step;
// what a killed export left in its work folder goes with the next work folder made there. The
// user's own files in the folder of pictures are left alone.
class TSddDocumentFiles
{
public:
    explicit TSddDocumentFiles(const QString& documentFile);
    ~TSddDocumentFiles();
    TSddDocumentFiles(const TSddDocumentFiles&) = delete;
    TSddDocumentFiles& operator=(const TSddDocumentFiles&) = delete;

    // The folder of a document's pictures: its name without ".xml", then ".media".
    static QString MediaFolderOf(const QString& documentFile);

    // Checks that nothing but a folder is in the way of the folder of pictures, and starts the new
    // set. Raises EVelloraError naming the document.
    void Begin();
    // Writes a picture into the new set; the answer is the document's reference to it.
    QString AddPicture(const QString& fileName, const QByteArray& bytes);
    int Pictures() const { return FPictures; }
    // Puts the new set and then the document in place, and removes the sets of earlier exports.
    void Commit(const QByteArray& document);

private:
    [[noreturn]] void fail(const QString& operation, const QString& reason) const;
    void checkPlace() const;
    void writeNew(const QString& path, const QByteArray& bytes, const QString& operation,
                  const QString& what) const;
    void syncSet() const;
    void putSetInPlace();
    void takeSetBack() const;
    void removeOldSets() const;
    QString setPath() const;

    QString FDocument;
    QString FMediaFolder;
    std::unique_ptr<TWorkFolder> FWork;
    std::unique_ptr<TFolderMark> FSet;
    bool FMadeMediaFolder = false;
    int FPictures = 0;
};
