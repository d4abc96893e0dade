#pragma once

#include "TSampleRandom.h"

#include <QImage>

// Turns a clean rendering into a bright-field micrograph: sharp only near the plane of focus,
// lit unevenly by the lamp, and grainy like a camera sensor. Everything comes from `random`,
// so a fixed seed gives the same bytes on every run.
class TMicrograph
{
public:
    static void Develop(QImage& image, TSampleRandom& random);

private:
    static QImage BoxBlur(const QImage& image, int radius);
    static void Defocus(QImage& image, TSampleRandom& random);
    static void Expose(QImage& image, TSampleRandom& random);
};
