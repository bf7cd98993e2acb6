#pragma once
// Ball grids written as text for the water mill's tests: one string per line from line 0, a
// character per cell: '.' empty, '0' to '6' a colour, '#' blocked. Lines not given stay empty;
// odd lines are shifted (their cell 8 blocked) unless the grid is built with the other parity.

#include "WaterMillGrid.h"

#include <string>
#include <vector>

inline sBallLines GridFromText(const std::vector<std::string>& text, bool evenShifted = false) {
    sBallLines lines;
    EmptyBallLines(lines);
    if (evenShifted)
        for (size_t l = 0; l < lines.size(); l++) {
            lines[l].Offset = l % 2 == 0 ? WATERMILL_SHIFTED : 0;
            for (sBallCell& c : lines[l].Cells)
                c = sBallCell{};
            if (lines[l].Offset == WATERMILL_SHIFTED)
                lines[l].Cells.back().Colour = WATER_CELL_BLOCKED;
        }
    for (size_t l = 0; l < text.size() && l < lines.size(); l++)
        for (size_t j = 0; j < text[l].size() && j < WATERMILL_CELLS; j++) {
            const char ch = text[l][j];
            lines[l].Cells[j].Colour = ch == '.'   ? WATER_CELL_EMPTY
                                       : ch == '#' ? WATER_CELL_BLOCKED
                                                   : ch - '0';
        }
    return lines;
}

// The cells whose flag is set, as text in the same form ('x' flagged, '.' not).
inline std::vector<std::string> FlagText(const sBallLines& lines, bool sBallCell::*flag,
                                         size_t count) {
    std::vector<std::string> text;
    for (size_t l = 0; l < count; l++) {
        std::string row;
        for (const sBallCell& c : lines[l].Cells)
            row += c.*flag ? 'x' : '.';
        text.push_back(row);
    }
    return text;
}
