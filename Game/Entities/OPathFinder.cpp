#include "OPathFinder.h"

#include "IWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

const OPathFinder::SuccessorsHelper OPathFinder::successors[8] = {
    {-1, 0, 1, 0},  // west
    {0, -1, 2, 0},  // north
    {1, 0, 4, 0},   // east
    {0, 1, 8, 0},   // south
    {-1, -1, 0, 3}, // north-west: west and north clear
    {1, -1, 0, 6},  // north-east: north and east clear
    {1, 1, 0, 12},  // south-east: east and south clear
    {-1, 1, 0, 9},  // south-west: west and south clear
};

namespace {

constexpr float kDiagonalCost = 1.4142135f;
// A closed cell is opened again only by a route at least this much cheaper.
constexpr float kReopenMargin = 1.0f;

// The cell index of a coordinate, truncated towards zero. Far-away points give far-away cells
// without overflowing an int; a point that is not a number lies in no cell.
int CellOf(float coordinate, unsigned cellSize) {
    constexpr float kFar = 1.0e6f;
    float quotient = coordinate / float(cellSize);
    if (std::isnan(quotient))
        return -int(kFar);
    if (quotient >= kFar || quotient <= -kFar)
        return quotient > 0 ? int(kFar) : -int(kFar);
    return int(quotient);
}

} // namespace

OPathFinder::OPathFinder(IWorld* world) : world(world) {
    // Zero-filled, though every entry is checked before it is trusted.
    cellMap = static_cast<int*>(calloc(GRID_WIDTH * GRID_HEIGHT, sizeof(int)));
}

OPathFinder::~OPathFinder() {
    free(cellMap);
}

void OPathFinder::SetWorldSize(unsigned width, unsigned height) {
    worldWidth = width;
    worldHeight = height;
}

sPathFinderPos OPathFinder::WorldPos_To_PathFinderPos(pos2 pos) const {
    return {CellOf(pos.x, worldWidth / gridWidth), CellOf(pos.y, worldHeight / gridHeight)};
}

pos2 OPathFinder::PathFinderPos_To_WorldPos(sPathFinderPos cell) const {
    long long cellWidth = worldWidth / gridWidth, cellHeight = worldHeight / gridHeight;
    return {float(cell.x * cellWidth + cellWidth / 2), float(cell.y * cellHeight + cellHeight / 2)};
}

float OPathFinder::Heuristic(sPathFinderPos cell) const {
    return float(5 * (std::abs(goal.x - cell.x) + std::abs(goal.y - cell.y)));
}

void OPathFinder::Clear() {
    openSet.Clear();
    closedList.clear();
    wayPoints.clear();
    blockedCells = world ? world->GetBlockedCells() : nullptr;
    if (!blockedCells)
        std::memset(cellWalk, CELL_UNKNOWN, sizeof cellWalk);
    currentClosed = -1;
    goalUnreachable = false;
}

int OPathFinder::GetWayPoints(std::vector<pos2>& out) const {
    out.reserve(out.size() + wayPoints.size());
    out.insert(out.end(), wayPoints.begin(), wayPoints.end());
    return int(wayPoints.size());
}

bool OPathFinder::FindPath(pos2 from, pos2 to) {
    iterations = 0;
    debugPoints.clear();
    bool found = FindPathInternal(from, to);
    if (!goalUnreachable)
        return found;
    // The goal lies outside the region the start reaches: aim at the nearest cell of that
    // region instead, with what is left of the expansions.
    sPathFinderPos nearest;
    if (!NearestExploredCell(to, nearest))
        return false;
    return FindPathInternal(from, PathFinderPos_To_WorldPos(nearest));
}

bool OPathFinder::NearestExploredCell(pos2 to, sPathFinderPos& cell) const {
    bool found = false;
    float best = 0;
    for (const sCNode& record : closedList) {
        if (record.retired)
            continue;
        pos2 centre = PathFinderPos_To_WorldPos({record.x, record.y});
        float dx = centre.x - to.x, dy = centre.y - to.y;
        float distance = dx * dx + dy * dy;
        if (!found || distance < best) {
            found = true;
            best = distance;
            cell = {record.x, record.y};
        }
    }
    return found;
}

bool OPathFinder::InGrid(int x, int y) const {
    return x >= 0 && y >= 0 && x < GRID_WIDTH && y < GRID_HEIGHT;
}

bool OPathFinder::AskWorld(int x, int y) {
    const bool blocked = world->IsBlockedPos(PathFinderPos_To_WorldPos({x, y}));
    cellWalk[y * GRID_WIDTH + x] = blocked ? CELL_BLOCKED : CELL_FREE;
    return blocked;
}

bool OPathFinder::FindPathInternal(pos2 from, pos2 to) {
    Clear();
    start = WorldPos_To_PathFinderPos(from);
    goal = WorldPos_To_PathFinderPos(to);
    DebugDraw(from, {0, 1, 0, 1});
    DebugDraw(to, {1, 0, 0, 1});
    DebugDraw(start, {0, 0.5f, 0, 1});
    DebugDraw(goal, {0.5f, 0, 0, 1});
    if (worldWidth / gridWidth == 0 || worldHeight / gridHeight == 0 || !cellMap)
        return false;
    if (!InGrid(start.x, start.y) || IsBlockedCell(start.x, start.y))
        return false;

    float h = Heuristic(start);
    InsertOpenNode({start.x, start.y, -1, 0, h, h});

    while (!openSet.Empty()) {
        iterations++;
        const sONode node = openSet.Pop();
        int record = int(closedList.size());
        closedList.push_back({node.x, node.y, node.parent, node.f});
        currentClosed = record;
        CellEntry(node.x, node.y) = record;
        DebugDraw(sPathFinderPos{node.x, node.y}, {0.5f, 0.5f, 0.5f, 1});
        if (node.x == goal.x && node.y == goal.y) {
            MakeWayPointsList();
            return true;
        }
        // The goal test comes first: a goal taken as the 5001st node is still found.
        if (iterations > iterationLimit)
            return false;
        GenerateSuccessors(node);
    }
    goalUnreachable = true;
    return false;
}

void OPathFinder::GenerateSuccessors(const sONode& node) {
    uint32_t blockedMask = 0;
    for (unsigned entry = 0; entry < 8; entry++)
        GenerateOneSuccessor(entry, node, blockedMask);
}

int OPathFinder::OpenNodeOf(int x, int y) {
    uint32_t entry = uint32_t(CellEntry(x, y));
    if (entry < OPEN_MARK)
        return -1;
    int slot = int(entry - OPEN_MARK);
    if (!openSet.IsOpen(slot))
        return -1;
    const sONode& node = openSet.Node(slot);
    return node.x == x && node.y == y ? slot : -1;
}

int OPathFinder::ClosedRecordOf(int x, int y) {
    uint32_t entry = uint32_t(CellEntry(x, y));
    if (entry >= OPEN_MARK || entry >= closedList.size())
        return -1;
    const sCNode& record = closedList[entry];
    return !record.retired && record.x == x && record.y == y ? int(entry) : -1;
}

void OPathFinder::GenerateOneSuccessor(unsigned entry, const sONode& node, uint32_t& blockedMask) {
    if (entry >= 8)
        return;
    const SuccessorsHelper& step = successors[entry];
    // Never past a blocked side of the node: no corner is cut.
    if (step.requiredClear & blockedMask)
        return;
    int x = node.x + step.dx, y = node.y + step.dy;
    if (!InGrid(x, y) || IsBlockedCell(x, y)) {
        blockedMask |= step.blockedBit;
        return;
    }
    float g = node.g + (step.dx != 0 && step.dy != 0 ? kDiagonalCost : 1.0f);
    float h = Heuristic({x, y});
    float f = g + h;

    if (uint32_t(CellEntry(x, y)) >= OPEN_MARK) {
        if (int open = OpenNodeOf(x, y); open != -1) {
            if (openSet.Node(open).f > f)
                openSet.Lower(open, {x, y, currentClosed, g, h, f});
            return;
        }
    } else if (int closed = ClosedRecordOf(x, y); closed != -1) {
        if (f + kReopenMargin >= closedList[closed].f)
            return;
        // Reopened: the record keeps its contents and its place.
        closedList[size_t(closed)].retired = true;
    }

    InsertOpenNode({x, y, currentClosed, g, h, f});
    DebugDraw(sPathFinderPos{x, y}, {0, 0, 1, 1});
}

void OPathFinder::InsertOpenNode(const sONode& node) {
    int slot = openSet.Push(node);
    CellEntry(node.x, node.y) = int(uint32_t(slot) + OPEN_MARK);
}

void OPathFinder::MakeWayPointsList() {
    // Parents always name records of this search, none of them reused; the walk is bounded
    // all the same.
    wayPoints.clear();
    const int records = int(closedList.size());
    int record = currentClosed;
    for (int steps = 0; record >= 0 && record < records && steps < records; steps++) {
        const sCNode& closed = closedList[size_t(record)];
        wayPoints.push_back(PathFinderPos_To_WorldPos({closed.x, closed.y}));
        record = closed.parent;
    }
    std::reverse(wayPoints.begin(), wayPoints.end());
    openSet.Clear();
    closedList.clear();
    // The walker goes to its target itself; only a route within one cell keeps that cell.
    if (wayPoints.size() >= 2)
        wayPoints.pop_back();
    for (const pos2& point : wayPoints)
        DebugDraw(point, {1, 1, 0, 1});
}
