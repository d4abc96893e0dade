/*
 * Checks TReferenceFingerprint::Of against a small data folder. Each case starts from the same
 * five files in a fresh temporary folder, applies one change and compares the fingerprint before
 * and after. Changes to the species, the definitions or the other tables must alter it; a tutorial
 * page or a modification time must not.
 */
#include "TestFiles.h"
#include "survey/TReferenceFingerprint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The fingerprint of the reference data changes with any change to the species, characters or
// definitions, and with nothing else.
TEST(ReferenceFingerprintTest, OnlyAChangeToTheReferenceDataChangesTheFingerprint)
{
    // Each case names a change, makes it in the data folder and says whether the fingerprint must
    // differ afterwards.
    const struct
    {
        const char* what;
        std::function<void(const QString& data)> change;
        bool changes;
    } cases[] = {
        {"nothing", [](const QString&) {}, false},
        {"a tutorial page", [](const QString& d) { writeFile(d + "/Learn/page.htm", "new"); },
         false},
        {"the time of a table",
         [](const QString& d) {
             // Only the modification time is set back three days; the contents stay as they were.
             QFile table(d + "/Hierarchy/species.dat");
             ASSERT_TRUE(table.open(QIODevice::ReadWrite));
             table.setFileTime(QDateTime::currentDateTime().addDays(-3),
                               QFileDevice::FileModificationTime);
         },
         false},
        {"a byte of the species",
         [](const QString& d) { writeFile(d + "/Hierarchy/species.dat", "wombaT"); }, true},
        {"a new definition file",
         [](const QString& d) { writeFile(d + "/HairDefn/extra.dat", ""); }, true},
        {"a table renamed",
         [](const QString& d) {
             // Renaming changes no bytes, so the file names themselves must feed the fingerprint.
             QFile::rename(d + "/HairData/Notes.dat", d + "/HairData/Notes2.dat");
         },
         true},
        {"bytes moved between two files",
         [](const QString& d) {
             // "notes" becomes "notesx" and "xy" becomes "y". The joined bytes read "notesxy" both
             // before and after, so the fingerprint must keep each file's bytes separate.
             writeFile(d + "/HairData/Notes.dat", "notesx");
             writeFile(d + "/HairData/xctImage.dat", "y");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh folder, so no case's change carries into the next.
        QTemporaryDir temp;
        const QString data = temp.path();
        writeFile(data + "/Hierarchy/species.dat", "wombat");
        writeFile(data + "/HairData/Notes.dat", "notes");
        writeFile(data + "/HairData/xctImage.dat", "xy");
        writeFile(data + "/HairDefn/medulla.dat", "defn");
        writeFile(data + "/Learn/page.htm", "page");
        const QString before = TReferenceFingerprint::Of(data);
        EXPECT_TRUE(before.startsWith(QLatin1String("sha256:")));
        // Seven characters for "sha256:" and 64 hex digits for the 32-byte SHA-256 digest.
        EXPECT_EQ(before.size(), 7 + 64);
        c.change(data);
        EXPECT_EQ(TReferenceFingerprint::Of(data) != before, c.changes);
    }
}
