#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class TDefnServer;
class TSddDocumentFiles;

// Writes the key as a TDWG Structured Descriptive Data 1.1 document: the taxa and their
// hierarchy, the features as characters, one coded description per species with its
// variations, the map places as geographic areas and the reference pictures, written as files
// beside the document.
// Reads everything through the match and selection service, started on the data as the program
// starts it; the species are those of the current species group.
class TSddExport
{
public:
    // Told the number of species written so far and the number in all, once before the first.
    using TProgress = std::function<void(int done, int total)>;

    explicit TSddExport(TDefnServer& defnServer);

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }

    // Replaces fileName and the folder of its pictures beside it (TSddDocumentFiles) in one
    // step: on any failure both are left as they were (or absent), the answer is false and
    // errorMessage says why.
    bool Write(const QString& fileName, QString& errorMessage);
    // The number of pictures the last Write put beside its document.
    int Pictures() const { return FPictures; }
    // The document alone, without its pictures; raises the store's error when the data cannot
    // be read.
    QByteArray Document();

private:
    QByteArray document(TSddDocumentFiles* files);

    TDefnServer& FDefnServer;
    TProgress FProgress;
    int FPictures = 0;
};
