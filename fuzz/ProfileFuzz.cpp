// Each input is a user profile "userprofile.ini" as it may be found in a user directory.
// Besides crashes and sanitizer reports, the run stops when reading it raises, or when the
// profile written from it, read and written again, is not the same file: the first write puts
// every value in the form that reads back unchanged.

#include "FuzzSupport.h"
#include "settings/TIniFiler.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdint>
#include <exception>
#include <memory>

namespace {
QString userDir()
{
    return FuzzDir() + QStringLiteral("/User");
}

QString profilePath()
{
    return userDir() + QStringLiteral("/userprofile.ini");
}

QByteArray readProfile()
{
    QFile file(profilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A settings object of a run that read the profile and closes without changes.
QByteArray readAndWrite()
{
    TIniFiler settings;
    settings.initialise(nullptr);
    settings.FUserDir = userDir();
    try {
        settings.ReadUserProfile();
    } catch (const std::exception&) {
        FuzzStop("reading a profile raised");
    }
    settings.WriteUserProfile();
    return readProfile();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The settings keep "vellora.ini" and the default user directory under these folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(FuzzDir() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(FuzzDir() + QStringLiteral("/data")));
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    FuzzWriteSeeds(
        {"[PATHS]\nData=/srv/Data\nSaveDataDirs=/srv/Data|/mnt/d|\n[STARTUP]\nMode=0\n"
         "[Desktop]\nState=0\nStdName=DejaVu Sans\nStdSize=10\nStdStyle= 0  1 \nStdColor=255\n"
         "[EXPORT]\nTitleStyle=\n[SEARCH]\nXct=3\nLocState=2\nLocRegion=40\n"
         "[EXPLORER]\nLevelTypeSet=4\nSelectLevelId=262186\nSpecFile=Possums\n"
         "[LEARN]\nFindTopic=0\n[TWAIN]\nAllSamples=0\n[EDIT]\nImageMatch=1\nSmallImage=1\n",
         "[STARTUP]\r\nMode=7\r\n[Desktop]\r\nActivePage=-1\r\nW=12x\r\n"},
        QStringLiteral(".ini"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QDir().mkpath(userDir());
    FuzzWriteFile(profilePath(), QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QByteArray first = readAndWrite();
    if (readAndWrite() != first)
        FuzzStop("a profile written, read and written again changed");
    return 0;
}
