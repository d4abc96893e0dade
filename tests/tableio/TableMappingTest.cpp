// The columns of a spreadsheet matched to the fields of a species: proposed from headings as
// people and other programs write them, changed as a command line says, and checked.
#include "core/EVelloraError.h"
#include "tableio/TTableMapping.h"

#include <gtest/gtest.h>

// The proposal ignores case and surrounding spaces (" SPECIES "), treats "Sub-class" like
// "subclass", and tolerates extra words such as "(microns)" or "mm". "Collector" and an empty
// heading map to no field.
TEST(TableMapping, TheProposalReadsHeadingsAsOtherSpreadsheetsWriteThem)
{
    const struct
    {
        const char* heading;
        TTableField field;
    } cases[] = {
        {"Latin name", tfLatin},
        {"Scientific Name", tfLatin},
        {" SPECIES ", tfLatin},
        {"Vernacular name", tfCommon},
        {"common", tfCommon},
        {"Sub-class", tfSubClass},
        {"subclass", tfSubClass},
        {"Order common name", tfOrderCommon},
        {"family", tfFamily},
        {"Cross section", TTableColumns::OfFeature(dfXct)},
        {"xct", TTableColumns::OfFeature(dfXct)},
        {"Diameter (microns)", TTableColumns::OfFeature(dfDiameter)},
        {"Maximum diameter", TTableColumns::OfFeature(dfDiameter)},
        {"Length mm", TTableColumns::OfFeature(dfLength)},
        {"scale margin", TTableColumns::OfFeature(dfScMargin)},
        {"Distribution", tfStates},
        {"Regions now and then", tfRegionsNowAndThen},
        {"Remarks", tfNotes},
        {"Collector", tfNone},
        {"", tfNone},
    };
    QStringList headings;
    for (const auto& c : cases)
        headings << QString::fromUtf8(c.heading);
    const TTableMapping mapping = TTableMapping::Propose(headings);
    ASSERT_EQ(mapping.ColumnCount(), headings.size());
    for (int i = 0; i < headings.size(); ++i) {
        // The first column of a field keeps it; a later one of the same field is left out.
        const TTableField expected = mapping.Column(cases[i].field) < i ? tfNone : cases[i].field;
        EXPECT_EQ(mapping.Field(i), expected) << cases[i].heading;
    }
}

TEST(TableMapping, TheExportsHeadingsMapEveryFieldAndNeedNoChange)
{
    // Each export heading maps to the field of its own index, leaving no problems.
    const TTableMapping mapping = TTableMapping::Propose(TTableColumns::Headings());
    for (int field = 0; field < tfCount; ++field)
        EXPECT_EQ(mapping.Column(TTableField(field)), field);
    EXPECT_EQ(mapping.Problems(), QStringList());
}

TEST(TableMapping, ACommandLineMapMovesFieldsByHeadingOrColumnNumber)
{
    const QStringList headings{"Spp", "Name", "Ordo", "Familia", "Sub", "Order"};
    TTableMapping mapping = TTableMapping::Propose(headings);
    // The proposal reads the heading "Name" as the Latin name.
    EXPECT_EQ(mapping.Field(1), tfLatin);
    // Entries are split by commas with spaces allowed. The left side is a heading in any case
    // ("ordo" for "Ordo") or a column number from 1 ("2" is column 1, "5" column 4). The right
    // side is a field name in any case, or "-" to clear the column, as "Order" is.
    mapping.Apply(QStringLiteral("Spp=latin, 2=common,ordo=order,Familia=Family,5=sub-class,"
                                 "Order=-"),
                  headings);
    EXPECT_EQ(mapping.Field(0), tfLatin);
    EXPECT_EQ(mapping.Field(1), tfCommon);
    EXPECT_EQ(mapping.Field(2), tfOrder);
    EXPECT_EQ(mapping.Field(3), tfFamily);
    EXPECT_EQ(mapping.Field(4), tfSubClass);
    EXPECT_EQ(mapping.Field(5), tfNone);
    EXPECT_EQ(mapping.Problems(), QStringList());

    // Each must throw: an entry without "=", an unknown heading, column 9 of six, and an unknown
    // field name.
    for (const char* wrong : {"Spp", "Nothing=latin", "9=latin", "Spp=wingspan"})
        EXPECT_THROW(mapping.Apply(QString::fromLatin1(wrong), headings), EVelloraError) << wrong;
}

TEST(TableMapping, AFieldInTwoColumnsOrARequiredFieldInNoneIsAProblem)
{
    TTableMapping mapping = TTableMapping::Propose({"Latin", "Common", "Order", "Family"});
    // Setting the family column to order gives two order columns and no family column, plus the
    // sub-class no heading supplied. Latin is mapped, so exactly three problems remain.
    mapping.SetField(3, tfOrder);
    const QStringList problems = mapping.Problems();
    const QString text = problems.join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("2 columns hold the order"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("No column holds the sub-class")));
    EXPECT_TRUE(text.contains(QStringLiteral("No column holds the family")));
    EXPECT_FALSE(text.contains(QStringLiteral("latin name")));
    EXPECT_EQ(problems.size(), 3);
}
