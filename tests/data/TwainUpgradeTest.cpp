#include "../core/ReadOnlyDir.h"
#include "ChildProcess.h"
#include "DataFixture.h"
#include "EarlierTwainLayout.h"
#include "TestFiles.h"

#include "core/EVelloraError.h"
#include "core/Vocabulary.h"
#include "data/TTableLayouts.h"
#include "data/TTableUpgrade.h"
#include "measure/TImageMeasureFields.h"

namespace {
class TwainUpgradeTest : public DataFixture
{
protected:
    // An image table of the earlier layout holding `count` recorded images.
    void MakeEarlierTable(int count)
    {
        TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
        table.FieldDefs() = cEarlierTwainFields;
        table.IndexDefs() = cEarlierTwainIndexes;
        table.CreateTable();
        table.Open();
        table.StartTransaction();
        for (int i = 0; i < count; ++i)
            table.InsertRecord(Row(i));
        table.Commit();
    }
    static QVariantList Row(int i)
    {
        const int df = i % 3 == 0 ? dfXct : i % 3 == 1 ? dfMedulla : dfCuticle;
        return {(i + 1) * 65536 + df * 256 + 1,
                df,
                QStringLiteral("Vombatus ursinus %1").arg(i),
                QStringLiteral("Common Wombat"),
                QStringLiteral("2026-12-%1").arg(i % 28 + 1),
                i % 2 ? QStringLiteral("2026-12-31") : QString(),
                QStringLiteral("Guard hair, shield region,\r\nsample %1").arg(i),
                jpegBytes(QSize(32 + i % 7, 24), QColor(i % 256, 90, 40))};
    }
    // Every row of the table, its fields in order of the earlier layout.
    QList<QVariantList> Rows()
    {
        TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
        table.Open();
        QList<QVariantList> rows;
        for (table.First(); !table.Eof(); table.Next()) {
            QVariantList row;
            for (const TFieldDef& field : cEarlierTwainFields) {
                const TField& value = table.FieldByName(field.Name);
                row << (field.DataType == ftInteger ? QVariant(value.AsInteger())
                        : field.DataType == ftBlob  ? QVariant(value.AsBytes())
                                                    : QVariant(value.AsString()));
            }
            rows << row;
        }
        return rows;
    }
    QStringList Upgrade()
    {
        TTable table(FSession);
        table.SetDatabaseName(cUserDataDb);
        return TTableUpgrade::AddMissingFields(table, TTableLayouts::Twain());
    }
    QList<TFieldDef> FieldsNow()
    {
        TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
        table.Open();
        return table.FieldDefs();
    }
    static QList<QVariantList> Expected(int count)
    {
        QList<QVariantList> rows;
        for (int i = 0; i < count; ++i)
            rows << Row(i);
        return rows;
    }
};
} // namespace

// A table of the earlier layout gains the calibration and measurement fields after its own, keeps
// every record whole, and is not changed again by a second upgrade.
TEST_F(TwainUpgradeTest, AnEarlierTableGainsTheFieldsWithoutLosingARow)
{
    MakeEarlierTable(40);
    EXPECT_EQ(Upgrade(), (QStringList{"CalName", "UmPerPixel", "Measures"}));
    EXPECT_EQ(FieldsNow(), TTableLayouts::Twain().Fields);
    EXPECT_EQ(Rows(), Expected(40));
    EXPECT_TRUE(Upgrade().isEmpty());
    EXPECT_EQ(Rows(), Expected(40));
}

// After the upgrade an image keeps its calibration and measurements across a restart; images
// never measured read as having neither.
TEST_F(TwainUpgradeTest, CalibrationAndMeasurementsAreKeptWithTheImage)
{
    MakeEarlierTable(3);
    Upgrade();
    const TCalibration calibration{QStringLiteral("40x objective, camera A"), 0.1 + 0.2};
    const QList<TMeasurement> measurements{
        {mkHairWidth, {10, 20}, {110.5, 20}, {12.25, 72.75}, 60.5, 18.15},
        {mkMedulla, {10, 20}, {110.5, 20}, {12.25, 72.75, 30, 50}, 20, 20 / 60.5}};
    {
        TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
        table.Open();
        ASSERT_TRUE(table.FindKey({Row(1)[0]}));
        table.Edit();
        TImageMeasureFields::WriteCalibration(table, calibration);
        TImageMeasureFields::WriteMeasurements(table, measurements);
        table.Post();
    }
    FSession.Close();
    TSession session;
    TDatabase database(session);
    database.SetDatabaseName(cUserDataDb);
    database.SetDirectory(Dir(cUserDataDb));
    TTable table(session, cUserDataDb, QStringLiteral("Twain"));
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
        const bool measured = table.FieldByName(QStringLiteral("id")).AsVariant() == Row(1)[0];
        SCOPED_TRACE(table.RecNo());
        EXPECT_EQ(TImageMeasureFields::ReadCalibration(table),
                  measured ? calibration : TCalibration{});
        EXPECT_EQ(TImageMeasureFields::ReadMeasurements(table),
                  measured ? measurements : QList<TMeasurement>{});
    }
}

// A user folder that cannot be written keeps its earlier table as it is: the images read as
// unmeasured, and storing a measurement says why it cannot be done.
TEST_F(TwainUpgradeTest, AReadOnlyTableIsLeftAsItIs)
{
    MakeEarlierTable(2);
    ReadOnlyDir readOnly(Dir(cUserDataDb));
    if (!readOnly.isReadOnly())
        GTEST_SKIP() << "the folder cannot be made read-only here";
    EXPECT_TRUE(Upgrade().isEmpty());
    EXPECT_EQ(FieldsNow(), cEarlierTwainFields);
    TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
    table.Open();
    EXPECT_FALSE(TImageMeasureFields::ReadCalibration(table).IsValid());
    EXPECT_TRUE(TImageMeasureFields::ReadMeasurements(table).isEmpty());
    try {
        TImageMeasureFields::WriteMeasurements(table, {});
        ADD_FAILURE() << "no error";
    } catch (const EVelloraError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("earlier version"))) << e.what();
    }
}

// The program killed at any moment of the upgrade leaves the earlier table or the upgraded one,
// every record whole; the next start finishes the job.
TEST_F(TwainUpgradeTest, AKillDuringTheUpgradeLosesNothing)
{
    MakeEarlierTable(300);
    const QString file = Dir(cUserDataDb) + QStringLiteral("/Twain.dat");
    const QByteArray earlier = readFile(file);
    for (int round = 0; round < 10; ++round) {
        writeFile(file, earlier);
        ASSERT_NE(RunInChild([this] { Upgrade(); }, round * 300), -1);
        const int fields = int(FieldsNow().size());
        EXPECT_TRUE(fields == cEarlierTwainFields.size() ||
                    fields == TTableLayouts::Twain().Fields.size())
            << "round " << round << ": " << fields;
        EXPECT_EQ(Rows(), Expected(300)) << "round " << round;
        Upgrade();
        EXPECT_EQ(FieldsNow(), TTableLayouts::Twain().Fields) << "round " << round;
    }
}

// The store adds no field that the records would have to hold a value for.
TEST_F(TwainUpgradeTest, ARequiredFieldCannotBeAdded)
{
    MakeEarlierTable(1);
    TTable table(FSession, cUserDataDb, QStringLiteral("Twain"));
    EXPECT_THROW(table.AddFields({{QStringLiteral("Count"), ftInteger, 0, true}}), EVelloraError);
    EXPECT_EQ(FieldsNow(), cEarlierTwainFields);
}
