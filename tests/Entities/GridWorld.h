#pragma once
// A 40 × 30 world of 20 × 20 cells for people and the path finder: cells are free unless a
// test blocks them, points beyond the right or bottom edge are blocked and negative
// coordinates count as 0, as in the kingdom. It keeps the entities it is given in one list and
// owns a path finder sized to it, which asks IsBlockedPos unless offersCells hands it the
// blocked cells as a flag grid.

#include "IWorld.h"
#include "OEntity.h"
#include "OPathFinder.h"

#include <string>
#include <vector>

class GridWorld : public IWorld {
public:
    static constexpr int COLUMNS = 40;
    static constexpr int ROWS = 30;
    static constexpr int CELL = 20;

    GridWorld() { finder.SetWorldSize(COLUMNS * CELL, ROWS * CELL); }

    // Rows drawn from the top-left cell: '#' blocked, anything else free.
    void Draw(const std::vector<std::string>& rows) {
        for (size_t y = 0; y < rows.size(); y++)
            for (size_t x = 0; x < rows[y].size(); x++)
                Block(int(x), int(y), rows[y][x] == '#');
    }
    void Block(int x, int y, bool block = true) { blocked[y][x] = block; }
    bool IsBlockedCell(int x, int y) const {
        return x < 0 || y < 0 || x >= COLUMNS || y >= ROWS || blocked[y][x];
    }
    // The centre of a cell.
    static pos2 Centre(int x, int y) {
        return {float(x * CELL + CELL / 2), float(y * CELL + CELL / 2)};
    }

    int AddEntityToDim(OEntity* entity) override {
        added.push_back(entity);
        return int(added.size()) - 1;
    }
    void RemoveEntityFromDim(OEntity* entity) override { removed.push_back(entity); }
    bool IsBlockedPos(const pos2& pos) override {
        blockedQueries++;
        float x = pos.x < 0 ? 0 : pos.x, y = pos.y < 0 ? 0 : pos.y;
        if (x >= COLUMNS * CELL || y >= ROWS * CELL)
            return true;
        return blocked[unsigned(y) / CELL][unsigned(x) / CELL];
    }
    const uint8_t* GetBlockedCells() override { return offersCells ? &blocked[0][0] : nullptr; }
    OPathFinder* GetPathFinder() override { return withFinder ? &finder : nullptr; }

    uint8_t blocked[ROWS][COLUMNS] = {};
    bool withFinder = true;
    bool offersCells = false;
    int blockedQueries = 0;
    OPathFinder finder{this};
    std::vector<OEntity*> added;
    std::vector<OEntity*> removed;
};
