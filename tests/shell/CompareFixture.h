#pragma once

#include "../looksrc/LookFixture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TLookTwainTabForm;
class TSearchTwainTabForm;
class TTwainForm;

// The main window with the user's recorded images: pictures recorded from files through the
// record dialog, the compare sides of the Search and Look pages, and the rows the user's image
// table holds.
class CompareFixture : public LookFixture
{
protected:
    struct TStoredImage
    {
        int id = 0;
        QString latin;
        QString common;
        QString idDate;
    };

    TSearchTwainTabForm* SearchPage(int page) const;
    TLookTwainTabForm* LookPage(int page) const;
    // Records picture files of a feature (0 cross-section, 1 medulla, 2 cuticle) through the
    // record dialog, as one new sample; open opens the dialog (by default the Record button).
    void Record(const QStringList& files, int feature, const std::function<void()>& open = {});
    // A plain picture file of the size in the user folder.
    QString PictureFile(const QString& name, int w, int h);
    // The first line of the panel's description: which image it shows.
    static QString Shown(const TTwainForm* panel);
    // The line of the panel's description that names the species the image was identified as;
    // empty when it names none.
    static QString Identification(const TTwainForm* panel);
    // The rows of the user's image table, read with SQLite itself, in id order.
    QList<TStoredImage> Stored() const;
    // Latin and common name of a species in the sample data.
    static QStringList SpeciesNames(int id);
    // The main window restored to the size it first shows at, in its normal state.
    void FirstStartSize();
    // Every control of the panel shows whole, none on another: the words about there being no
    // image at their full height, the choosers at theirs, the notes box at least two lines.
    static void ExpectWhole(const TTwainForm* panel);
};
