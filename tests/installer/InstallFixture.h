#pragma once

#include "installer/TInstallation.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A medium with a small program tree beside the installer's folder, an empty place for the
// destination, and shared data folders of its own, so nothing reaches the real system.
class InstallFixture : public ::testing::Test
{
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

    std::unique_ptr<TInstallation> FInstallation;

private:
    QTemporaryDir FTemp;
    QByteArray FOldDataDirs;
};
