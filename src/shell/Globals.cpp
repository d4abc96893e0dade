/*
 * Defines the shell's shared values: hint state starts null or empty, and the colours start as
 * fixed RGB values.
 */
#include "Globals.h"

bool gChangingMode = false;
THintForm* gHintForm = nullptr;
QString gHintCaption;
QString gHintString;
QAction* gHintMu = nullptr;
QMenu* gHintMenu = nullptr;
QColor gBgColor(223, 223, 197);
QColor gFontColor(0, 64, 0);
QColor gMapColor(204, 255, 255);
