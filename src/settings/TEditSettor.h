#pragma once

#include "core/TByteSet.h"

#include <QString>

class TIniFile;
class TProfileExchange;

// The settings of the editing mode. The mode itself is not part of the program, but its
// settings are defaulted, compared, copied and stored with the rest so that a profile written
// by an editing build keeps them.
class TEditSettor
{
public:
    void initialise();
    void SetDefaults();
    // The update codes for which this object differs from other.
    TByteSet Equals(const TEditSettor& other) const;
    void assign(const TEditSettor& other);
    // The "EDIT" section of the owner's open profile; reading also sets FOldImageMatch.
    void ReadUserProfile(TIniFile& iniFile);
    void WriteUserProfile(TIniFile& iniFile);
    void Exchange(TProfileExchange& io);

    bool FEdited = false;
    int FActivePage = 0;
    int FEditSplit = 150;
    int FImageSplit = 150;
    int FImageMatch = 0;
    int FOldImageMatch = 0;
    QString FImagePath;
    int FExactMatch = 0;
    int FCapture = 0;
    bool FSmallImage = false;
    bool FEditingSpp = false;
};
