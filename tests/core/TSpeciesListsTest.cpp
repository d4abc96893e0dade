/*
 * Tests how TSpeciesLists matches species against the search criteria held by TIniFiler and
 * records the outcome. Each species is tested exactly, against its primary state, its measurement
 * being at least the criterion and its location, and fuzzily, where variations also count.
 * FillHiddenList counts each species' failed criteria under the FExactMatch setting, hides those
 * whose failures exceed FMismatches and lists the hidden species by level id in list order. Random
 * rounds compare that pass with each item's own FailedCriteriaFor, and further tests cover lookups
 * by index and id, duplicate ids, level ids and the location settings.
 */
#include "core/TSpeciesLists.h"
#include "core/EVelloraError.h"
#include "core/TDefn.h"
#include "settings/TIniFiler.h"

#include <bit>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

using Setup = std::function<void(TIniFiler&, TSpeciesItem&)>;

// One row of cMatchCases: setup applies criteria and species fields after the defaults are
// restored; exact and fuzzy are the expected answers of ExactMatch and FuzzyMatch.
struct MatchCase
{
    const char* name;
    Setup setup;
    bool exact;
    bool fuzzy;
};

class Matching : public ::testing::Test
{
protected:
    // TDefn takes the settings and TSpeciesLists takes both, so the three are set up in this
    // order.
    void SetUp() override
    {
        FIni.initialise(nullptr);
        FDefn.initialise(&FIni);
        FLists.Initialise(&FIni, &FDefn);
    }

    // initialise ties the item to the fixture's settings and definitions, which its match tests
    // read.
    std::unique_ptr<TSpeciesItem> newItem(int32_t id)
    {
        auto item = std::make_unique<TSpeciesItem>();
        item->initialise(&FIni, &FDefn);
        item->FId = id;
        return item;
    }

    // The raw pointer stays usable after ownership moves into the list, until the list is cleared;
    // AddItem must accept the item, so each id may be added only once.
    TSpeciesItem* addItem(int32_t id, const std::function<void(TSpeciesItem&)>& fill = {})
    {
        auto item = newItem(id);
        if (fill)
            fill(*item);
        TSpeciesItem* raw = item.get();
        EXPECT_TRUE(FLists.AddItem(std::move(item)));
        return raw;
    }

    // Copies the hidden list through GetInt in its own order.
    std::vector<int32_t> hiddenList() const
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < FLists.FHiddenList->Count(); ++i)
            ids.push_back(FLists.FHiddenList->GetInt(i));
        return ids;
    }

    // A level id puts the level in the upper 16 bits and the id in the lower, the form the hidden
    // list holds.
    static int32_t speciesLevel(int32_t id) { return ltSpecies * 65536 + id; }

    TIniFiler FIni;
    TDefn FDefn;
    TSpeciesLists FLists;
};

// Each case sets criteria and one species; the species' answer to both tests must follow, and
// so must its hidden flag under fuzzy (0), exact (1) and no (2) matching.
const MatchCase cMatchCases[] = {
    {"no criteria", [](TIniFiler&, TSpeciesItem&) {}, true, true},
    {"xct differs, in variations",
     [](TIniFiler& c, TSpeciesItem& s) {
         // Criterion 3 is not the primary state 5 but lies in the variation set 4, so only the
         // fuzzy test passes.
         c.FXct = 3;
         s.FXct = 5;
         s.FFuzXct = 4;
     },
     false, true},
    {"xct differs, no variations",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FXct = 3;
         s.FXct = 5;
     },
     false, false},
    {"xct differs, other variations",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FXct = 3;
         s.FXct = 5;
         // 2 + 8 holds variations other than 3, so neither test passes.
         s.FFuzXct = 2 + 8;
     },
     false, false},
    {"criterion beyond 32 bits",
     [](TIniFiler& c, TSpeciesItem& s) {
         // No 32-bit set can hold criterion 40, not even -1 with every bit set.
         c.FXct = 40;
         s.FXct = 5;
         s.FFuzXct = -1;
     },
     false, false},
    {"diameter equal to maximum",
     [](TIniFiler& c, TSpeciesItem& s) {
         // A measurement passes when the species' value is at least the criterion, so 60 and 80
         // pass against 60 while 59 fails.
         c.FDiameter = 60;
         s.FDiameter = 60;
     },
     true, true},
    {"diameter below maximum",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FDiameter = 60;
         s.FDiameter = 80;
     },
     true, true},
    {"diameter above maximum, variations do not help",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FDiameter = 60;
         s.FDiameter = 59;
         // Variations play no part for measurements: even -1 does not save 59.
         s.FFuzDiameter = -1;
     },
     false, false},
    {"diameter not recorded", [](TIniFiler& c, TSpeciesItem&) { c.FDiameter = 60; }, false, false},
    {"length above maximum",
     [](TIniFiler& c, TSpeciesItem& s) {
         // Length follows the same rule as diameter: 9 fails against 10 and 10 passes.
         c.FLength = 10;
         s.FLength = 9;
         s.FFuzLength = -1;
     },
     false, false},
    {"length at maximum",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLength = 10;
         s.FLength = 10;
     },
     true, true},
    {"state WA in distribution",
     [](TIniFiler& c, TSpeciesItem& s) {
         // On the state map the species' FLocState must hold the coded bit of the chosen state, 16
         // for WA, as 16 + 4 does; the fuzzy test passes either way.
         c.FLocStateMap = true;
         c.SetLocState(lsWA);
         s.FLocState = 16 + 4;
     },
     true, true},
    {"state WA not in distribution",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLocStateMap = true;
         c.SetLocState(lsWA);
         // 4 lacks the WA bit, so only the fuzzy test passes.
         s.FLocState = 4;
     },
     false, true},
    {"state WA against the whole country",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLocStateMap = true;
         c.SetLocState(lsWA);
         // 1 in both the state and the region set still lacks the WA bit.
         s.FLocState = 1;
         s.FLocRegion = 1;
     },
     false, true},
    {"region criterion ignored on the state map",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLocStateMap = true;
         // With the state map chosen the region criterion is not tested, and with the region map,
         // in the next case, the state criterion is not.
         c.SetLocRegion(lsNECoast);
         s.FLocState = 4;
     },
     true, true},
    {"state criterion ignored on the region map",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLocStateMap = false;
         c.SetLocState(lsWA);
         s.FLocState = 4;
     },
     true, true},
    {"region not in distribution",
     [](TIniFiler& c, TSpeciesItem& s) {
         // Without FLocStateMap set the region set is tested: 131072 does not hold the NE coast's
         // bit, so only the fuzzy test passes.
         c.SetLocRegion(lsNECoast);
         s.FLocRegion = 131072;
     },
     false, true},
    {"region in distribution",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.SetLocRegion(lsSECoast);
         // 65536 + 131072 holds the SE coast's bit along with another.
         s.FLocRegion = 65536 + 131072;
     },
     true, true},
    {"cleared criteria ignore stale coded location",
     [](TIniFiler& c, TSpeciesItem& s) {
         c.FLocStateMap = true;
         c.SetLocState(lsWA);
         c.FXct = 3;
         // DefaultSearch clears FXct and the state criterion but keeps FLocStateCoded at 16, as
         // the Settings test shows; the match must go by the cleared criterion, so the species
         // with set 4 and state 5 passes both tests.
         c.DefaultSearch();
         s.FXct = 5;
         s.FLocState = 4;
     },
     true, true},
};

} // namespace

TEST_F(Matching, ExactFuzzyAndHiddenFollowTheCriteria)
{
    for (const MatchCase& c : cMatchCases) {
        FIni.SetDefaults();
        // Each case starts from the defaults and a list holding only species 7.
        FLists.ClearLists();
        TSpeciesItem* item = addItem(7);
        c.setup(FIni, *item);
        EXPECT_EQ(item->ExactMatch(), c.exact) << c.name;
        EXPECT_EQ(item->FuzzyMatch(), c.fuzzy) << c.name;
        // An exact match must always pass the fuzzy test as well.
        EXPECT_TRUE(!c.exact || c.fuzzy) << c.name;
        // Mode 0 hides species that fail the fuzzy test, mode 1 those that fail the exact test and
        // mode 2 none; the hidden flag, the hidden list and IsVisible must all agree.
        for (int mode : {0, 1, 2}) {
            FIni.FExactMatch = mode;
            FLists.FillHiddenList();
            const bool hidden = mode == 0 ? !c.fuzzy : mode == 1 ? !c.exact : false;
            EXPECT_EQ(item->FHidden, hidden) << c.name << " mode " << mode;
            EXPECT_EQ(hiddenList(),
                      hidden ? std::vector<int32_t>{speciesLevel(7)} : std::vector<int32_t>{})
                << c.name << " mode " << mode;
            EXPECT_EQ(FLists.IsVisible(7), !hidden) << c.name << " mode " << mode;
        }
    }
}

// Every state feature compares its own criterion, primary state and variation set.
TEST_F(Matching, EachStateFeatureUsesItsOwnFields)
{
    // Pointers to members let one loop run the same checks over each feature's criterion, primary
    // state and variation set.
    struct Feature
    {
        const char* name;
        int TIniFiler::*criterion;
        int32_t TSpeciesItem::*primary;
        int32_t TSpeciesItem::*variations;
    };
    const Feature features[] = {
        {"xct", &TIniFiler::FXct, &TSpeciesItem::FXct, &TSpeciesItem::FFuzXct},
        {"margin", &TIniFiler::FScMargin, &TSpeciesItem::FScMargin, &TSpeciesItem::FFuzScMargin},
        {"distance", &TIniFiler::FScDistance, &TSpeciesItem::FScDistance,
         &TSpeciesItem::FFuzScDistance},
        {"pattern", &TIniFiler::FScPattern, &TSpeciesItem::FScPattern,
         &TSpeciesItem::FFuzScPattern},
        {"medulla", &TIniFiler::FMedulla, &TSpeciesItem::FMedulla, &TSpeciesItem::FFuzMedulla},
        {"hairtip", &TIniFiler::FHairtip, &TSpeciesItem::FHairtip, &TSpeciesItem::FFuzHairtip},
        {"profile", &TIniFiler::FProfile, &TSpeciesItem::FProfile, &TSpeciesItem::FFuzProfile},
    };
    for (const Feature& f : features) {
        FIni.SetDefaults();
        // A fresh item for each feature, so fields set for the previous feature do not carry over.
        TSpeciesItem item;
        item.initialise(&FIni, &FDefn);
        // Criterion 2 against primary state 2 is an exact match.
        FIni.*f.criterion = 2;
        item.*f.primary = 2;
        EXPECT_TRUE(item.ExactMatch()) << f.name;

        item.*f.primary = 3;
        // The variations of every other feature hold state 2; they must not count.
        for (const Feature& other : features)
            item.*other.variations = 2;
        item.*f.variations = 0;
        EXPECT_FALSE(item.ExactMatch()) << f.name;
        EXPECT_FALSE(item.FuzzyMatch()) << f.name;

        // With its own variation set holding 2 the item passes the fuzzy test while still failing
        // the exact one.
        item.*f.variations = 2;
        EXPECT_FALSE(item.ExactMatch()) << f.name;
        EXPECT_TRUE(item.FuzzyMatch()) << f.name;
    }
}

// The pass over the whole list counts and hides exactly as the item's own test of each
// criterion does, on random species and criteria under every matching setting and tolerance.
TEST_F(Matching, PassOverTheListAgreesWithTheItemsOwnTest)
{
    std::mt19937 random(7);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // ANDing two 32-bit draws sets each bit with a chance of one in four, giving sparse variation
    // and location sets.
    const auto bits = [&random] { return int32_t(random() & random()); };
    for (int id = 1; id <= 400; ++id)
        addItem(id, [&](TSpeciesItem& s) {
            for (int32_t TSpeciesItem::*state :
                 {&TSpeciesItem::FXct, &TSpeciesItem::FScMargin, &TSpeciesItem::FScDistance,
                  &TSpeciesItem::FScPattern, &TSpeciesItem::FMedulla, &TSpeciesItem::FHairtip,
                  &TSpeciesItem::FProfile})
                s.*state = pick(0, 5);
            for (int32_t TSpeciesItem::*set :
                 {&TSpeciesItem::FFuzXct, &TSpeciesItem::FFuzScMargin,
                  &TSpeciesItem::FFuzScDistance, &TSpeciesItem::FFuzScPattern,
                  &TSpeciesItem::FFuzMedulla, &TSpeciesItem::FFuzHairtip,
                  &TSpeciesItem::FFuzProfile, &TSpeciesItem::FLocState, &TSpeciesItem::FLocRegion})
                s.*set = bits();
            // Diameters drawn from -5 include zero and negative values.
            s.FDiameter = pick(-5, 120);
            s.FLength = pick(0, 40);
        });
    for (int round = 0; round < 300; ++round) {
        FIni.SetDefaults();
        // Each criterion is set with one chance in four, to a value from -2 to 38, so negative
        // values and values beyond 32 states are tried too.
        for (int TIniFiler::*criterion :
             {&TIniFiler::FXct, &TIniFiler::FScMargin, &TIniFiler::FScDistance,
              &TIniFiler::FScPattern, &TIniFiler::FMedulla, &TIniFiler::FHairtip,
              &TIniFiler::FProfile})
            FIni.*criterion = pick(0, 3) == 0 ? pick(0, 40) - 2 : 0;
        // Half the rounds leave the diameter unset; the others include zero and negative criteria.
        FIni.FDiameter = pick(0, 1) * pick(-3, 100);
        FIni.FLength = pick(0, 2) == 0 ? pick(0, 30) : 0;
        FIni.FLocStateMap = pick(0, 1) == 1;
        // Multiplying by 0 or 1 leaves each location criterion unset in about half the rounds.
        FIni.SetLocState(TLocation(pick(0, 1) * pick(lsNone, lsXTas)));
        FIni.SetLocRegion(TLocation(pick(0, 1) * pick(lsNone, lsXTas)));
        // Both ranges include -1, below the settings the other tests use, and FMismatches goes up
        // to 3.
        FIni.FExactMatch = pick(-1, 2);
        FIni.FMismatches = pick(-1, 3);
        FLists.FillHiddenList();

        std::vector<int32_t> hidden;
        for (const auto& item : FLists.FSelectList->Items()) {
            // FailedCriteriaFor gives one bit per failed criterion, so its popcount is the count
            // FillHiddenList must store in FFailed.
            const int failed = std::popcount(item->FailedCriteriaFor(FIni.FExactMatch));
            ASSERT_EQ(item->FFailed, failed) << "round " << round << " species " << item->FId;
            // A species is hidden exactly when its failures exceed the tolerance.
            ASSERT_EQ(item->FHidden, failed > FIni.FMismatches) << "round " << round;
            if (item->FHidden)
                hidden.push_back(speciesLevel(item->FId));
        }
        // The hidden list must hold the level ids of the hidden species in list order.
        ASSERT_EQ(hiddenList(), hidden) << "round " << round;
    }
}

// The match reads copies of the items' values: an item changed after a match, when reached
// through the list, is matched on its new values by the next one, and every answer the list
// gives by index or id is the item's own.
TEST_F(Matching, ItemsChangedThroughTheListAreMatchedOnTheirNewValues)
{
    using Reach = std::function<TSpeciesItem&(TSpeciesList&, int)>;
    const struct
    {
        const char* name;
        Reach reach;
    } ways[] = {
        {"by id",
         [](TSpeciesList& l, int index) -> TSpeciesItem& { return *l.Find(l.GetId(index)); }},
        {"by index", [](TSpeciesList& l, int index) -> TSpeciesItem& { return *l.Item(index); }},
    };
    // The fields that the criteria below test, changed at random between rounds.
    const std::vector<int32_t TSpeciesItem::*> values{
        &TSpeciesItem::FXct,        &TSpeciesItem::FFuzXct,  &TSpeciesItem::FMedulla,
        &TSpeciesItem::FFuzMedulla, &TSpeciesItem::FProfile, &TSpeciesItem::FFuzProfile,
        &TSpeciesItem::FDiameter,   &TSpeciesItem::FLength,  &TSpeciesItem::FLocState,
        &TSpeciesItem::FLocRegion};
    std::mt19937 random(11);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        FLists.ClearLists();
        // Ids are multiples of 3, so no id equals its index and a lookup that confused the two
        // would fail.
        for (int id = 1; id <= 60; ++id)
            addItem(id * 3);
        FIni.SetDefaults();
        FIni.FXct = 2;
        FIni.FMedulla = 1;
        FIni.FProfile = 3;
        FIni.FDiameter = 40;
        FIni.FLength = 10;
        FIni.FLocStateMap = true;
        FIni.SetLocState(lsWA);
        // Only FExactMatch and FMismatches change from round to round; the other criteria stay
        // fixed.
        TSpeciesList& list = *FLists.FSelectList;
        for (int round = 0; round < 200; ++round) {
            FIni.FExactMatch = pick(0, 1);
            FIni.FMismatches = pick(0, 2);
            FLists.FillHiddenList();
            for (int i = 0; i < list.Count(); ++i) {
                // Reads through the const overload of Item, while the changes below go through the
                // mutable ways of reaching an item.
                const TSpeciesItem& item = *std::as_const(list).Item(i);
                const int failed = std::popcount(item.FailedCriteriaFor(FIni.FExactMatch));
                ASSERT_EQ(item.FFailed, failed) << "round " << round << " species " << item.FId;
                ASSERT_EQ(item.FHidden, failed > FIni.FMismatches) << "round " << round;
                // The list's answers by index and by id must be those of the item itself after the
                // latest pass.
                ASSERT_EQ(list.GetFailedIndex(i), item.FFailed) << "round " << round;
                ASSERT_EQ(list.GetHiddenIndex(i), item.FHidden) << "round " << round;
                ASSERT_EQ(list.GetHiddenId(item.FId), item.FHidden) << "round " << round;
            }
            // One to four random fields change after each check, so the next FillHiddenList has to
            // read the new values.
            for (int change = pick(1, 4); change > 0; --change) {
                TSpeciesItem& item = way.reach(list, pick(0, list.Count() - 1));
                item.*values[size_t(pick(0, int(values.size()) - 1))] = pick(0, 80);
            }
        }
    }
}

// A caller that remembers where a species was asks by id and that place: the place is used
// while the species is still there, and the id otherwise, also after the list is read again in
// another order.
TEST_F(Matching, HiddenFlagByIdFollowsTheSpeciesWhereverItIs)
{
    const std::vector<int32_t> ids{4, 9, 2, 7};
    // Rebuilds the list in the given order with only the species shown holding state 1, so under
    // exact matching on FXct 1 every other species is hidden.
    const auto fill = [this](const std::vector<int32_t>& order, int32_t shown) {
        FLists.ClearLists();
        for (int32_t id : order)
            addItem(id, [id, shown](TSpeciesItem& s) { s.FXct = id == shown ? 1 : 2; });
        FIni.FXct = 1;
        FIni.FExactMatch = 1;
        FLists.FillHiddenList();
    };
    fill(ids, 9);
    const std::vector<int32_t> reversed(ids.rbegin(), ids.rend());
    // The list is read again reversed with species 2 shown, so places remembered from the first
    // order now point at other species.
    fill(reversed, 2);
    const TSpeciesList& list = *FLists.FSelectList;
    for (int32_t id : ids) {
        // Hints before the start, at every place and past the end must all give the same index as
        // a lookup without a hint.
        for (int hint : {-1, 0, 1, 2, 3, 4, 1000}) {
            SCOPED_TRACE(testing::Message() << "id " << id << " place " << hint);
            EXPECT_EQ(list.IndexOf(id, hint), list.IndexOf(id));
            EXPECT_EQ(list.GetHiddenId(id, hint), id != 2);
        }
    }
    // An id not in the list has no index and counts as hidden.
    EXPECT_EQ(list.IndexOf(5, 0), -1);
    EXPECT_TRUE(list.GetHiddenId(5, 0));
}

TEST_F(Matching, HiddenListHoldsLevelIdsOfHiddenSpeciesInListOrder)
{
    // 12 and 44 hold state 1, 5 holds it only among its variations and 30 neither.
    for (int32_t id : {30, 12, 5, 44})
        addItem(id, [id](TSpeciesItem& s) {
            s.FXct = id == 12 || id == 44 ? 1 : 2;
            s.FFuzXct = id == 5 ? 1 : 0;
        });
    FIni.FXct = 1;

    FIni.FExactMatch = 0;
    FLists.FillHiddenList();
    // Fuzzy matching hides only 30.
    EXPECT_EQ(hiddenList(), std::vector<int32_t>{speciesLevel(30)});

    FIni.FExactMatch = 1;
    FLists.FillHiddenList();
    // Exact matching hides 30 and 5, in list order rather than by id.
    EXPECT_EQ(hiddenList(), (std::vector<int32_t>{speciesLevel(30), speciesLevel(5)}));
    const TSpeciesList& list = *FLists.FSelectList;
    EXPECT_TRUE(list.GetHiddenIndex(0));
    EXPECT_FALSE(list.GetHiddenIndex(1));
    EXPECT_TRUE(list.GetHiddenId(5));
    EXPECT_FALSE(list.GetHiddenId(44));
    EXPECT_FALSE(FLists.IsVisible(5));
    EXPECT_TRUE(FLists.IsVisible(12));

    // DefaultSearch clears FXct, so the next pass hides nothing.
    FIni.DefaultSearch();
    FLists.FillHiddenList();
    EXPECT_TRUE(hiddenList().empty());
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.GetHiddenIndex(i));
}

TEST_F(Matching, SpeciesListAnswersByIndexAndId)
{
    addItem(12, [](TSpeciesItem& s) {
        s.FLatin = "Vombatus ursinus";
        s.FCommon = "Common wombat";
        s.FSubClass = 2;
        s.FOrder = 70000;
        s.FFamily = 9;
    });
    addItem(3);
    const TSpeciesList& list = *FLists.FSelectList;

    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetId(1), 3);
    // Find returns the item held at index 0; an absent id gives nullptr and counts as hidden.
    EXPECT_EQ(list.Find(12), list.Item(0));
    EXPECT_EQ(list.Find(4), nullptr);
    EXPECT_TRUE(list.GetHiddenId(4));
    // Index 2 is past the two items.
    EXPECT_THROW(list.GetId(2), EVelloraError);

    const struct
    {
        int comName;
        const char* name;
    } names[] = {{1, "Common wombat"}, {0, "Vombatus ursinus"}, {2, "Vombatus ursinus"}};
    // FComName 1 gives the common name; 0 and 2 give the Latin name.
    for (const auto& n : names) {
        FIni.FComName = n.comName;
        EXPECT_EQ(list.GetName(0), n.name);
    }

    // Each level id holds the level, 1 to 4 from subclass to species, in the upper 16 bits; the
    // order 70000 keeps only its lower 16 bits, 70000 - 65536 = 4464.
    EXPECT_EQ(list.GetLevelId(0), 4 * 65536 + 12);
    EXPECT_EQ(list.GetSubClass(0), 1 * 65536 + 2);
    EXPECT_EQ(list.GetOrder(0), 2 * 65536 + 4464);
    EXPECT_EQ(list.GetFamily(0), 3 * 65536 + 9);
}

TEST_F(Matching, KeepsOneItemPerSpecies)
{
    addItem(12, [](TSpeciesItem& s) { s.FLatin = "first"; });
    auto second = newItem(12);
    second->FLatin = "second";
    // A second item with id 12 is refused and the first one, named "first", stays.
    EXPECT_FALSE(FLists.AddItem(std::move(second)));
    EXPECT_EQ(FLists.FSelectList->Count(), 1);
    EXPECT_EQ(FLists.FSelectList->Find(12)->FLatin, "first");

    FIni.FXct = 1;
    FIni.FExactMatch = 1;
    addItem(13);
    FLists.FillHiddenList();
    // ClearLists empties the select and hidden lists and forgets the ids, so 12 can be added
    // again.
    FLists.ClearLists();
    EXPECT_EQ(FLists.FSelectList->Count(), 0);
    EXPECT_EQ(FLists.FHiddenList->Count(), 0);
    EXPECT_EQ(FLists.FSelectList->Find(12), nullptr);
    addItem(12);
    EXPECT_EQ(FLists.FSelectList->Count(), 1);
}

// Ids outside 16 bits are kept apart from the others; each must still be found, refused a
// second time and leave its neighbours unfound, in any order of adding.
TEST_F(Matching, FindsEveryIdItKeeps)
{
    const int32_t lowest = std::numeric_limits<int32_t>::min();
    const int32_t highest = std::numeric_limits<int32_t>::max();
    // Zero, both edges of 16 bits, a negative id and both int32 extremes, mixed with small ids in
    // no order.
    const std::vector<int32_t> ids{40, 0, 65535, 7, 65536, -1, lowest, highest, 1000};
    for (const int32_t id : ids)
        addItem(id);
    const TSpeciesList& list = *FLists.FSelectList;
    ASSERT_EQ(list.Count(), int(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(list.Find(ids[i]), list.Item(int(i)));
        // Every kept id is refused a second time.
        EXPECT_FALSE(FLists.AddItem(newItem(ids[i])));
    }
    // Neighbours of kept ids, on both sides of the 16-bit edge, must not be found.
    for (const int32_t absent : {1, 39, 41, 999, 65534, 65537, 70000, -2})
        EXPECT_EQ(list.Find(absent), nullptr) << absent;
    EXPECT_EQ(list.Count(), int(ids.size()));

    FLists.ClearLists();
    // After ClearLists no id is found, including those kept apart.
    for (const int32_t id : ids)
        EXPECT_EQ(list.Find(id), nullptr) << id;
}

TEST_F(Matching, NodeInSelectLooksAtTheIdPartOnly)
{
    addItem(12);
    // The level part is ignored: family level with id 12 finds species 12.
    EXPECT_TRUE(FLists.NodeInSelect(ltFamily * 65536 + 12));
    EXPECT_TRUE(FLists.NodeInSelect(ltSpecies * 65536 + 12));
    EXPECT_FALSE(FLists.NodeInSelect(ltSpecies * 65536 + 13));
    try {
        // With no species 0 listed, level id 0 raises, and the message names the method and, after
        // a CR LF, the id.
        FLists.NodeInSelect(0);
        ADD_FAILURE() << "no error for level id 0";
    } catch (const EVelloraError& e) {
        EXPECT_EQ(e.message(), "TSpeciesLists.NodeInSelect: species does not exist\r\nid = 0");
    }
}

TEST(Settings, LocationCriteriaKeepTheirCodedBit)
{
    TIniFiler ini;
    ini.initialise(nullptr);
    // The coded value of WA is 16; DefaultSearch below resets the criteria but keeps
    // FLocStateCoded, and only SetLocState(lsNone) clears it.
    ini.SetLocState(lsWA);
    ini.SetLocRegion(lsXTas);
    EXPECT_EQ(ini.FLocStateCoded, 16);
    EXPECT_EQ(ini.FLocRegionCoded, 268435456);
    ini.FXct = 4;
    ini.FLength = 3;
    ini.DefaultSearch();
    EXPECT_EQ(ini.FXct, 0);
    EXPECT_EQ(ini.FLength, 0);
    EXPECT_EQ(ini.FLocState, lsNone);
    EXPECT_EQ(ini.FLocRegion, lsNone);
    EXPECT_EQ(ini.FLocStateCoded, 16);
    ini.SetLocState(lsNone);
    EXPECT_EQ(ini.FLocStateCoded, 0);
}
