#pragma once

#include <QString>

// The private folder the test main made for this test run (removed when the run ends).
QString testHome();

// True when the test program runs a widget application (links the widgets test main).
bool testWantsWidgets();
