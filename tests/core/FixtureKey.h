/*
 * Test fixture that loads the four species of FixtureKeyRows.h into a TSpeciesLists and then fills
 * the hidden list. Each species takes its row's values plus the shared medulla and profile.
 * Species(id) finds an item through the select list, and Visible() returns, in list order, the ids
 * that list does not mark hidden.
 */
#pragma once

#include "FixtureKeyRows.h"
#include "core/TDefn.h"
#include "core/TSpeciesLists.h"
#include "settings/TIniFiler.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The hand-checked key of FixtureKeyRows.h as species items.
class FixtureKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Order matters: the definitions take the ini, and the lists take both.
        FIni.initialise(nullptr);
        FDefn.initialise(&FIni);
        FLists.Initialise(&FIni, &FDefn);
        int id = 0;
        for (const FixtureKeyRow& r : cFixtureKeyRows) {
            auto item = std::make_unique<TSpeciesItem>();
            item->initialise(&FIni, &FDefn);
            // Ids 1 to 4 follow row order, so they name species A to D.
            item->FId = ++id;
            item->FXct = r.xct;
            item->FMedulla = cFixtureKeyMedulla;
            item->FHairtip = r.hairtip;
            item->FProfile = cFixtureKeyProfile;
            item->FDiameter = r.diameter;
            item->FLocState = r.location;
            FLists.AddItem(std::move(item));
        }
        FLists.FillHiddenList();
    }

    // Dereferences the lookup, so id must be one of 1 to 4.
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
