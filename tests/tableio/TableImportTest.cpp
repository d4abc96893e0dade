// Spreadsheets of species brought into the sample data: every problem cell marked with its
// reason before anything is written, a spreadsheet with problems refused whole, and one
// without imported exactly as its preview said, however hostile its cells.
#include "TableFixture.h"
#include "core/EVelloraError.h"
#include "refdata/TSpeciesReader.h"
#include "tableio/TCsvReader.h"
#include "tableio/TTableExport.h"

namespace {
// One two-row spreadsheet: first and second are the cell changes made to ValidRow(1) and
// ValidRow(2). The problem is expected only on the second row.
struct ProblemCase
{
    const char* name;
    QMap<TTableField, QString> first;
    QMap<TTableField, QString> second;
    // Where the problem of the second row lies, and words its reason holds.
    int column;
    const char* reason;
};

// The duplicate cases differ from row 1 only in letter case ("TABULUS species1", "table beast 1"),
// so names must clash regardless of case. "Central" fails as a state even though the cell is
// otherwise well formed. In "new family in two orders" both rows bring the new family, but only
// the second puts it in another order.
QList<ProblemCase> ProblemCases()
{
    const QString xct = TTableColumns::Heading(TTableColumns::OfFeature(dfXct));
    return {
        {"unknown state",
         {},
         {{TTableColumns::OfFeature(dfXct), "Ovall|2"}},
         TTableColumns::OfFeature(dfXct),
         "\"Ovall\" is not a cross-section state"},
        {"unknown variation",
         {},
         {{TTableColumns::OfFeature(dfMedulla), "1|Hollowish"}},
         TTableColumns::OfFeature(dfMedulla),
         "\"Hollowish\" is not a medulla state"},
        {"diameter range",
         {},
         {{TTableColumns::OfFeature(dfDiameter), "45-80"}},
         TTableColumns::OfFeature(dfDiameter),
         "is a range; a species holds only the largest "
         "diameter, in whole microns: write 80"},
        {"length in words",
         {},
         {{TTableColumns::OfFeature(dfLength), "long"}},
         TTableColumns::OfFeature(dfLength),
         "\"long\" is not a length"},
        {"unknown size class",
         {},
         {{TTableColumns::OfFeature(dfDiameter), "80|Huge"}},
         TTableColumns::OfFeature(dfDiameter),
         "\"Huge\" is not a diameter size class"},
        {"variation first",
         {},
         {{TTableColumns::OfFeature(dfProfile), "|2"}},
         TTableColumns::OfFeature(dfProfile),
         "begins with a separator"},
        {"duplicate latin",
         {},
         {{tfLatin, "TABULUS species1"}},
         tfLatin,
         "Row 2 has the Latin name \"TABULUS species1\" too"},
        {"duplicate common",
         {},
         {{tfCommon, "table beast 1"}},
         tfCommon,
         "Row 2 has the common name"},
        {"latin of the data",
         {},
         {{tfLatin, "Vombatus ursinus"}},
         tfLatin,
         "already has the Latin name"},
        {"latin of one word", {}, {{tfLatin, "Tabulus"}}, tfLatin, "must be the genus"},
        {"no common name", {}, {{tfCommon, ""}}, tfCommon, "Enter the species' common name"},
        {"unknown state place",
         {},
         {{tfStates, "Victoria|Atlantis"}},
         tfStates,
         "\"Atlantis\" is not a state"},
        {"region among states",
         {},
         {{tfStates, "Central"}},
         tfStates,
         "\"Central\" is not a state"},
        {"family of another order", {}, {{tfOrder, "Diprotodontia"}}, tfFamily, "Dasyuridae"},
        {"new family in two orders",
         {{tfFamily, "Novidae"}},
         {{tfFamily, "Novidae"}, {tfOrder, "Diprotodontia"}},
         tfFamily,
         "Row 2 places the family \"Novidae\" in the order \"Dasyuromorphia\""},
        {"cell beyond the headings",
         {},
         {{TTableField(tfCount), "stray"}},
         tfCount,
         "beyond the last heading"},
    };
}

// Appends the tfCount cell as an extra column past the headings; Changed cannot place it, since a
// row of tfCount cells has no index tfCount.
QStringList WithExtra(QStringList row, const QMap<TTableField, QString>& cells)
{
    if (cells.contains(TTableField(tfCount)))
        row << cells.value(TTableField(tfCount));
    return row;
}
} // namespace

class TableImportTest : public TableFixture
{
};

TEST_F(TableImportTest, EveryProblemCellIsMarkedWithItsReasonAndNothingIsWritten)
{
    const QByteArray before = FServices->Contents();
    for (const ProblemCase& c : ProblemCases()) {
        SCOPED_TRACE(c.name);
        // The extra cell is dropped before Changed indexes the row, then added back by WithExtra
        // from the full c.second.
        QMap<TTableField, QString> second = c.second;
        second.remove(TTableField(tfCount));
        const QByteArray csv =
            Csv({Changed(ValidRow(1), c.first), WithExtra(Changed(ValidRow(2), second), c.second)});
        const TTablePreview preview = Preview(csv);
        // The preview keeps both records even when one has a problem.
        EXPECT_EQ(preview.Records.size(), 2);
        ASSERT_FALSE(preview.Ready());
        // Only the later row is marked, even where row 1 carries the same new family or the
        // clashing name.
        for (const TTablePreview::TProblem& problem : preview.Problems)
            EXPECT_EQ(problem.Row, 2) << problem.Reason.toStdString();
        const QStringList reasons = preview.ReasonsAt(2, c.column);
        ASSERT_FALSE(reasons.isEmpty());
        EXPECT_TRUE(reasons.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.reason)))
            << reasons.join(QLatin1Char('\n')).toStdString();
        // createTaxa is true, so the refusal comes from the problems and not from unconfirmed
        // taxa; after all cases the contents must be unchanged.
        EXPECT_THROW(Import(csv, true), EVelloraError);
    }
    EXPECT_EQ(FServices->Contents(), before);
}

TEST_F(TableImportTest, AHostileSpreadsheetOfTenThousandRowsImportsExactlyAsItsPreviewSaid)
{
    QList<QStringList> rows;
    for (int n = 1; n <= 10000; ++n)
        rows << ValidRow(n);
    const QStringList formulas{"=HYPERLINK(\"http://example.com\",\"x\")", "+61 2 5550 1234",
                               "-2 beast", "@SUM(A1:A9)"};
    // The formulas go into the common names of rows 0, 1000, 2000 and 3000.
    for (int i = 0; i < formulas.size(); ++i)
        rows[i * 1000][tfCommon] = formulas.at(i);
    rows[5][tfNotes] = QStringLiteral("First paragraph, \"quoted\".\nSecond; with a comma, too.");
    const QByteArray csv = Csv(rows);
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF"));

    const TTablePreview preview = Preview(csv);
    ASSERT_TRUE(preview.Ready()) << preview.Problems.first().Reason.toStdString();
    // All rows use the existing family Dasyuridae, so no taxa are proposed and the import succeeds
    // with createTaxa false.
    EXPECT_TRUE(preview.NewTaxa.isEmpty());
    const QList<int> ids = Import(csv, false);
    ASSERT_EQ(ids.size(), 10000);

    const TSpeciesReader reader(FServices->FDefnServer);
    // ids come back in spreadsheet order, so each saved record is compared with the previewed
    // record at the same index: first row, notes row, formula rows and last row.
    for (int i : {0, 5, 1000, 2000, 3000, 9999}) {
        SCOPED_TRACE(i);
        const TSpeciesRecord saved = reader.Load(ids.at(i));
        const TSpeciesRecord& previewed = preview.Records.at(i);
        EXPECT_EQ(saved.Latin, previewed.Latin);
        EXPECT_EQ(saved.Common, previewed.Common);
        EXPECT_EQ(saved.Family.Latin, QStringLiteral("Dasyuridae"));
        EXPECT_EQ(saved.Usual, previewed.Usual);
        EXPECT_EQ(saved.Variations, previewed.Variations);
        EXPECT_EQ(saved.LocationVariations, previewed.LocationVariations);
        EXPECT_EQ(saved.Notes, previewed.Notes);
    }
    for (int i = 0; i < formulas.size(); ++i)
        EXPECT_EQ(reader.Load(ids.at(i * 1000)).Common, formulas.at(i));
    // Sent out again, the formulas are guarded and the notes keep their lines.
    const QByteArray exported =
        TTableExport(FServices->FDefnServer).Csv({ids.at(0), ids.at(5), ids.at(1000)});
    // The guard apostrophe sits inside the quotes, and the inner quotes are doubled.
    EXPECT_TRUE(exported.contains("\"'=HYPERLINK(\"\"http://example.com\"\",\"\"x\"\")\""));
    const TCsvTable back = TCsvReader::Read(exported);
    // Reading the export back strips the guard, giving the formula exactly as imported.
    EXPECT_EQ(back.Rows.at(1).at(tfCommon), formulas.at(0));
    EXPECT_EQ(back.Rows.at(2).at(tfNotes), rows.at(5).at(tfNotes));
    EXPECT_EQ(back.Rows.at(3).at(tfCommon), formulas.at(1));
}

TEST_F(TableImportTest, AHostileSpreadsheetWithOneBadRowAmongTenThousandIsRefusedWhole)
{
    const QByteArray before = FServices->Contents();
    QList<QStringList> rows;
    for (int n = 1; n <= 10000; ++n)
        rows << ValidRow(n);
    // The formula-like common name and the two-line note must raise no problem of their own.
    rows[0][tfCommon] = QStringLiteral("=cmd|' /C calc'!A0");
    rows[8999][TTableColumns::OfFeature(dfXct)] = QStringLiteral("Starry");
    // Row 10000 copies row 11's Latin name; with the unknown state in row 9000 that gives exactly
    // two problems. Problems are numbered from 1 without the heading, so rows[8999] is looked up
    // as 9000, and only the later duplicate is marked.
    rows[9999][tfLatin] = rows[10][tfLatin];
    rows[4][tfNotes] = QStringLiteral("two\nlines");
    const QByteArray csv = Csv(rows);
    const TTablePreview preview = Preview(csv);
    ASSERT_EQ(preview.Problems.size(), 2);
    EXPECT_EQ(preview.ReasonsAt(9000, TTableColumns::OfFeature(dfXct)).size(), 1);
    EXPECT_EQ(preview.ReasonsAt(10000, tfLatin).size(), 1);
    EXPECT_THROW(Import(csv, true), EVelloraError);
    EXPECT_EQ(FServices->Contents(), before);
}

TEST_F(TableImportTest, NewOrdersAndFamiliesWaitForConfirmationThenArriveOnce)
{
    const QByteArray before = FServices->Contents();
    const QMap<TTableField, QString> taxa{{tfOrder, "Tabulata"},
                                          {tfOrderCommon, "Table beasts"},
                                          {tfFamily, "Tabulidae"},
                                          {tfFamilyCommon, "Little table beasts"}};
    // Both rows bring the same new order and family, each with a common name.
    const QByteArray csv = Csv({Changed(ValidRow(1), taxa), Changed(ValidRow(2), taxa)});
    const TTablePreview preview = Preview(csv);
    ASSERT_TRUE(preview.Ready());
    // Each new taxon is listed once though two rows name it: the order first, then the family.
    ASSERT_EQ(preview.NewTaxa.size(), 2);
    EXPECT_EQ(preview.NewTaxa.at(0).Level, ltOrder);
    EXPECT_EQ(preview.NewTaxa.at(1).Latin, QStringLiteral("Tabulidae"));
    try {
        Import(csv, false);
        FAIL() << "new taxa were made unasked";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("family Tabulidae"))) << e.what();
    }
    // The refused import must write nothing, not even the order it could have made.
    EXPECT_EQ(FServices->Contents(), before);

    const QList<int> ids = Import(csv, true);
    const TSpeciesReader reader(FServices->FDefnServer);
    const TSpeciesRecord first = reader.Load(ids.at(0));
    const TSpeciesRecord second = reader.Load(ids.at(1));
    // With consent, both species share one new family and one new order, taking the family's
    // common name from the rows and the existing Metatheria as subclass.
    EXPECT_EQ(first.Family, second.Family);
    EXPECT_EQ(first.Order, second.Order);
    EXPECT_EQ(first.Family.Common, QStringLiteral("Little table beasts"));
    EXPECT_EQ(first.Order.Latin, QStringLiteral("Tabulata"));
    EXPECT_EQ(first.SubClass.Latin, QStringLiteral("Metatheria"));
}
