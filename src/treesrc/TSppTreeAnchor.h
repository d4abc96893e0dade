#pragma once

class TSppTreeView;

// Where the user is looking in the species tree, held by node rather than by scroll position:
// rows that come or go above it then leave the same node on the same line of the view.
class TSppTreeAnchor
{
public:
    // The selected node when it is in view, otherwise the node on the top line.
    explicit TSppTreeAnchor(const TSppTreeView& view);

    // Scrolls the node, or its nearest shown ancestor when it is hidden now, back to its line.
    void Restore(TSppTreeView& view) const;

private:
    int FNode = -1;
    // The node's distance from the top of the view, in pixels.
    int FTop = 0;
};
