#pragma once
// Places a model folder's sprites on one sheet: rows of sprites, tallest first, two
// transparent pixels around each so that filtered drawing does not bleed.

#include <utility>
#include <vector>

struct SheetLayout {
    int width = 0;
    int height = 0;
    std::vector<std::pair<int, int>> places; // top-left corner of each sprite, in input order
};

SheetLayout packSheet(const std::vector<std::pair<int, int>>& sizes);
