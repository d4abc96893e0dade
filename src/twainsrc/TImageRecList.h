#pragma once

#include "TImageRec.h"
#include "core/Vocabulary.h"

namespace TwainImageLists {

// Where the store puts the images of its current view: the thumbnail strip of a dialog.
class TImageRecList
{
public:
    virtual ~TImageRecList() = default;
    virtual void clearList() = 0;
    // The new number of images.
    virtual int AddImage(const TImageRec& rec, TDiagFeature df) = 0;
    virtual void Layout() = 0;
};

} // namespace TwainImageLists
