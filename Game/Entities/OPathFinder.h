#pragma once
// Walking routes for people over a world's walkability: A* on a fixed grid of 40 × 30 cells
// laid over the world's area, eight-way moves that never cut a blocked corner, an estimate of
// five times the Manhattan distance, at most 5000 nodes expanded per FindPath and, when the
// goal cannot be reached, a second search towards the explored cell nearest the goal. A route
// is the list of the centres of its cells, from the start cell on; the goal cell's own centre
// is left off (the walker goes to its target itself).
//
// The kingdom world makes one finder on itself, gives it its size with SetWorldSize from its
// Create, and hands it to its people through IWorld::GetPathFinder; a person copies the route
// out with GetWayPoints at once, so one finder serves everyone in turn. Of the world it reads
// the flag grid of GetBlockedCells when the world keeps one, else asks IsBlockedPos at cell
// centres, once per cell and search: the world does not change while a search runs.

#include "OPathOpenSet.h"
#include "kCol.h"
#include "pos2.h"

#include <cstdint>
#include <vector>

class IWorld;

// A grid cell: column and row.
struct sPathFinderPos {
    int x = 0;
    int y = 0;
};

class OPathFinder {
public:
    static constexpr int GRID_WIDTH = 40;
    static constexpr int GRID_HEIGHT = 30;
    // Nodes taken from the open set per FindPath, over both of its searches.
    static constexpr int MAX_ITERATIONS = 5000;
    // A cell-map entry at or above this (as unsigned) names an open node: its slot plus this.
    static constexpr uint32_t OPEN_MARK = 1u << 30;

    // A node of the open set.
    using sONode = sPathOpenNode;
    // A closed record; its index is its place in the closed list.
    struct sCNode {
        int x, y;
        int parent; // closed record of the parent; -1 for the start
        float f;
        // Opened again by a cheaper route: the record stays in place for the rest of the
        // search, since records closed after it may name it as their parent.
        bool retired = false;
    };
    // A point the path debug view shows; its colour is kept within 0..1.
    struct sDebugPoint {
        sDebugPoint() = default;
        sDebugPoint(pos2 position, kCol colour);
        sDebugPoint(const sDebugPoint& other) = default;
        sDebugPoint& operator=(const sDebugPoint& other);

        pos2 position;
        kCol colour{1, 1, 1, 1};
    };
    // One neighbour: its offset, the bit it sets in the blocked mask when it is blocked, and
    // the bits that must be clear for the step (the two sides of a diagonal).
    struct SuccessorsHelper {
        int dx;
        int dy;
        uint32_t blockedBit;
        uint32_t requiredClear;
    };
    // West, north, east, south, then the diagonals: the sides are known before the corners.
    static const SuccessorsHelper successors[8];

    explicit OPathFinder(IWorld* world);
    ~OPathFinder();
    OPathFinder(const OPathFinder&) = delete;
    OPathFinder& operator=(const OPathFinder&) = delete;

    // The world's size in its units; the cells are width / 40 by height / 30, in whole units.
    // Until it is set (or while a cell would be 0 wide) every search fails.
    void SetWorldSize(unsigned width, unsigned height);

    // Searches a route from one world point to another; true with the route in wayPoints.
    // When the goal cannot be reached the route leads to the explored cell nearest it. False
    // when the start cell is blocked or outside the grid, or after 5000 expansions.
    bool FindPath(pos2 from, pos2 to);
    // Appends the last route to out (start side first) and returns its number of points: 0
    // after a failed search. The finder keeps its own copy.
    int GetWayPoints(std::vector<pos2>& out) const;
    // Empties the open set, the closed list and the route, and takes the world's walkability
    // afresh; iterations and the debug points stay.
    void Clear();
    // Draws the recorded debug points while the path-debug flag is set.
    void Render();

    sPathFinderPos WorldPos_To_PathFinderPos(pos2 pos) const;
    // The centre of a cell, in whole units.
    pos2 PathFinderPos_To_WorldPos(sPathFinderPos cell) const;
    // Five times the Manhattan distance from the cell to the goal cell.
    float Heuristic(sPathFinderPos cell) const;

    // The steps of a search, open for the tests that check each rule on its own.
    //
    // One search; Clear first.
    bool FindPathInternal(pos2 from, pos2 to);
    // The eight neighbours of a node in table order, with a fresh blocked mask.
    void GenerateSuccessors(const sONode& node);
    // One neighbour: skipped past a blocked side, recorded in the mask when blocked, else
    // opened, improved in place (strictly smaller f) or reopened from the closed list (f at
    // least 1.0 smaller).
    void GenerateOneSuccessor(unsigned entry, const sONode& node, uint32_t& blockedMask);
    // The goal's record back to the start, as cell centres; empties the open set and the
    // closed list.
    void MakeWayPointsList();

    uint32_t gridWidth = GRID_WIDTH;
    uint32_t gridHeight = GRID_HEIGHT;
    // One entry per cell (row × 40 + column) naming the cell's node in the current search:
    // an open slot plus OPEN_MARK or a closed index. Entries are checked before use, so the
    // map is never cleared between searches.
    int* cellMap = nullptr;
    sPathFinderPos start;
    sPathFinderPos goal;
    IWorld* world;           // not owned
    unsigned worldWidth = 0; // set by the world's Create
    unsigned worldHeight = 0;
    // Taken by least f; among equal f the node opened last comes first.
    OPathOpenSet openSet;
    std::vector<sCNode> closedList;
    int currentClosed = -1; // the record added last: the parent of the successors made now
    int iterations = 0;     // nodes taken since the start of the current FindPath
    int iterationLimit = MAX_ITERATIONS; // tests lower it to reach the limit on a small grid
    std::vector<pos2> wayPoints;
    std::vector<sDebugPoint> debugPoints;
    bool goalUnreachable = false; // the last search ran out of open nodes

private:
    // What a search knows of a cell's walkability: asked of the world on first use.
    enum : uint8_t { CELL_UNKNOWN, CELL_FREE, CELL_BLOCKED };

    bool InGrid(int x, int y) const;
    bool IsBlockedCell(int x, int y) {
        if (blockedCells)
            return blockedCells[y * GRID_WIDTH + x] != 0;
        const uint8_t known = cellWalk[y * GRID_WIDTH + x];
        return known == CELL_UNKNOWN ? AskWorld(x, y) : known == CELL_BLOCKED;
    }
    // Asks the world about a cell and keeps the answer for the rest of the search.
    bool AskWorld(int x, int y);
    int& CellEntry(int x, int y) { return cellMap[y * GRID_WIDTH + x]; }
    // Opens the node and names it in the cell map.
    void InsertOpenNode(const sONode& node);
    // The open slot the cell's entry names in this search, or -1.
    int OpenNodeOf(int x, int y);
    // The closed record, not retired, the cell's entry names in this search, or -1.
    int ClosedRecordOf(int x, int y);
    // The cell of the explored record nearest the point (first in slot order on a tie); false
    // when nothing was explored.
    bool NearestExploredCell(pos2 to, sPathFinderPos& cell) const;
    // Records a point or a cell's centre while the path-debug flag is set.
    void DebugDraw(pos2 pos, kCol colour);
    void DebugDraw(sPathFinderPos cell, kCol colour);

    // The world's flag grid for this search, if any: taken as the search starts (Clear), valid
    // until the next search starts.
    const uint8_t* blockedCells = nullptr;
    uint8_t cellWalk[GRID_WIDTH * GRID_HEIGHT] = {}; // else: CELL_UNKNOWN until asked
};
