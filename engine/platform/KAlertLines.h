#pragma once
// The alert's text broken into lines that its box shows whole on an 800 x 600 screen. A pure
// function of the text, counted in characters, not in a font's pixels.
//
// SDL's message box on X11 makes itself as wide as its longest line and as tall as its lines,
// and its widest glyphs (W, m, Æ) take up to 17 pixels: 40 of them and the box's margins make
// 726 pixels, 16 lines make 498, so the box and a window manager's frame fit 800 x 600.

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kAlertColumns = 40;
constexpr size_t kAlertLines = 16;

// The columns a UTF-8 text takes: one for each character, two from U+1100 on (where the scripts
// whose glyphs are twice as wide begin). A byte that starts no character counts as one.
size_t AlertColumns(std::string_view text);

// The text in lines of at most `columns` columns each, joined by '\n'. Its own line breaks stay;
// within a line words go on while they fit, one blank apart (runs of blanks, tabs and carriage
// returns between them are one blank, those at a line's ends go). A word longer than a line (a
// path) starts on a line of its own and is cut into lines, after its last '/' where one stands
// past the start, else where the line is full, never inside a character. Beyond `lines` lines,
// the last one kept ends in "...".
std::string AlertLines(std::string_view text, size_t columns = kAlertColumns,
                       size_t lines = kAlertLines);
