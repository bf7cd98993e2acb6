#pragma once
// The word wrap of the text boxes, apart from fonts and drawing: a text and a way to measure a
// candidate line in, the lines out.

#include <functional>
#include <string>
#include <vector>

// Breaks text into lines narrower than maxWidth at spaces (the space where a line breaks is
// dropped); '^' forces a break and is dropped too. A word as wide as maxWidth or wider stands
// alone on its line, uncut. width measures a candidate line in pixels.
std::vector<std::string> WordWrap(const std::string& text, unsigned maxWidth,
                                  const std::function<float(const std::string&)>& width);

// How many lines of lineHeight pixels, stacked from top, lie wholly above bottom: the lines a
// text box keeps in an area that ends there. All of them when lineHeight is not positive.
size_t LinesAbove(size_t lines, int lineHeight, float top, float bottom);
