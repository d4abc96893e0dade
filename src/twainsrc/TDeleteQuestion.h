#pragma once

#include <QString>

class QWidget;

// Recorded images are the user's own evidence: every deletion of stored images is asked about
// once, with No as the default answer.
class TDeleteQuestion
{
public:
    // Whether the user answered Yes to the question text.
    static bool Ask(QWidget* parent, const QString& text);
};
