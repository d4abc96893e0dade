/*
 * Tests the report that tabulates how selected species differ, built into a QTextDocument from the
 * search server's definition strings. The fixture has two species that differ only in
 * cross-section and hair tip, and gives cross-section state 2 a drawing. Items looks species up in
 * the select list by id. TableOf and CellText read the built table back as plain text that can be
 * compared.
 */
#include "ServerFixture.h"

#include "core/TSpeciesList.h"
#include "core/TSpeciesLists.h"
#include "data/TSearchDefnServer.h"
#include "data/TServer.h"
#include "looksrc/TDifferencesReport.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace {

class DifferencesReportTest : public ServerFixture
{
protected:
    // Two species that differ in the cross-section (with a variation) and the hair tip only.
    void SetUp() override
    {
        ServerFixture::SetUp();
        AddSpecies({Species(1, {{"xct", 2}, {"fuzxct", 4}, {"Hairtip", 1}, {"Diameter", 60}}),
                    Species(2, {{"xct", 3}, {"Hairtip", 4}, {"Diameter", 60}})});
        SetGroup({1, 2});
        DrawState(dfXct, 2);
        Start();
        FServer.initialise(&FMainForm, &FIniFiler, FDefnServer.get());
    }
    void TearDown() override
    {
        FServer.CloseDataSets();
        ServerFixture::TearDown();
    }

    std::vector<const TSpeciesItem*> Items(const QList<int>& ids) const
    {
        std::vector<const TSpeciesItem*> items;
        for (int id : ids)
            items.push_back(FDefnServer->GetServer()->SpeciesLists()->FSelectList->Find(id));
        return items;
    }

    // Returns the first table that any block of the document lies in, or nullptr if the document
    // has none.
    static QTextTable* TableOf(QTextDocument& document)
    {
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            if (auto* table = QTextCursor(block).currentTable())
                return table;
        return nullptr;
    }

    static QString CellText(QTextTable& table, int row, int column)
    {
        const QTextTableCell cell = table.cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText()
            .replace(QChar::ObjectReplacementCharacter, "[picture]")
            .replace(QChar::LineSeparator, "|")
            .replace(QChar::ParagraphSeparator, "|");
    }

    TSearchDefnServer FServer;
};

TEST_F(DifferencesReportTest, TheTableHoldsExactlyTheFeaturesThatDifferStateByState)
{
    QTextDocument document;
    // The last argument is 0 here and 1 in the next test, where common names head the columns.
    TDifferencesReport::Build(document, *FServer.DefnStrings(), Items({1, 2}), 0);
    QTextTable* table = TableOf(document);
    ASSERT_NE(table, nullptr);
    // The shared diameter of 60 gives no row, which leaves the header, the cross-section and the
    // hair tip.
    ASSERT_EQ(table->rows(), 3);
    ASSERT_EQ(table->columns(), 3);
    const QStringList expected[] = {
        {"Feature", "Species 1", "Species 2"},
        {"Cross-section", "[picture]|L2|also: L3", "L3"},
        {"Hair tip", "L1", "L4"},
    };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(CellText(*table, row, column), expected[row][column]) << row << "," << column;
    // The drawing is stored in the document as an image resource under that name, so its size can
    // be checked there.
    const QImage drawing =
        document.resource(QTextDocument::ImageResource, QUrl("state:1/2")).value<QImage>();
    EXPECT_EQ(drawing.height(), 56);
    EXPECT_EQ(drawing.width(), 70);
}

TEST_F(DifferencesReportTest, CommonNamesHeadTheColumnsAndTheSameRecordsHaveNoTable)
{
    QTextDocument document;
    // With 1 the common names are used, and the columns follow the given order, species 2 first.
    TDifferencesReport::Build(document, *FServer.DefnStrings(), Items({2, 1}), 1);
    ASSERT_NE(TableOf(document), nullptr);
    EXPECT_EQ(CellText(*TableOf(document), 0, 1), "Common 2");

    // The same document is built again: the earlier table is gone, and an item compared with
    // itself gives only the "do not differ" text.
    TDifferencesReport::Build(document, *FServer.DefnStrings(), Items({1, 1}), 0);
    EXPECT_EQ(TableOf(document), nullptr);
    EXPECT_TRUE(document.toPlainText().contains("do not differ"));
}

} // namespace
