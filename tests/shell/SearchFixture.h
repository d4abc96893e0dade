#pragma once

#include "MainWindowFixture.h"

#include <QList>
#include <QPoint>

class QToolButton;
class TImagePanelList;
class TImageMapForm;
class TSearchForm;
class TSpinEdit;

// The main window in Search mode, with the ways a user reaches the controls of the Search pages.
class SearchFixture : public MainWindowFixture
{
protected:
    TSearchForm* Search() const;
    // Makes a page current by clicking its tab.
    void ShowPage(int page);
    // The picture list of a feature, found on whichever page holds it.
    TImagePanelList* List(TDiagFeature feature) const;
    // Shows the feature's page and clicks the state's picture.
    void ClickState(TDiagFeature feature, int state);
    // The entry of a measured feature (dfDiameter or dfLength).
    TSpinEdit* Entry(TDiagFeature feature) const;
    // Shows the profile page and types the value over the entry's text.
    void TypeMeasure(TDiagFeature feature, int value);
    TImageMapForm* Map() const;
    // The points of the map shown whose colour names the place (every second pixel).
    QList<QPoint> PointsOf(TLocation place) const;
    QToolButton* Button(const char* name) const;
    // Clicks a toolbar button as the user does.
    void Click(const char* name);
    // Clicks the button twice: each click presses or raises it, and its hint then names what
    // the next click does.
    void ExpectHintFollowsClicks(const char* name, const char* raised, const char* pressed);
    // The ids of the species the tree shows, ascending.
    QList<int> ShownIds() const;
    // Lets every posted update run.
    static void Settle();
};
