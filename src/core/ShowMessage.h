#pragma once

#include <QString>

// The one modal information box: information icon and OK, which Enter and Escape both press.
void ShowMessage(const QString& Msg);
