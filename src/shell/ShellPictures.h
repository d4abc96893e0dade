#pragma once

#include <QPixmap>

// The splash and introduction pictures, rendered from the program's resources.
namespace ShellPictures {
QPixmap Splash();
QPixmap Intro();
} // namespace ShellPictures
