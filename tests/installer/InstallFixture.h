#pragma once

#include "installer/TInstallation.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>

// A medium with a small program tree beside the installer's folder, an empty place for the
// destination, and shared data folders of its own, so nothing reaches the real system.
class InstallFixture : public ::testing::Test
{
public:
    // What desktop-file-validate finds wrong with a desktop entry; empty when nothing.
    static QString desktopFileProblems(const QString& file);

protected:
    void SetUp() override;
    void TearDown() override;

    QString installerDir() const { return FTemp.path() + "/medium"; }
    QString sourceRoot() const { return installerDir() + "/vellora"; }
    QString dest() const { return FTemp.path() + "/dest"; }
    QString temp() const { return FTemp.path(); }

    // The files of the medium's program tree, relative to its root.
    static const QStringList cMediumFiles;
    static QDateTime mediumDate() { return QDateTime(QDate(2024, 3, 5), QTime(10, 20)); }
    static void setDate(const QString& file, const QDateTime& date);
    static void writeDated(const QString& file, const QByteArray& bytes, const QDateTime& date);

    // Lines of the log that end in the given text.
    QStringList logLinesEndingIn(const QString& text) const;
    // Every file (with its bytes) and folder below folder, hidden ones included, one a line;
    // empty when the folder does not exist.
    static std::string snapshot(const QString& folder);
    // Every entry below folder with a digest of its bytes; the log of a run is told by its name
    // only, since it carries the time of the run.
    static std::map<QString, QByteArray> treeState(const QString& folder);
    // The backup folders of the installer in folder.
    static QStringList backups(const QString& folder);
    // A later release on the medium: every file rewritten with new contents and a later date.
    void updateMedium();
    // Installs into destination in a run of its own, as a user would by starting the installer
    // again.
    void installAgain(const QString& destination, bool toHardDrive);

    std::unique_ptr<TInstallation> FInstallation;

private:
    QTemporaryDir FTemp;
    QByteArray FOldDataDirs;
};
