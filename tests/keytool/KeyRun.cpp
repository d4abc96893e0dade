#include "KeyRun.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <gtest/gtest.h>

QJsonObject TKeyRun::Json() const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << "\n"
                                                     << out.left(400).toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

QString KeyProgram()
{
    return QStringLiteral(VELLORA_BINARY_DIR "/medium/vellora/vellora-key");
}

QByteArray TreeDigest(const QString& dir)
{
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& path : paths) {
        hash.addData(path.toUtf8());
        QFile file(path);
        if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        else
            hash.addData(QByteArrayLiteral("\0dir"));
    }
    return hash.result();
}

TKeyRun RunKeyBare(const QStringList& args)
{
    QProcess process;
    process.start(KeyProgram(), args);
    TKeyRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        ADD_FAILURE() << "vellora-key did not end: " << args.join(' ').toStdString();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

TKeyRun RunKey(const QString& dataDir, const QString& userDir, const QStringList& args)
{
    const QByteArray dataBefore = TreeDigest(dataDir);
    const QByteArray userBefore = TreeDigest(userDir);
    const TKeyRun run = RunKeyBare(
        QStringList{QStringLiteral("--data"), dataDir, QStringLiteral("--user"), userDir} + args);
    EXPECT_EQ(TreeDigest(dataDir), dataBefore)
        << "the data directory changed: " << args.join(' ').toStdString();
    EXPECT_EQ(TreeDigest(userDir), userBefore)
        << "the user directory changed: " << args.join(' ').toStdString();
    return run;
}
