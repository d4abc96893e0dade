#pragma once

// What the species pictures of Look mode ask of the Look form. TLookForm implements it and
// hands itself to the image lists and the picture pages it builds.
class TLookFormLink
{
public:
    virtual ~TLookFormLink() = default;
    // A click on a photograph has just toggled the settings' SmallImage: the form puts its
    // "small images" button in step and lays the active page out again.
    virtual void SmallImageBnClick() = 0;
};
