// Each input is an INI file as it may be found on disk (the user profile, "vellora.ini").
// Besides crashes and sanitizer reports, the run stops when a file read and saved unchanged does
// not come back byte for byte, or when a value written into a section does not read back.

#include "FuzzSupport.h"
#include "settings/TIniFile.h"

#include <cstdint>

namespace {
const QString cKey = QStringLiteral("FuzzKey");
const QString cValue = QStringLiteral("v\u00e9");

QString place()
{
    return FuzzDir() + QStringLiteral("/fuzz.ini");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzWriteSeeds(
        {"; "
         "comment\r\n[PATHS]\r\nData=/srv/Data\r\nSaveDataDirs=/a|/"
         "b|\r\n\r\n[STARTUP]\r\nMode=1\r\n",
         "[Desktop]\nStdStyle= 0  1 \nW=640\n[]\nloose=1\n[EDIT]\nImagePath=/home/Donn\xe9s",
         "x=1\r\r\n[A]\r\n=no key\r\n#hash\r\n[ B ]\r\nk = v \r\n"},
        QStringLiteral(".ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    FuzzWriteFile(place(), input);
    TIniFile ini(place());
    if (!ini.ReadError().isEmpty())
        FuzzStop("a readable file was reported unreadable");
    if (ini.toText() != input)
        FuzzStop("a file saved unchanged did not keep its bytes");

    const QStringList sections = ini.ReadSections();
    const QString section = sections.isEmpty() ? QStringLiteral("New") : sections.first();
    ini.WriteString(section, cKey, cValue);
    ini.UpdateFile();
    const TIniFile back(place());
    if (back.ReadString(section, cKey, QString()) != cValue)
        FuzzStop("a value written did not read back");
    const QStringList expected = sections.isEmpty() ? QStringList{section} : sections;
    if (back.ReadSections() != expected)
        FuzzStop("writing a value changed the sections");
    return 0;
}
