#pragma once

#include <QString>

// The one modal error box: error icon and OK. Help is a help context (0 = none); with one the
// box also offers Help (and F1), which opens the help window there and leaves the box open.
void ErrorDlg(const QString& Msg, int Help = 0);
