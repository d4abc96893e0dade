#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <memory>
#include <vector>

class QWidget;
class THwScrollBox;
class TImagePanelList;
class TIniFiler;
class TSearchDefnServer;

// The picture lists of several features stacked in one scrolling area, the first on top.
class TImagePanelLists
{
public:
    TImagePanelLists();
    ~TImagePanelLists();
    TImagePanelLists(const TImagePanelLists&) = delete;
    TImagePanelLists& operator=(const TImagePanelLists&) = delete;

    void initialise(QWidget* form, TIniFiler* iniFiler, THwScrollBox* scroll,
                    TSearchDefnServer* searchDefnServer);
    void AddImageList(TDiagFeature feature);
    void AddImageLists(const QList<TDiagFeature>& features);
    void ResetImages();
    void ResetSearch();
    void Layout();
    void Hide(bool hideit);
    // Brings the pictures of the feature into view; false when no list here shows it.
    bool ShowFeature(TDiagFeature feature);

    int Count() const { return int(FLists.size()); }
    TImagePanelList* List(int index) const { return FLists.at(size_t(index)).get(); }

private:
    std::vector<std::unique_ptr<TImagePanelList>> FLists;
    TIniFiler* FIniFiler = nullptr;
    THwScrollBox* FScroll = nullptr;
    QWidget* FForm = nullptr;
    TSearchDefnServer* FSearchDefnServer = nullptr;
};
