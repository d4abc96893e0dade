#pragma once

#include "TLookTab.h"
#include "core/Vocabulary.h"

#include <memory>

class THwScrollBox;
class TLookFormLink;
class TLookImageList;

// A page of the species' photographs of one feature without recorded images beside them (the
// hair profile). The photographs are placed anew on every layout request.
class TLookImageTab : public TLookTab
{
public:
    TLookImageTab();
    ~TLookImageTab() override;

    void CreateImageList(TLookFormLink* form, THwScrollBox* scroll, TDiagFeature feature);

    bool SelectChanged() override;
    void Layout() override;
    void Hide(bool hideit) override;

    TLookImageList* ImageList() const { return FImageList.get(); }

private:
    std::unique_ptr<TLookImageList> FImageList;
};
