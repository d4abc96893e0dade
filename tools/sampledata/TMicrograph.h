#pragma once

#include "TSampleRandom.h"

#include <QImage>

// Turns a clean rendering into something that looks photographed through a microscope: a
// little out of focus, darker towards the edges of the field, and grainy.
class TMicrograph
{
public:
    static void Develop(QImage& image, TSampleRandom& random);

private:
    static void BoxBlur(QImage& image);
};
