#pragma once

#include <QColor>
#include <QString>

class QAction;
class QMenu;
class THintForm;

// Process-wide values of the shell; the main window sets them at creation.
extern bool gChangingMode;
extern THintForm* gHintForm;
extern QString gHintCaption;
extern QString gHintString;
extern QAction* gHintMu;
extern QMenu* gHintMenu;
extern QColor gBgColor;
extern QColor gFontColor;
extern QColor gMapColor;
