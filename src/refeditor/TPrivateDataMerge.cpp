/*
 * Offers the species of the system's reference data to the user's private copy whenever that data
 * has changed since the last offer. Offer first checks that the copy is the data folder in use.
 * OfferFrom then compares a version made from the table files with the one kept beside the copy
 * and records the new version. Finally TReferenceMerge counts the pending species and merges them
 * on Yes.
 */
#include "TPrivateDataMerge.h"

#include "TPrivateDataCopy.h"
#include "core/Common.h"
#include "core/EVelloraError.h"
#include "core/ErrorDlg.h"
#include "core/HelpContexts.h"
#include "platform/TTableFiles.h"
#include "refdata/TDataFolderCopy.h"
#include "refdata/TReferenceMerge.h"
#include "refdata/TSpeciesTables.h"
#include "settings/TIniFiler.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

QString TPrivateDataMerge::Question(int count, const QString& package, const QString& copy)
{
    return QString("The reference data in %1 has %2 new or updated species that your copy in %3 "
                   "does not have. Add them to your copy? Your own species and your changes "
                   "are kept.")
        .arg(QDir::toNativeSeparators(package))
        .arg(count)
        .arg(QDir::toNativeSeparators(copy));
}

QString TPrivateDataMerge::MemoryFile(const QString& copy)
{
    // For a copy given as "a/b/", the file is "a/b.offered", because cleanPath drops the trailing
    // separator.
    return QDir::cleanPath(copy) + QStringLiteral(".offered");
}

QString TPrivateDataMerge::Version(const QString& dataDir)
{
    QByteArray stamp;
    // Each table adds a line with its name, its size and its last-modified time in milliseconds,
    // and the SHA-1 of those lines is the version. Any change in a table file's size or time gives
    // another version.
    for (const TTableLayout& layout : TSpeciesTables::Package()) {
        const QString folder = layout.Database == cHierarchyDb ? QStringLiteral("/Hierarchy")
                                                               : QStringLiteral("/HairData");
        const QFileInfo file(TTableFiles::FindTableFile(dataDir + folder, layout.Name));
        stamp += layout.Name.toUtf8() + ' ' + QByteArray::number(file.size()) + ' ' +
                 QByteArray::number(file.lastModified().toMSecsSinceEpoch()) + '\n';
    }
    return QString::fromLatin1(QCryptographicHash::hash(stamp, QCryptographicHash::Sha1).toHex());
}

bool TPrivateDataMerge::Offer(QWidget* parent, TIniFiler& iniFiler)
{
    const QString copy = QDir::cleanPath(iniFiler.FDataDir);
    const QString package = QDir::cleanPath(iniFiler.DefaultDataDir());
    if (copy != QDir::cleanPath(TDataFolderCopy::PrivatePlace()) || package == copy ||
        !QFileInfo(package).isDir())
        return false;
    return OfferFrom(parent, package, copy);
}

bool TPrivateDataMerge::OfferFrom(QWidget* parent, const QString& package, const QString& copy)
{
    const QString version = Version(package);
    QFile memory(MemoryFile(copy));
    // A missing memory file makes the open fail, and the code goes on to ask. Only an exact match
    // with the version stops here.
    if (memory.open(QIODevice::ReadOnly) && QString::fromLatin1(memory.readAll()) == version)
        return false;
    memory.close();
    // Asked once, whatever the answer or the outcome.
    if (memory.open(QIODevice::WriteOnly | QIODevice::Truncate))
        memory.write(version.toLatin1());
    memory.close();
    try {
        TReferenceMerge merge(copy, package);
        const int count = merge.Pending();
        if (count == 0)
            return false;
        if (!TPrivateDataCopy::AskYes(parent, Question(count, package, copy),
                                      "PrivateMergeQuestion"))
            return false;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor even when Merge throws into the catch below.
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        merge.Merge();
        return true;
    } catch (const EVelloraError& error) {
        ErrorDlg("The new species could not be added to your copy of the reference data; it was "
                 "left as it was.\r\n" +
                     error.message(),
                 cHelpPrivateCopy);
        return false;
    }
}
