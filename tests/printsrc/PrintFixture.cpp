/*
 * Prepares the print tests. SetUp adds a reference notes row for each of the five tree species,
 * each with a heading of its common name and one paragraph. The helpers open TExpOptForm over the
 * tree and drive its species lists, so OpenDialog must be called before Choose or Items.
 */
#include "PrintFixture.h"

#include "data/TTableLayouts.h"
#include "platform/TRtfWriter.h"
#include "printsrc/TExpOptForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// Species ids paired with the common names used as the notes headings.
const struct
{
    int id;
    const char* common;
} cNotes[] = {{1, "common wombat"},
              {2, "Red kangaroo"},
              {3, "Eastern grey kangaroo"},
              {4, "Eastern quoll"},
              {5, "Platypus"}};
} // namespace

void PrintFixture::SetUp()
{
    TreeFixture::SetUp();
    QList<TRecord> notes;
    for (const auto& n : cNotes) {
        TRtfWriter rtf;
        rtf.AddHeading(QString::fromLatin1(n.common));
        rtf.AddParagraph(QStringLiteral("Hair of species %1.").arg(n.id));
        // The paragraph carries the id, for example "Hair of species 3.", so each species' notes
        // text is distinct.
        notes << TRecord{{"id", SpeciesLevelId(n.id)}, {"notes", rtf.ToRtf()}};
    }
    AddTable(TTableLayouts::Notes(), notes);
}

void PrintFixture::TearDown()
{
    // The dialog is destroyed before the tree fixture tears down the tree and server it was
    // initialised with.
    FForm.reset();
    TreeFixture::TearDown();
}

void PrintFixture::OpenDialog(int selectLevelId)
{
    if (!FPane)
        Open(mdLook);
    FIniFiler.SetSelectLevelId(selectLevelId);
    // Each call replaces any earlier dialog.
    FForm = std::make_unique<TExpOptForm>(nullptr);
    FForm->initialise(&FIniFiler, &FTree, FDefnServer.get(), FView);
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
}

void PrintFixture::Choose(const QStringList& latinNames)
{
    // Both lists are reset first, so only the named species end up chosen. Items are matched by
    // their text, which is the Latin name.
    FForm->DstList->clear();
    FForm->SrcList->clearSelection();
    for (int row = 0; row < FForm->SrcList->count(); ++row) {
        QListWidgetItem* item = FForm->SrcList->item(row);
        item->setSelected(latinNames.contains(item->text()));
    }
    FForm->IncludeBtn->click();
    // Fails when a name is not in the source list, or when the include button moved a different
    // number of items.
    ASSERT_EQ(FForm->DstList->count(), latinNames.size());
}

QStringList PrintFixture::Items(const QListWidget* list) const
{
    QStringList items;
    for (int row = 0; row < list->count(); ++row)
        items << list->item(row)->text();
    return items;
}
