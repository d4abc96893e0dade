#include "RefEditorFixture.h"

#include "HelpTopics.h"
#include "Mnemonics.h"
#include "TabOrder.h"
#include "TestFiles.h"
#include "WhenShown.h"
#include "core/HelpContexts.h"
#include "core/TIntList.h"
#include "data/TDefnServer.h"
#include "data/TGroupFiles.h"
#include "data/TSearchDefnServer.h"
#include "looksrc/TLookForm.h"
#include "looksrc/TLookImage.h"
#include "looksrc/TLookImageList.h"
#include "looksrc/TLookImageTab.h"
#include "looksrc/TLookMapImage.h"
#include "looksrc/TLookTabList.h"
#include "looksrc/TLookTwainTab.h"
#include "looksrc/TMapImageTab.h"
#include "refdata/TSpeciesReader.h"
#include "refeditor/THairPage.h"
#include "refeditor/TNamesPage.h"
#include "refeditor/TPictureList.h"
#include "refeditor/TPicturesPage.h"
#include "refeditor/TSpeciesEditForm.h"
#include "refeditor/TStateChooser.h"
#include "refeditor/TTaxonChooser.h"
#include "refeditor/TWherePage.h"
#include "searchsrc/TDrawPanel.h"
#include "searchsrc/TImageMapForm.h"
#include "searchsrc/TImagePanel.h"
#include "settings/TIniFiler.h"
#include "twainsrc/TLookTwainTabForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <array>

namespace {

class SpeciesEditorRoad : public RefEditorFixture
{
protected:
    int SpeciesId(int32_t levelId) const { return TPackedInt::fromInt(levelId).low; }

    // In Search under exact matching: whether the species is shown once the feature's
    // criterion is the state.
    bool FoundBy(int id, TDiagFeature feature, int state)
    {
        ClickState(feature, state);
        return ShownIds().contains(id);
    }

    void SearchExactly()
    {
        Click("SearchBn");
        if (FForm->FIniFiler->FExactMatch == 0)
            Click("ExactMatchBn");
        Click("ResetSearchBn");
    }

    TDescription Sample() const
    {
        return {"Vellorus testii",         "Test hair rat",
                {3, 2, 1, 1, 1, 1, 1},     60,
                {lsNSW, lsVic, lsSECoast}, FData.filePath("section.jpg"),
                "Section at mid-shaft",    "Found by the creek."};
    }
};

// The road of a new species: described on every page from nothing, it is found in Search by
// its hair and shown in Look with its picture, map and notes.
TEST_F(SpeciesEditorRoad, ASpeciesMadeFromNothingIsFoundByItsHairAndShownInLook)
{
    OpenOnCopy(mdSearch);
    writeFile(FData.filePath("section.jpg"), jpegBytes(QSize(80, 60), QColor(200, 40, 40)));
    const TDescription species = Sample();
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        EXPECT_EQ(form->windowTitle(), "New species");
        Describe(form, species);
        EXPECT_EQ(ClickOk(form), QString());
        EXPECT_FALSE(form->isVisible());
    });
    // Saved, the species is selected, which in Search brings Look.
    const int32_t levelId = FForm->FIniFiler->FSelectLevelId;
    ASSERT_EQ(TPackedInt::fromInt(levelId).high, ltSpecies);
    const int id = SpeciesId(levelId);
    EXPECT_EQ(Rows("Hierarchy", "species", id), 1);
    ASSERT_TRUE(RunLoop(5000, [&] { return Look()->CurrentId() == levelId; }));

    ShowLookPage(TLookForm::cXctTab);
    TLookImageList* pictures = nullptr;
    if (auto* twain = dynamic_cast<TLookTwainTab*>(Look()->TabList()->Tab(TLookForm::cXctTab)))
        pictures = twain->TwainTab()->ImageList();
    else if (auto* image = dynamic_cast<TLookImageTab*>(Look()->TabList()->Tab(TLookForm::cXctTab)))
        pictures = image->ImageList();
    ASSERT_NE(pictures, nullptr);
    ASSERT_GE(pictures->Count(), 1);
    EXPECT_TRUE(pictures->Item(0)->isVisible());
    EXPECT_EQ(pictures->Item(0)->Memo()->toPlainText(), species.Caption);
    ShowLookPage(TLookForm::cLocTab);
    auto* map = dynamic_cast<TMapImageTab*>(Look()->TabList()->Tab(TLookForm::cLocTab));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->MapImage()->HasImage());
    ShowLookPage(TLookForm::cNotesTab);
    EXPECT_TRUE(Look()->NotesEdit->toPlainText().contains(species.Notes));

    SearchExactly();
    EXPECT_TRUE(FoundBy(id, dfXct, species.States[0]));
    EXPECT_TRUE(FoundBy(id, dfMedulla, species.States[1]));
    EXPECT_FALSE(FoundBy(id, dfXct, species.States[0] + 1));
}

// A new usual state for the cross-section moves the species from the old state's matches to
// the new one's, and the open Look page stays on it.
TEST_F(SpeciesEditorRoad, AnEditChangesWhatSearchFinds)
{
    OpenOnCopy(mdLook);
    const int32_t levelId = NthOf(ltSpecies, 0);
    Select(levelId);
    const int id = SpeciesId(levelId);
    int before = 0;
    int after = 0;
    RunEditor("EditSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* hair = qobject_cast<THairPage*>(form->Page("HairPage"));
        before = hair->Chooser(dfXct)->Usual().value_or(0);
        after = before == 5 ? 6 : 5;
        ChooseState(form, dfXct, after);
        EXPECT_EQ(hair->Chooser(dfXct)->Usual(), after);
        EXPECT_EQ(ClickOk(form), QString());
    });
    ASSERT_NE(before, 0) << "the first species records a cross-section";
    EXPECT_EQ(TSpeciesReader(*FForm->FDefnServer).Load(id).Usual[dfXct], after);
    EXPECT_TRUE(RunLoop(5000, [&] { return Look()->CurrentId() == levelId; }));

    SearchExactly();
    EXPECT_TRUE(FoundBy(id, dfXct, after));
    EXPECT_FALSE(FoundBy(id, dfXct, before));
}

// Delete asks once; then the species is gone from the tables, the tree, its groups and Look.
TEST_F(SpeciesEditorRoad, DeleteRemovesTheSpeciesEverywhere)
{
    OpenOnCopy(mdLook);
    const int32_t levelId = NthOf(ltSpecies, 1);
    const int id = SpeciesId(levelId);
    const int32_t other = NthOf(ltSpecies, 2);
    const QString group = TGroupFiles::PathOf(*FForm->FIniFiler, "Mine");
    writeFile(group, QString("%1\n%2\n").arg(id).arg(SpeciesId(other)).toUtf8());
    Select(levelId);
    const QString latin = TSpeciesReader(*FForm->FDefnServer).Load(id).Latin;
    ASSERT_TRUE(FForm->windowTitle().contains(latin));
    for (const bool yes : {false, true}) {
        int asked = 0;
        QString question;
        whenShown<QMessageBox>([&asked, &question, yes](QMessageBox* box) {
            ++asked;
            question = box->text();
            box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        FForm->action("DeleteSpeciesMu")->trigger();
        Settle();
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(question.contains(latin)) << question.toStdString();
        EXPECT_FALSE(question.contains("Vellora")) << question.toStdString();
        EXPECT_EQ(Rows("Hierarchy", "species", id), yes ? 0 : 1);
    }
    EXPECT_FALSE(FForm->windowTitle().contains(latin)) << FForm->windowTitle().toStdString();
    EXPECT_FALSE(ShownIds().contains(id));
    EXPECT_TRUE(ShownIds().contains(SpeciesId(other)));
    for (const char* table : {"Notes", "xctImage", "LocationImage"})
        EXPECT_EQ(Rows("HairData", table, levelId), 0) << table;
    TIntList mine;
    mine.ReadFromFile(group);
    EXPECT_LT(mine.InList(id), 0);
    EXPECT_GE(mine.InList(SpeciesId(other)), 0);
    EXPECT_LT(FForm->FIniFiler->FSpecIds.InList(id), 0);
    EXPECT_NE(Look()->CurrentId(), levelId);
}

// Each bad entry is explained; the editor stays open on the page and the field at fault, and
// nothing is saved.
TEST_F(SpeciesEditorRoad, BadInputKeepsTheEditorOpenOnTheFieldAtFault)
{
    OpenOnCopy(mdLook);
    const QString taken =
        TSpeciesReader(*FForm->FDefnServer).Load(SpeciesId(NthOf(ltSpecies, 0))).Latin;
    writeFile(FData.filePath("section.jpg"), jpegBytes(QSize(80, 60), QColor(200, 40, 40)));
    struct Case
    {
        const char* what;
        std::function<void(TDescription&)> spoil;
        const char* page;
        std::function<bool(TSpeciesEditForm*, QWidget*)> atFault;
    };
    const auto isField = [](const char* name) {
        return [name](TSpeciesEditForm*, QWidget* focus) { return focus->objectName() == name; };
    };
    const auto onPicturesOf = [](TDiagFeature df) {
        return [df](TSpeciesEditForm* form, QWidget* focus) {
            auto* hair = qobject_cast<THairPage*>(form->Page("HairPage"));
            return qobject_cast<TImagePanel*>(focus) && hair->Chooser(df)->isAncestorOf(focus);
        };
    };
    const Case cases[] = {
        {"no Latin name", [](TDescription& d) { d.Latin.clear(); }, "NamesPage",
         isField("LatinEd")},
        {"one word", [](TDescription& d) { d.Latin = "Vellorus"; }, "NamesPage",
         isField("LatinEd")},
        {"taken name", [&](TDescription& d) { d.Latin = taken; }, "NamesPage", isField("LatinEd")},
        {"no common name", [](TDescription& d) { d.Common.clear(); }, "NamesPage",
         isField("CommonEd")},
        {"no scale pattern",
         [](TDescription& d) {
             d.States = {3, 2};
         },
         "HairPage", onPicturesOf(dfScPattern)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDescription species = Sample();
        c.spoil(species);
        RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
            Describe(form, species);
            EXPECT_FALSE(ClickOk(form).isEmpty());
            EXPECT_TRUE(form->isVisible());
            EXPECT_EQ(form->PageControl->currentWidget()->objectName(), c.page);
            QWidget* focus = form->focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_TRUE(c.atFault(form, focus)) << focus->objectName().toStdString();
            CancelAndDiscard(form);
        });
    }
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, 0);

    // A file that is not a picture is refused as it is added.
    const QString text = FData.filePath("notes.jpg");
    writeFile(text, "not a picture");
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* page = qobject_cast<TPicturesPage*>(form->Page("PicturesPage"));
        form->PageControl->setCurrentWidget(page);
        QString message;
        whenShown<QMessageBox>([&message](QMessageBox* box) {
            message = box->text();
            box->accept();
        });
        EXPECT_FALSE(page->List(dfMedulla)->AddFile(text));
        EXPECT_TRUE(message.contains("notes.jpg")) << message.toStdString();
        EXPECT_TRUE(page->List(dfMedulla)->Pictures().isEmpty());
        // A page takes no more pictures than the tables hold.
        TPictureList* profile = page->List(dfProfile);
        for (int i = 0; i < TSpeciesRecord::cMaxPictures; ++i) {
            EXPECT_TRUE(profile->AddFileBn->isEnabled()) << i;
            EXPECT_TRUE(profile->AddFile(FData.filePath("section.jpg")));
        }
        EXPECT_FALSE(profile->AddFileBn->isEnabled());
        EXPECT_FALSE(profile->AddRecordedBn->isEnabled());
        EXPECT_FALSE(profile->AddFile(FData.filePath("section.jpg")));
        EXPECT_EQ(profile->Pictures().size(), TSpeciesRecord::cMaxPictures);
        CancelAndDiscard(form);
    });
}

// The order list holds the orders of the chosen sub-class, the family list the families of the
// chosen order; a parent changed lets go of a child that lies elsewhere, and a new order goes
// under the chosen sub-class, where the next species finds it.
TEST_F(SpeciesEditorRoad, TheNamesPageOffersOnlyTheChildrenOfTheChosenParent)
{
    OpenOnCopy(mdLook);
    const TSpeciesReader reader(*FForm->FDefnServer);
    const TTaxonPlaces places = reader.Places(0);
    const auto listed = [](TTaxonChooser* chooser) {
        QStringList texts;
        for (int i = 0; i < chooser->Box()->count(); ++i)
            texts << chooser->Box()->itemText(i).section(" (", 0, 0);
        return texts;
    };
    const auto idOf = [&](TLevelType level, const QString& latin) {
        for (const TTaxon& taxon : reader.Taxa(level))
            if (taxon.Latin == latin)
                return taxon.Id;
        return 0;
    };
    int newOrder = 0;
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
        QStringList everyOrder;
        for (int s = 0; s < names->SubClass->Box()->count(); ++s) {
            names->SubClass->Box()->setCurrentIndex(s);
            const int subClass = names->SubClass->Taxon().Id;
            const QStringList orders = listed(names->Order);
            EXPECT_FALSE(orders.isEmpty()) << s;
            everyOrder << orders;
            for (const QString& order : orders) {
                SCOPED_TRACE(order.toStdString());
                EXPECT_EQ(places.ParentOf(ltOrder, idOf(ltOrder, order)), subClass);
                names->Order->Box()->setCurrentIndex(int(orders.indexOf(order)));
                const int orderId = names->Order->Taxon().Id;
                for (const QString& family : listed(names->Family))
                    EXPECT_EQ(places.ParentOf(ltFamily, idOf(ltFamily, family)), orderId)
                        << family.toStdString();
            }
        }
        EXPECT_EQ(everyOrder.size(), reader.Taxa(ltOrder).size());

        // Monotremata, then another sub-class: the order goes, the family list follows.
        names->SubClass->Box()->setCurrentIndex(0);
        names->Order->Box()->setCurrentIndex(0);
        const QString monotremes = names->Order->Taxon().Latin;
        ASSERT_FALSE(listed(names->Family).isEmpty());
        names->SubClass->Box()->setCurrentIndex(names->SubClass->Box()->count() - 1);
        EXPECT_FALSE(listed(names->Order).contains(monotremes));
        EXPECT_EQ(names->Order->Box()->currentText(), QString());
        EXPECT_EQ(names->Family->Box()->count(), reader.Taxa(ltFamily).size())
            << "no order chosen, every family";

        // A new order under the last sub-class: no listed family lies in it.
        names->Order->Box()->setEditText("Testiformes");
        EXPECT_EQ(listed(names->Family), QStringList());
        QTest::keyClicks(names->LatinEd, "Vellorus testii");
        QTest::keyClicks(names->CommonEd, "Test hair rat");
        names->Family->Box()->setEditText("Novidae");
        for (int i = 0; i < THairPage::PictureFeatures().size(); ++i)
            ChooseState(form, THairPage::PictureFeatures().at(i), 1);
        const QString refused = ClickOk(form);
        EXPECT_EQ(refused, QString());
        if (!refused.isEmpty())
            CancelAndDiscard(form);
        newOrder = idOf(ltOrder, "Testiformes");
    });
    ASSERT_GT(newOrder, 0);
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
        names->SubClass->Box()->setCurrentIndex(names->SubClass->Box()->count() - 1);
        EXPECT_TRUE(listed(names->Order).contains("Testiformes"));
        names->SubClass->Box()->setCurrentIndex(0);
        EXPECT_FALSE(listed(names->Order).contains("Testiformes"));
        CancelAndDiscard(form);
    });
}

// Places as the Where page takes them: ticking a region ticks the states it lies in, shown on the
// state list; the whole country is kept by a search for any single place. Exact Search then
// keeps or leaves out each species by state and by region; fuzzy Search keeps them all.
TEST_F(SpeciesEditorRoad, SpeciesGivenByRegionStateOrTheWholeCountryAreFoundByStateAndRegion)
{
    OpenOnCopy(mdSearch);
    const struct
    {
        const char* latin;
        bool whole;
        QList<TLocation> regions;
        QList<TLocation> states;
        // Found in exact Search by WA, NSW, the South west and the North east coast.
        std::array<bool, 4> found;
    } cases[] = {
        {"Regionus solus", false, {lsSWXCoast}, {}, {true, false, true, false}},
        {"Statius solus", false, {}, {lsWA}, {true, false, false, false}},
        {"Ubique omnis", true, {}, {}, {true, true, true, true}},
    };
    const QList<QPair<bool, TLocation>> searches{
        {true, lsWA}, {true, lsNSW}, {false, lsSWXCoast}, {false, lsNECoast}};
    const auto tick = [](TWherePage* where, const QList<TLocation>& places) {
        for (int row = 0; row < where->PlacesLb->count(); ++row) {
            QListWidgetItem* item = where->PlacesLb->item(row);
            if (places.contains(TLocation(item->data(Qt::UserRole).toInt())))
                item->setCheckState(Qt::Checked);
        }
    };
    const auto ticked = [](TWherePage* where) {
        QList<TLocation> places;
        for (int row = 0; row < where->PlacesLb->count(); ++row)
            if (where->PlacesLb->item(row)->checkState() == Qt::Checked)
                places << TLocation(where->PlacesLb->item(row)->data(Qt::UserRole).toInt());
        return places;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latin);
        TDescription species = Sample();
        species.Latin = c.latin;
        species.Common = QString(c.latin) + " beast";
        species.Places.clear();
        species.PictureFile.clear();
        RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
            Describe(form, species);
            auto* where = qobject_cast<TWherePage*>(form->Page("WherePage"));
            form->PageControl->setCurrentWidget(where);
            where->WholeCb->setChecked(c.whole);
            where->RegionsRb->click();
            tick(where, c.regions);
            where->StatesRb->click();
            if (!c.regions.isEmpty()) {
                // The South west lies in Western Australia, reaching South Australia on the map.
                const QList<TLocation> states = ticked(where);
                EXPECT_TRUE(states.contains(lsWA));
                for (TLocation far : {lsNSW, lsVic, lsNT, lsQLD, lsTAS})
                    EXPECT_FALSE(states.contains(far)) << far;
            }
            // With VELLORA_SHOTS set to a folder, the two pages are saved there as pictures.
            if (const QString shots = qEnvironmentVariable("VELLORA_SHOTS"); !shots.isEmpty())
                for (const char* page : {"WherePage", "NamesPage"}) {
                    form->PageControl->setCurrentWidget(form->Page(page));
                    form->grab().save(QStringLiteral("%1/editor-%2-%3.png")
                                          .arg(shots, QLatin1String(page))
                                          .arg(c.regions.size()));
                }
            tick(where, c.states);
            if (c.whole || !c.regions.isEmpty()) {
                EXPECT_EQ(ClickOk(form), QString());
                return;
            }
            // Places on one map only: the user is asked, No goes back to the Where page.
            for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
                QString asked;
                whenShown<QMessageBox>([&asked, answer](QMessageBox* box) {
                    asked = box->text();
                    box->button(answer)->click();
                });
                form->PageControl->setCurrentWidget(form->Page("NamesPage"));
                form->OKBtn->click();
                EXPECT_EQ(asked, QString("No region is ticked on the Where page, so a search by "
                                         "region will not find %1. Save anyway?")
                                     .arg(c.latin));
                EXPECT_EQ(form->isVisible(), answer == QMessageBox::No);
                if (answer == QMessageBox::No) {
                    EXPECT_EQ(form->PageControl->currentWidget(), where);
                }
            }
        });
    }
    Click("SearchBn");
    const TSpeciesReader reader(*FForm->FDefnServer);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.latin);
        int id = 0;
        for (int candidate = 1; reader.Exists(candidate); ++candidate)
            if (reader.Load(candidate).Latin == c.latin)
                id = candidate;
        ASSERT_GT(id, 0);
        for (const bool exact : {true, false}) {
            for (qsizetype s = 0; s < searches.size(); ++s) {
                SCOPED_TRACE(testing::Message() << (exact ? "exact " : "fuzzy ") << s);
                FForm->FIniFiler->FExactMatch = exact ? 1 : 0;
                FForm->FIniFiler->FLocStateMap = searches[s].first;
                FForm->FSearchDefnServer->SetMatchAsInt(dfLocation, searches[s].second);
                Settle();
                EXPECT_EQ(ShownIds().contains(id), !exact || c.found[size_t(s)]);
            }
        }
    }
}

// Every page by keys alone: Tab walks the names, the buttons and the page tabs; the arrow keys
// and Space pick a state and a place; Enter saves from an edit box; Escape cancels; F1 opens
// the editor's help.
TEST_F(SpeciesEditorRoad, EveryPageByKeysAlone)
{
    WriteProgramHelp({cHelpSpeciesEditor});
    OpenOnCopy(mdLook);
    const int32_t levelId = NthOf(ltSpecies, 0);
    Select(levelId);
    const int id = SpeciesId(levelId);
    RunEditor("EditSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
        ASSERT_EQ(form->focusWidget(), names->LatinEd);
        // The state names of the hair are many; Tab and the arrow keys reach them.
        for (const char* name : {"NamesPage", "WherePage", "PicturesPage", "NotesPage"}) {
            form->PageControl->setCurrentWidget(form->Page(name));
            EXPECT_EQ(ButtonsWithoutMnemonic(form), QStringList()) << name;
        }
        form->PageControl->setCurrentIndex(0);
        names->LatinEd->setFocus();
        QTabBar* tabs = form->PageControl->tabBar();
        ExpectTabOrder(form, {names->LatinEd, names->CommonEd, names->SubClass->Box(),
                              names->Order->Box(), names->Family->Box(), form->OKBtn,
                              form->CancelBtn, form->HelpBtn, tabs, names->LatinEd});
        ExpectHelpOnKey(names->LatinEd, Qt::Key_F1, cHelpSpeciesEditor);

        // The hair: the feature list, then the pictures; Right and Space choose the next state.
        QTest::keyClick(names->LatinEd, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(form->HelpBtn, Qt::Key_Tab);
        QTest::keyClick(tabs, Qt::Key_Right);
        auto* hair = qobject_cast<THairPage*>(form->Page("HairPage"));
        EXPECT_EQ(form->PageControl->currentWidget(), hair);
        // The page takes the keyboard with it, or the next Tab brings it there.
        if (form->focusWidget() == tabs)
            QTest::keyClick(tabs, Qt::Key_Tab);
        EXPECT_EQ(form->focusWidget(), hair->FeatureLb);
        QTest::keyClick(hair->FeatureLb, Qt::Key_Down);
        TStateChooser* medulla = hair->Chooser(dfMedulla);
        EXPECT_TRUE(medulla->isVisible());
        QTest::keyClick(hair->FeatureLb, Qt::Key_Tab);
        auto* panel = qobject_cast<TImagePanel*>(form->focusWidget());
        ASSERT_NE(panel, nullptr);
        QTest::keyClick(panel, Qt::Key_Right);
        panel = qobject_cast<TImagePanel*>(form->focusWidget());
        ASSERT_NE(panel, nullptr);
        QTest::keyClick(panel, Qt::Key_Space);
        EXPECT_EQ(medulla->Usual(), panel->Index());

        // Where: Space ticks the place the list stands on.
        form->PageControl->setCurrentWidget(form->Page("WherePage"));
        auto* where = qobject_cast<TWherePage*>(form->Page("WherePage"));
        const int32_t places = where->Coded();
        where->PlacesLb->setFocus();
        where->PlacesLb->setCurrentRow(0);
        QTest::keyClick(where->PlacesLb, Qt::Key_Space);
        EXPECT_NE(where->Coded(), places);
        QTest::keyClick(where->PlacesLb, Qt::Key_Space);
        EXPECT_EQ(where->Coded(), places);
        // On the map the arrow keys name a place and Space ticks it, as a click does.
        where->Map->DrawPanel1->setFocus();
        QTest::keyClick(where->Map->DrawPanel1, Qt::Key_Home);
        QTest::keyClick(where->Map->DrawPanel1, Qt::Key_Right);
        QTest::keyClick(where->Map->DrawPanel1, Qt::Key_Right);
        QTest::keyClick(where->Map->DrawPanel1, Qt::Key_Space);
        EXPECT_NE(where->Coded(), places);
        QTest::keyClick(where->Map->DrawPanel1, Qt::Key_Space);
        EXPECT_EQ(where->Coded(), places);

        // Enter in the common name saves.
        form->PageControl->setCurrentWidget(names);
        names->CommonEd->setFocus();
        names->CommonEd->setText("Keyboard rat");
        QTest::keyClick(names->CommonEd, Qt::Key_Return);
        EXPECT_FALSE(form->isVisible());
    });
    const TSpeciesRecord saved = TSpeciesReader(*FForm->FDefnServer).Load(id);
    EXPECT_EQ(saved.Common, "Keyboard rat");

    // Escape leaves a new species unsaved, once the user agrees.
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
        QTest::keyClicks(names->LatinEd, "Escapus unsavedii");
        whenShown<QMessageBox>(
            [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_D, Qt::AltModifier); });
        QTest::keyClick(names->LatinEd, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_EQ(FForm->FIniFiler->FSelectLevelId, levelId);
}

// Answers every question shown while it lives with its default button, and keeps their texts.
class QuestionWatch
{
public:
    QuestionWatch()
    {
        FPoll.setInterval(10);
        QObject::connect(&FPoll, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isActiveWindow())
                return;
            FTexts << box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        FPoll.start();
    }
    QStringList FTexts;

private:
    QTimer FPoll;
};

// Escape, Cancel or the window's close box ask before what was typed is lost, naming the
// species; the default answer keeps the editor open with the text in it. Nothing typed, nothing
// asked.
TEST_F(SpeciesEditorRoad, LeavingTheEditorAsksBeforeDiscardingWhatWasTyped)
{
    OpenOnCopy(mdLook);
    const int32_t levelId = NthOf(ltSpecies, 0);
    Select(levelId);
    const TSpeciesRecord before = TSpeciesReader(*FForm->FDefnServer).Load(SpeciesId(levelId));
    for (const char* command : {"EditSpeciesMu", "NewSpeciesMu"}) {
        SCOPED_TRACE(command);
        RunEditor(command, [&](TSpeciesEditForm* form) {
            QuestionWatch watch;
            QTest::keyClick(form->Page("NamesPage")->focusWidget(), Qt::Key_Escape);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(watch.FTexts, QStringList());
        });
    }

    const struct
    {
        const char* command;
        std::function<void(TSpeciesEditForm*)> leave;
        QString question;
    } cases[] = {
        {"EditSpeciesMu",
         [](TSpeciesEditForm* form) { QTest::keyClick(form->focusWidget(), Qt::Key_Escape); },
         "Discard the changes to " + before.Latin + "?"},
        {"EditSpeciesMu", [](TSpeciesEditForm* form) { form->CancelBtn->click(); },
         "Discard the changes to " + before.Latin + "?"},
        {"NewSpeciesMu", [](TSpeciesEditForm* form) { form->close(); },
         "Discard the new species Testus changedii?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question.toStdString());
        RunEditor(c.command, [&](TSpeciesEditForm* form) {
            auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
            names->LatinEd->setFocus();
            names->LatinEd->selectAll();
            QTest::keyClicks(names->LatinEd, "Testus changedii");
            {
                QuestionWatch watch;
                c.leave(form);
                EXPECT_EQ(watch.FTexts, QStringList{c.question});
            }
            EXPECT_TRUE(form->isVisible()) << "the default answer keeps editing";
            EXPECT_EQ(names->LatinEd->text(), "Testus changedii");
            CancelAndDiscard(form);
        });
    }
    EXPECT_EQ(TSpeciesReader(*FForm->FDefnServer).Load(SpeciesId(levelId)), before);
}

// The name boxes take no more characters than the tables hold, and say how many that is.
TEST_F(SpeciesEditorRoad, NameBoxesTakeNoMoreThanTheTablesHold)
{
    OpenOnCopy(mdLook);
    RunEditor("NewSpeciesMu", [&](TSpeciesEditForm* form) {
        auto* names = qobject_cast<TNamesPage*>(form->Page("NamesPage"));
        for (QLineEdit* edit : {names->LatinEd, names->CommonEd}) {
            QTest::keyClicks(edit, QString(300, u'a'));
            EXPECT_LT(edit->maxLength(), 300);
            EXPECT_EQ(edit->text().size(), edit->maxLength());
            EXPECT_EQ(edit->toolTip(), QString("At most %1 characters").arg(edit->maxLength()));
        }
        CancelAndDiscard(form);
    });
}

} // namespace
