#pragma once

#include <QString>

// The one modal error box: error icon, a single OK button; Help is a help topic (0 = none).
void ErrorDlg(const QString& Msg, int Help = 0);
