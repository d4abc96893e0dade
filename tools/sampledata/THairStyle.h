#pragma once

#include <QColor>
#include <algorithm>

// How a hair is inked: as a line drawing (black on white) or as a bright-field micrograph
// (pigmented keratin in mounting medium, finished by TMicrograph).
struct THairStyle
{
    bool photo = false;
    QColor background;
    QColor cortex;  // the body of the hair
    QColor outline; // the hair's edge and the scale margins
    QColor medulla; // the medulla's cells and air spaces
    QColor septum;  // the walls between medulla cells
    double lineWidth = 1.2;

    static THairStyle Drawing()
    {
        return {false,
                QColor(255, 255, 255),
                QColor(236, 236, 236),
                QColor(0, 0, 0),
                QColor(120, 120, 120),
                QColor(236, 236, 236),
                1.3};
    }
    // A photograph; `shade` (0..1) picks the pigment, from pale straw to dark brown. The
    // cortex is translucent, so the lit field shows through it.
    static THairStyle Photo(double shade)
    {
        const int r = int(222 - 110 * shade);
        const int g = int(186 - 110 * shade);
        const int b = int(128 - 80 * shade);
        return {true,
                QColor(238, 234, 220),
                QColor(r, g, b, 170),
                QColor(r * 5 / 10, g * 5 / 10, b * 5 / 10),
                QColor(r * 3 / 10, g * 3 / 10, b * 3 / 10),
                QColor(std::min(255, r + 20), std::min(255, g + 20), std::min(255, b + 20)),
                1.0};
    }
    // A scale cast: a colourless impression of the surface, the same grey for every hair.
    static THairStyle Cast()
    {
        THairStyle style = Photo(0.1);
        style.cortex = QColor(214, 212, 204);
        style.outline = QColor(92, 90, 84);
        style.background = QColor(232, 231, 226);
        return style;
    }
};
