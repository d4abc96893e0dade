#include "KeyFixture.h"
#include "data/TTableLayouts.h"
#include "settings/TIniFiler.h"

#include <QJsonArray>
#include <gtest/gtest.h>

// vellora-key's why, differences and match on the hand-checked key: the answers worked out by
// hand for the key's own tests.
namespace {

QStringList Features(const QJsonArray& rows)
{
    QStringList features;
    for (const QJsonValue& row : rows)
        features << row["feature"].toString();
    return features;
}

QList<int> Ids(const QJsonArray& species)
{
    QList<int> ids;
    for (const QJsonValue& s : species)
        ids << s["id"].toInt();
    return ids;
}

const QStringList cCriteria{"--cross-section=1", "--hair-tip=L1", "--diameter=75"};

// Cross-section 1, hair tip 1 and diameter 75 fail A on the diameter; B on the hair tip and
// the diameter; C on the cross-section, the hair tip and the diameter; D on the cross-section
// and the hair tip.
TEST_F(KeyFixture, WhyNamesTheCriteriaEachSpeciesFails)
{
    const struct
    {
        const char* species;
        QStringList failed;
        bool inPlayWithTwo;
    } cases[] = {
        {"Species 1", {"diameter"}, true},
        {"common 2", {"diameter", "hair-tip"}, true},
        {"3", {"cross-section", "diameter", "hair-tip"}, false},
        {"Species 4", {"cross-section", "hair-tip"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.species);
        for (int tolerance : {0, 2}) {
            const TKeyRun run = Run(
                QStringList{"--json", "why", c.species, QString("--tolerance=%1").arg(tolerance)} +
                cCriteria);
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QJsonObject json = run.Json();
            EXPECT_EQ(Features(json["failed"].toArray()), c.failed);
            EXPECT_EQ(json["inPlay"].toBool(), tolerance == 2 && c.inPlayWithTwo) << tolerance;
        }
    }
    const TKeyRun text = Run(QStringList{"why", "Species 4"} + cCriteria);
    EXPECT_EQ(text.out, "Species 4 (Common 4) is excluded (exact matching) by:\n"
                        "  Cross-section: L1\n"
                        "  Hair tip: L1\n"
                        "Location map: regions (the program's default, as no profile was read)\n");
}

TEST_F(KeyFixture, MatchKeepsTheSpeciesWithinTheTolerance)
{
    const struct
    {
        int tolerance;
        QList<int> visible;
    } cases[] = {{0, {}}, {1, {1}}, {2, {1, 2, 4}}, {3, {1, 2, 3, 4}}, {9, {1, 2, 3, 4}}};
    for (const auto& c : cases) {
        const TKeyRun run = Run(
            QStringList{"--json", "match", QString("--tolerance=%1").arg(c.tolerance)} + cCriteria);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Ids(run.Json()["species"].toArray()), c.visible) << c.tolerance;
    }
}

TEST_F(KeyFixture, DifferencesNameTheFeaturesWhoseRecordsDiffer)
{
    const TKeyRun ab = Run({"--json", "differences", "Species 1", "Species 2", "--state"});
    ASSERT_EQ(ab.exitCode, 0) << ab.err.toStdString();
    const QJsonArray rows = ab.Json()["differences"].toArray();
    EXPECT_EQ(Features(rows), (QStringList{"diameter", "hair-tip", "state"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["values"][0]["text"].toString(), "50 microns");
    EXPECT_EQ(rows[1]["values"][1]["text"].toString(), "L2");
    EXPECT_EQ(rows[2]["values"][1]["text"].toString(), "New South Wales + Victoria");

    // D, A and C: each species' value in the order named; the medulla and profile are shared.
    const TKeyRun dac = Run({"--json", "differences", "Species 4", "Species 1", "Species 3"});
    ASSERT_EQ(dac.exitCode, 0) << dac.err.toStdString();
    const QJsonArray dacRows = dac.Json()["differences"].toArray();
    const QStringList features = Features(dacRows);
    EXPECT_EQ(features.first(), "cross-section");
    EXPECT_FALSE(features.contains("medulla"));
    EXPECT_FALSE(features.contains("profile"));
    QList<int> values;
    for (const QJsonValue& v : dacRows[0]["values"].toArray())
        values << v["value"].toInt();
    EXPECT_EQ(values, (QList<int>{2, 1, 2}));
}

// A's cross-section 1 has the variation 2: under exact matching a cross-section 2 and the
// West Australian location count against it; under fuzzy matching neither does.
class KeyFixtureVariations : public KeyFixture
{
protected:
    TRecord Extra(int id) const override { return id == 1 ? TRecord{{"fuzxct", 2}} : TRecord{}; }
};

TEST_F(KeyFixtureVariations, WhyFollowsTheMatchingSetting)
{
    const QStringList criteria{"--cross-section=L2", "--state=Western Australia"};
    const struct
    {
        QStringList args;
        QStringList failedA;
    } cases[] = {
        {{}, {"cross-section", "state"}},
        {{"--fuzzy"}, {}},
    };
    for (const auto& c : cases) {
        for (const char* species : {"Species 1", "Species 4"}) {
            const TKeyRun run = Run(QStringList{"--json", "why", species} + criteria + c.args);
            ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
            const QJsonObject json = run.Json();
            const QStringList expected =
                QString(species) == "Species 1" ? c.failedA : QStringList();
            EXPECT_EQ(Features(json["failed"].toArray()), expected) << species;
            EXPECT_EQ(json["inPlay"].toBool(), expected.isEmpty()) << species;
        }
    }
}

// Names may hold anything a table can: quotes, backslashes, control characters and letters
// beyond ASCII must come back from the JSON answer exactly.
class KeyFixtureAwkwardNames : public KeyFixture
{
protected:
    TRecord Extra(int id) const override
    {
        if (id == 1)
            return {{"Latin", QStringLiteral("Say \"ah\\\" now")}, {"Common", QString()}};
        if (id == 2)
            return {{"Latin", QStringLiteral("Tab\there\nline\x01")},
                    {"Common", QStringLiteral("Wallaby \u00e9\u2014\U0001F998")}};
        if (id == 3)
            return {{"Common", QStringLiteral("Wei\u00df")}};
        return {};
    }
};

TEST_F(KeyFixtureAwkwardNames, MatchJsonKeepsEveryName)
{
    const TKeyRun run = Run({"--json", "match", "--tolerance=9", "--cross-section=1"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonArray species = run.Json()["species"].toArray();
    ASSERT_EQ(species.size(), 4);
    EXPECT_EQ(species[0]["latin"].toString(), QStringLiteral("Say \"ah\\\" now"));
    EXPECT_EQ(species[0]["common"].toString(), QString());
    EXPECT_EQ(species[1]["latin"].toString(), QStringLiteral("Tab\there\nline\x01"));
    EXPECT_EQ(species[1]["common"].toString(), QStringLiteral("Wallaby \u00e9\u2014\U0001F998"));
    EXPECT_EQ(species[2]["mismatches"].toInt(), 1);
    EXPECT_EQ(species[3]["id"].toInt(), 4);

    // With no species in play the list is empty, not missing.
    const TKeyRun none = Run({"--json", "match", "--cross-section=1", "--hair-tip=L3"});
    ASSERT_EQ(none.exitCode, 0) << none.err.toStdString();
    EXPECT_TRUE(none.Json()["species"].isArray());
    EXPECT_EQ(none.Json()["count"].toInt(), 0);
}

TEST_F(KeyFixtureAwkwardNames, SpeciesAreFoundByNameWithoutRegardToCaseWhateverTheirLetters)
{
    const struct
    {
        QString typed;
        int id;
    } cases[] = {
        {QStringLiteral("  say \"AH\\\" NOW "), 1},
        {QStringLiteral("WALLABY \u00c9\u2014\U0001F998"), 2},
        {QStringLiteral("wallaby \u00e9\u2014\U0001F998"), 2},
        {QStringLiteral("WEISS"), 3},
        {QStringLiteral("4"), 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const TKeyRun run = Run({"--json", "why", c.typed});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.Json()["species"].toObject()["id"].toInt(), c.id);
    }
    const TKeyRun unknown = Run({"why", "Wallaby e"});
    EXPECT_EQ(unknown.exitCode, 2);
}

} // namespace

namespace {

// Names an older table may hold, from before names with control characters were refused: a
// line feed that would fake a line, terminal escapes (C0 and C1), DEL and a NUL, at places that
// the writer's wide and narrow paths each see.
class KeyFixtureControlNames : public KeyFixture
{
protected:
    // describe names the species' place in the taxonomy and reads its notes.
    void SetUp() override
    {
        KeyFixture::SetUp();
        for (TLevelType level : {ltSubClass, ltOrder, ltFamily})
            AddTable(TTableLayouts::Level(level), {{{"id", 0}, {"Latin", "Levelidae"}}});
        QList<TRecord> notes;
        for (int id = 1; id <= 4; ++id)
            notes << TRecord{{"id", TIniFiler::PackLevelId(ltSpecies, id)},
                             {"notes", QByteArray("{\\rtf1\\ansi Notes of one\\par and "
                                                  "\\'1b[31m two lines\\par}")}};
        AddTable(TTableLayouts::Notes(), notes);
    }

    TRecord Extra(int id) const override
    {
        switch (id) {
        case 1:
            return {{"Latin", QStringLiteral("Fakeline\nSpecies 9 (Common 9)")}};
        case 2:
            return {{"Latin", QStringLiteral("Sp\x1b]0;owned\x07 two")}};
        case 3:
            return {{"Latin", QStringLiteral("Short\x7f")},
                    {"Common", QStringLiteral("C1 \u009b31m")}};
        case 4:
            return {{"Latin", QStringLiteral("Nul") + QChar(0) + QStringLiteral("end")}};
        }
        return {};
    }

    // The names as the text answers show them.
    static QStringList Shown()
    {
        return {QStringLiteral("Fakeline\\u000aSpecies 9 (Common 9)"),
                QStringLiteral("Sp\\u001b]0;owned\\u0007 two (Common 2)"),
                QStringLiteral("Short\\u007f (C1 \\u009b31m)"),
                QStringLiteral("Nul\\u0000end (Common 4)")};
    }
    // The names as stored, as the JSON answers give them back.
    QString Stored(int id, const char* field) const
    {
        const TRecord extra = Extra(id);
        for (const auto& [name, value] : extra)
            if (name == QLatin1String(field))
                return value.toString();
        return QStringLiteral("%1 %2")
            .arg(QLatin1String(*field == 'L' ? "Species" : "Common"))
            .arg(id);
    }
};

// The position of the first byte a terminal would obey rather than show (a C0 control other
// than the line feed, DEL, or a C1 control in UTF-8), or -1.
qsizetype FirstControlByte(const QByteArray& out)
{
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto c = uchar(out[i]);
        if ((c < 0x20 && c != '\n') || c == 0x7F ||
            (c == 0xC2 && i + 1 < out.size() && uchar(out[i + 1]) >= 0x80 &&
             uchar(out[i + 1]) <= 0x9F))
            return i;
    }
    return -1;
}

TEST_F(KeyFixtureControlNames, TextAnswersShowControlCharactersAsEscapes)
{
    const struct
    {
        QStringList args;
        QList<int> named; // the species whose names the answer holds, by id
    } cases[] = {
        {{"match", "--tolerance=9", "--cross-section=1"}, {1, 2, 3, 4}},
        {{"key"}, {1, 2, 3, 4}},
        {{"key", "--format=text", "--tolerance=9", "--cross-section=1"}, {1, 2, 3, 4}},
        {{"describe", "1"}, {1}},
        {{"describe", "2"}, {2}},
        {{"why", "3"}, {3}},
        {{"diagnose", "4"}, {4}},
        {{"differences", "2", "3"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TKeyRun run = Run(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(FirstControlByte(run.out), -1) << run.out.constData();
        const QString out = QString::fromUtf8(run.out);
        const QStringList lines = out.split(QLatin1Char('\n'));
        for (int id : c.named) {
            const QString shown = Shown()[id - 1];
            EXPECT_TRUE(out.contains(shown)) << shown.toStdString() << "\n" << run.out.constData();
        }
        // The line feed in a name starts no line of its own.
        for (const QString& line : lines)
            EXPECT_FALSE(line.startsWith(QLatin1String("Species 9"))) << run.out.constData();
    }
}

TEST_F(KeyFixtureControlNames, JsonAnswersEscapeControlCharactersAndKeepTheNames)
{
    const TKeyRun match = Run({"--json", "match", "--tolerance=9", "--cross-section=1"});
    ASSERT_EQ(match.exitCode, 0) << match.err.toStdString();
    EXPECT_EQ(FirstControlByte(match.out), -1) << match.out.constData();
    const QJsonArray species = match.Json()["species"].toArray();
    ASSERT_EQ(species.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(species[i]["latin"].toString(), Stored(i + 1, "Latin")) << i;
        EXPECT_EQ(species[i]["common"].toString(), Stored(i + 1, "Common")) << i;
    }
    for (int id = 1; id <= 4; ++id) {
        SCOPED_TRACE(id);
        const TKeyRun describe = Run({"--json", "describe", QString::number(id)});
        ASSERT_EQ(describe.exitCode, 0) << describe.err.toStdString();
        EXPECT_EQ(FirstControlByte(describe.out), -1) << describe.out.constData();
        const QJsonObject named = describe.Json()["species"].toObject();
        EXPECT_EQ(named["latin"].toString(), Stored(id, "Latin"));
        EXPECT_EQ(named["common"].toString(), Stored(id, "Common"));
    }
}

} // namespace
