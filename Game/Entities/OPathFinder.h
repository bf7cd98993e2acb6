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
//
// Everything a search keeps lives in arrays of the finder, reused from one search to the next:
// a record per cell of a grid with a blocked border (so no step needs a bounds test), tagged
// with the search that wrote it, so that nothing is cleared between searches; the open nodes'
// keys in a heap (OPathOpenSet); the closed records in the order they were closed.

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

    // A node as it is opened: its cell, its parent's closed record (-1 for the start), its
    // cost from the start, the estimate to the goal and their sum.
    struct sONode {
        int x, y;
        int parent;
        float g;
        float h;
        float f;
    };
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
    static constexpr SuccessorsHelper successors[8] = {
        {-1, 0, 1, 0},  // west
        {0, -1, 2, 0},  // north
        {1, 0, 4, 0},   // east
        {0, 1, 8, 0},   // south
        {-1, -1, 0, 3}, // north-west: west and north clear
        {1, -1, 0, 6},  // north-east: north and east clear
        {1, 1, 0, 12},  // south-east: east and south clear
        {-1, 1, 0, 9},  // south-west: west and south clear
    };

    explicit OPathFinder(IWorld* world);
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
    // Opens a node (f at least 0) at its cell, which must lie in the grid and be neither open
    // nor closed; h is not kept, being the estimate of the cell.
    void InsertOpenNode(const sONode& node);
    // Takes the open node with the least f (the newest among equals), closes it and returns its
    // closed record, which becomes currentClosed; -1 when no node is open.
    int TakeOpenNode();
    // The eight neighbours of a node in table order, with a fresh blocked mask: the search
    // runs the same steps.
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
    sPathFinderPos start;
    sPathFinderPos goal;
    IWorld* world;           // not owned
    unsigned worldWidth = 0; // set by the world's Create
    unsigned worldHeight = 0;
    std::vector<sCNode> closedList;
    int currentClosed = -1; // the record added last: the parent of the successors made now
    int iterations = 0;     // nodes taken since the start of the current FindPath
    int iterationLimit = MAX_ITERATIONS; // tests lower it to reach the limit on a small grid
    std::vector<pos2> wayPoints;
    std::vector<sDebugPoint> debugPoints;
    bool goalUnreachable = false; // the last search ran out of open nodes
    // The tag of this search's open cells; its closed cells have the next one. Each Clear moves
    // on by two, and a cell whose tag is neither is not yet seen in this search. Open for the
    // tests that run searches across the wrap-around.
    uint32_t openTag = FIRST_TAG;

private:
    // The grid with a blocked border one cell wide: cell (x, y) is (y + 1) × 42 + x + 1.
    static constexpr int PAD_WIDTH = GRID_WIDTH + 2;
    static constexpr int PAD_HEIGHT = GRID_HEIGHT + 2;
    static constexpr int PAD_CELLS = PAD_WIDTH * PAD_HEIGHT;
    static_assert(PAD_CELLS <= int(OPathOpenSet::MAX_CELLS), "a key names every cell");
    static constexpr uint32_t NO_CELL = ~0u;
    static constexpr uint32_t FIRST_TAG = 2; // 0 is no search's
    // What a search knows of a cell's walkability. A world's flag grid is copied as it stands
    // (nonzero is blocked); a world asked cell by cell starts the search with every cell
    // unknown.
    enum : uint8_t { CELL_FREE, CELL_BLOCKED, CELL_UNKNOWN };

    // A cell's node in the search its tag names, and the cell's place.
    struct sCell {
        uint64_t key; // open: the key it was last pushed with (its f and turn); closed: as taken
        float g;      // open: the cost from the start
        int link;     // open: the closed record of its parent; closed: its own record
        uint32_t tag;
        int16_t x, y; // set once; -1 and 40 or 30 on the border
    };
    // The estimate's two terms for the columns x - 1, x and x + 1 and the rows y - 1, y and
    // y + 1 around a node: 5 × the distance to the goal's column and row.
    struct sEstimates {
        int column[3];
        int row[3];
    };

    static uint32_t CellIndex(int x, int y) { return uint32_t((y + 1) * PAD_WIDTH + x + 1); }
    static bool InGrid(int x, int y) {
        return unsigned(x) < unsigned(GRID_WIDTH) && unsigned(y) < unsigned(GRID_HEIGHT);
    }
    sEstimates EstimatesAround(int x, int y) const;
    // Starts a new set of tags: every cell becomes unseen.
    void NextTags();
    // Whether the cell is blocked: read from the copied flags, or asked of the world once per
    // cell and search.
    template <bool Asks> bool IsBlocked(uint32_t cell) {
        const uint8_t known = walk[cell];
        if constexpr (Asks)
            return known == CELL_UNKNOWN ? AskWorld(cell) : known == CELL_BLOCKED;
        else
            return known != CELL_FREE;
    }
    bool AskWorld(uint32_t cell);
    // The search after its start node is open.
    template <bool Asks> bool Search();
    template <bool Asks> void Expand(uint32_t cell);
    template <bool Asks>
    void Step(unsigned entry, uint32_t cell, float g, const sEstimates& estimates,
              uint32_t& blockedMask);
    // A free neighbour reached from the current record at cost g, with the estimate h.
    void Reach(uint32_t cell, float g, float h);
    void Open(uint32_t cell, float g, float f, int parent);
    // The cell of the next open node taken out of the heap, skipping keys left behind by nodes
    // lowered or closed since; NO_CELL when none is open.
    uint32_t TakeOpenCell();
    // Appends the closed record of an open cell and makes it currentClosed.
    int Close(uint32_t cell);
    // The cell of the explored record nearest the point (first in slot order on a tie); false
    // when nothing was explored.
    bool NearestExploredCell(pos2 to, sPathFinderPos& cell) const;
    // Records a point or a cell's centre while the path-debug flag is set.
    void DebugDraw(pos2 pos, kCol colour);
    void DebugDraw(sPathFinderPos cell, kCol colour);

    // Taken by least f; among equal f the node opened last comes first.
    OPathOpenSet openSet;
    uint32_t nextTurn = 0;       // the opening turn of the next new node
    uint32_t goalCell = NO_CELL; // the goal's cell when it lies in the grid
    bool asksWorld = false;      // this search asks the world cell by cell
    bool debugging = false;      // the path-debug flag as this search started
    // The world's walkability as this search sees it; the border stays blocked.
    uint8_t walk[PAD_CELLS];
    sCell cells[PAD_CELLS] = {};
};
