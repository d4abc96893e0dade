#pragma once

#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "settings/TIniFiler.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A key of four species small enough to work every answer out by hand:
//
//   species  cross-section  medulla  hair tip  profile  diameter  distribution
//   A 1      1              2        1         1        50        NSW
//   B 2      1              2        2         1        60        NSW + Vic
//   C 3      2              2        3         1        70        Vic
//   D 4      2              2        4         1        80        WA
//
// The cross-section halves the species, each hair tip names one, the medulla and the profile
// separate none, and the scale features and length are not recorded.
class FixtureKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FIni.initialise(nullptr);
        FDefn.initialise(&FIni);
        FLists.Initialise(&FIni, &FDefn);
        struct Row
        {
            int xct, hairtip, diameter, location;
        };
        const Row rows[] = {{1, 1, 50, 2}, {1, 2, 60, 2 | 4}, {2, 3, 70, 4}, {2, 4, 80, 16}};
        int id = 0;
        for (const Row& r : rows) {
            auto item = std::make_unique<TSpeciesItem>();
            item->initialise(&FIni, &FDefn);
            item->FId = ++id;
            item->FXct = r.xct;
            item->FMedulla = 2;
            item->FHairtip = r.hairtip;
            item->FProfile = 1;
            item->FDiameter = r.diameter;
            item->FLocState = r.location;
            FLists.AddItem(std::move(item));
        }
        FLists.FillHiddenList();
    }

    TSpeciesItem& Species(int id) { return *FLists.FSelectList->Find(id); }

    std::vector<int> Visible() const
    {
        std::vector<int> ids;
        for (int i = 0; i < FLists.FSelectList->Count(); ++i)
            if (!FLists.FSelectList->GetHiddenIndex(i))
                ids.push_back(FLists.FSelectList->GetId(i));
        return ids;
    }

    TIniFiler FIni;
    TDefn FDefn;
    TSpeciesLists FLists;
};
