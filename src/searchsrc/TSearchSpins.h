/*
 * Declares the holder of one panel's measurement entries. initialise gives it the server and
 * panel, AddSpins makes the entries, and the other calls apply to each entry in order. The entries
 * are owned here.
 */
#pragma once

#include "core/Vocabulary.h"

#include <QList>
#include <memory>
#include <vector>

class QWidget;
class TSearchDefnServer;
class TSearchSpin;

// The measured features of one panel, stacked from the top.
class TSearchSpins
{
public:
    TSearchSpins();
    ~TSearchSpins();

    void initialise(TSearchDefnServer* searchDefnServer, QWidget* basePanel);
    void AddSpins(const QList<TDiagFeature>& features);
    void ResetSearch();
    void ShowCriteria();

    int Count() const { return int(FItems.size()); }
    // Returns a pointer the holder keeps owning; vector::at throws std::out_of_range for an index
    // outside 0..Count()-1.
    TSearchSpin* Items(int index) const { return FItems.at(size_t(index)).get(); }
    int Width() const { return FWidth; }

private:
    // Entries in the order AddSpins received their features.
    std::vector<std::unique_ptr<TSearchSpin>> FItems;
    QWidget* FBasePanel = nullptr;
    TSearchDefnServer* FSearchDefnServer = nullptr;
    // The widest entry's width after AddSpins; 150 before it.
    int FWidth = 150;
    int FHeight = 0;
};
