#pragma once
// The generator's own 5 × 7 pixel font for picture labels: capitals, digits and a little
// punctuation (small letters are drawn as capitals). Drawn pixel by pixel, so every machine
// makes the same bytes.

#include "Image.h"

#include <string>

class BitmapFont {
public:
    static constexpr int glyphHeight = 7;

    static bool canDraw(char c);
    // Width in font pixels at scale 1: 6 per character less the last gap.
    static int textWidth(const std::string& text);
    // Draws text with its top-left corner at (x, y), each font pixel a scale × scale block;
    // pixels outside the image are dropped.
    static void draw(Image& image, int x, int y, int scale, const std::string& text, Rgba colour);
};
