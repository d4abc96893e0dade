/*
 * Keeps the settings of the editing mode. initialise clears FEditingSpp and applies the defaults.
 * Equals reports the update codes for the fields that differ, and assign copies every stored field
 * except FEdited and FEditingSpp. A single Exchange routine serves both reading and writing of the
 * "EDIT" section, with the direction chosen by the TProfileExchange it is given, so the keys read
 * and written are the same.
 */
#include "TEditSettor.h"

#include "TProfileExchange.h"
#include "core/Common.h"
#include "core/Vocabulary.h"

void TEditSettor::initialise()
{
    FEditingSpp = false;
    SetDefaults();
}

void TEditSettor::SetDefaults()
{
    // These are the same values as the field initialisers in the header.
    FActivePage = 0;
    FEditSplit = 150;
    FImageSplit = 150;
    FImageMatch = 0;
    FOldImageMatch = 0;
    FImagePath.clear();
    FExactMatch = 0;
    FCapture = 0;
    FSmallImage = false;
}

TByteSet TEditSettor::Equals(const TEditSettor& other) const
{
    TByteSet codes;
    // The page and the two split positions only ask for an auto-save; they need no editing update.
    if (FActivePage != other.FActivePage || FEditSplit != other.FEditSplit ||
        FImageSplit != other.FImageSplit)
        codes.include(cOptAutoSave);
    // Every other differing field adds its own code plus cUpdateEdit. Being a set, codes holds
    // cUpdateEdit once however many fields differ. Example: if only FImageMatch and FCapture
    // differ, the result is {cOptImageMatch, cUpdateEdit, cOptAutoSave}. FOldImageMatch is never
    // compared.
    if (FImageMatch != other.FImageMatch)
        codes += {cOptImageMatch, cUpdateEdit};
    if (!equals(FImagePath, other.FImagePath))
        codes += {cOptImagePath, cUpdateEdit};
    if (FExactMatch != other.FExactMatch)
        codes += {cOptExactMatch, cUpdateEdit};
    if (FCapture != other.FCapture)
        codes += {cOptAutoSave, cUpdateEdit};
    if (FSmallImage != other.FSmallImage)
        codes += {cOptSmallImage, cUpdateEdit};
    return codes;
}

void TEditSettor::assign(const TEditSettor& other)
{
    FActivePage = other.FActivePage;
    FEditSplit = other.FEditSplit;
    FImageSplit = other.FImageSplit;
    FImageMatch = other.FImageMatch;
    FOldImageMatch = other.FOldImageMatch;
    FImagePath = other.FImagePath;
    FExactMatch = other.FExactMatch;
    FCapture = other.FCapture;
    FSmallImage = other.FSmallImage;
}

void TEditSettor::ReadUserProfile(TIniFile& iniFile)
{
    // false makes Exchange read from the file into the fields; true, as in WriteUserProfile,
    // writes the fields to it.
    TProfileExchange io(iniFile, false);
    Exchange(io);
}

void TEditSettor::WriteUserProfile(TIniFile& iniFile)
{
    TProfileExchange io(iniFile, true);
    Exchange(io);
}

void TEditSettor::Exchange(TProfileExchange& io)
{
    io.Section("EDIT");
    io.Int("ActivePage", FActivePage, 0);
    io.Int("EditSplit", FEditSplit);
    io.Int("ImageSplit", FImageSplit);
    io.Int("ImageMatch", FImageMatch, 0);
    io.Text("ImagePath", FImagePath, QString());
    io.Int("ExactMatch", FExactMatch, 0);
    io.Int("Capture", FCapture, 0);
    io.Bool("SmallImage", FSmallImage, false);
    // After a read, FOldImageMatch starts from the value just read. A write leaves it untouched.
    if (!io.Writing())
        FOldImageMatch = FImageMatch;
}
