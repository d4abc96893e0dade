#pragma once

#include <QString>

// Renders our SVG drawings into PNG files for places that show plain bitmaps (the tutorial
// pages), so the pages do not depend on an SVG image plugin being installed.
class TPictureRenderer
{
public:
    // Renders svgFile at its own size times scale into pngFile; throws on failure.
    static void Render(const QString& svgFile, const QString& pngFile, double scale = 1.0);
};
