#include "OPathFinder.h"

#include "IWorld.h"
#include "OProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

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
    std::memset(walk, CELL_BLOCKED, sizeof walk);
    for (uint32_t cell = 0; cell < uint32_t(PAD_CELLS); cell++) {
        cells[cell].x = int16_t(int(cell % PAD_WIDTH) - 1);
        cells[cell].y = int16_t(int(cell / PAD_WIDTH) - 1);
    }
}

void OPathFinder::SetWorldSize(unsigned width, unsigned height) {
    worldWidth = width;
    worldHeight = height;
}

sPathFinderPos OPathFinder::WorldPos_To_PathFinderPos(pos2 pos) const {
    return {CellOf(pos.x, worldWidth / gridWidth), CellOf(pos.y, worldHeight / gridHeight)};
}

namespace {
// The centre of a cell of the given size, in whole units.
pos2 Centre(int x, int y, long long cellWidth, long long cellHeight) {
    return {float(x * cellWidth + cellWidth / 2), float(y * cellHeight + cellHeight / 2)};
}
} // namespace

pos2 OPathFinder::PathFinderPos_To_WorldPos(sPathFinderPos cell) const {
    return Centre(cell.x, cell.y, worldWidth / gridWidth, worldHeight / gridHeight);
}

float OPathFinder::Heuristic(sPathFinderPos cell) const {
    return float(5 * (std::abs(goal.x - cell.x) + std::abs(goal.y - cell.y)));
}

void OPathFinder::NextTags() {
    openTag += 2;
    // Tags of searches 2^31 ago would read as this one's: start the count again.
    if (openTag < FIRST_TAG) {
        for (sCell& cell : cells)
            cell.tag = 0;
        openTag = FIRST_TAG;
    }
}

void OPathFinder::Clear() {
    openSet.Clear();
    closedList.clear();
    wayPoints.clear();
    NextTags();
    nextTurn = 0;
    const uint8_t* flags = world ? world->GetBlockedCells() : nullptr;
    asksWorld = !flags;
    for (int y = 0; y < GRID_HEIGHT; y++) {
        uint8_t* row = walk + CellIndex(0, y);
        if (flags)
            std::memcpy(row, flags + y * GRID_WIDTH, GRID_WIDTH);
        else
            std::memset(row, CELL_UNKNOWN, GRID_WIDTH);
    }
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

bool OPathFinder::AskWorld(uint32_t cell) {
    const bool blocked =
        world->IsBlockedPos(PathFinderPos_To_WorldPos({cells[cell].x, cells[cell].y}));
    walk[cell] = blocked ? CELL_BLOCKED : CELL_FREE;
    return blocked;
}

bool OPathFinder::FindPathInternal(pos2 from, pos2 to) {
    Clear();
    debugging = gProfile.PathDebug;
    start = WorldPos_To_PathFinderPos(from);
    goal = WorldPos_To_PathFinderPos(to);
    DebugDraw(from, {0, 1, 0, 1});
    DebugDraw(to, {1, 0, 0, 1});
    DebugDraw(start, {0, 0.5f, 0, 1});
    DebugDraw(goal, {0.5f, 0, 0, 1});
    if (worldWidth / gridWidth == 0 || worldHeight / gridHeight == 0)
        return false;
    if (!InGrid(start.x, start.y))
        return false;
    const uint32_t startCell = CellIndex(start.x, start.y);
    if (asksWorld ? IsBlocked<true>(startCell) : IsBlocked<false>(startCell))
        return false;
    goalCell = InGrid(goal.x, goal.y) ? CellIndex(goal.x, goal.y) : NO_CELL;

    const float h = Heuristic(start);
    Open(startCell, 0, h, -1);
    return asksWorld ? Search<true>() : Search<false>();
}

template <bool Asks> bool OPathFinder::Search() {
    for (;;) {
        const uint32_t cell = TakeOpenCell();
        if (cell == NO_CELL)
            break;
        iterations++;
        Close(cell);
        if (cell == goalCell) {
            MakeWayPointsList();
            return true;
        }
        // The goal test comes first: a goal taken as the 5001st node is still found. The
        // turns never run out within the limit; a search let past it by a caller stops there.
        if (iterations > iterationLimit || nextTurn > OPathOpenSet::MAX_TURNS - 8)
            return false;
        Expand<Asks>(cell);
    }
    goalUnreachable = true;
    return false;
}

[[gnu::always_inline]] inline OPathFinder::sEstimates OPathFinder::EstimatesAround(int x,
                                                                                   int y) const {
    const int dx = goal.x - x, dy = goal.y - y;
    return {{5 * std::abs(dx + 1), 5 * std::abs(dx), 5 * std::abs(dx - 1)},
            {5 * std::abs(dy + 1), 5 * std::abs(dy), 5 * std::abs(dy - 1)}};
}

template <bool Asks> [[gnu::always_inline]] inline void OPathFinder::Expand(uint32_t cell) {
    const sCell& node = cells[cell];
    const sEstimates estimates = EstimatesAround(node.x, node.y);
    const float g = node.g;
    uint32_t blockedMask = 0;
#pragma GCC unroll 8
    for (unsigned entry = 0; entry < 8; entry++)
        Step<Asks>(entry, cell, g, estimates, blockedMask);
}

template <bool Asks>
[[gnu::always_inline]] inline void OPathFinder::Step(unsigned entry, uint32_t cell, float g,
                                                     const sEstimates& estimates,
                                                     uint32_t& blockedMask) {
    const SuccessorsHelper& step = successors[entry];
    // Never past a blocked side of the node: no corner is cut.
    if (step.requiredClear & blockedMask)
        return;
    const uint32_t next = cell + uint32_t(step.dy * PAD_WIDTH + step.dx);
    if (IsBlocked<Asks>(next)) {
        blockedMask |= step.blockedBit;
        return;
    }
    Reach(next, g + (step.dx != 0 && step.dy != 0 ? kDiagonalCost : 1.0f),
          float(estimates.column[step.dx + 1] + estimates.row[step.dy + 1]));
}

[[gnu::always_inline]] inline void OPathFinder::Reach(uint32_t cell, float g, float h) {
    const float f = g + h;
    sCell& node = cells[cell];
    if (node.tag == openTag) {
        // Improved in place: pushed again with its old turn; the old key is dropped when taken.
        if (OPathOpenSet::FOf(node.key) > f) {
            node.key = OPathOpenSet::Key(f, OPathOpenSet::TurnOf(node.key), cell);
            node.g = g;
            node.link = currentClosed;
            openSet.Push(node.key);
        }
        return;
    }
    if (node.tag == openTag + 1) {
        if (f + kReopenMargin >= OPathOpenSet::FOf(node.key))
            return;
        // Reopened: the record keeps its contents and its place.
        closedList[size_t(node.link)].retired = true;
    }
    Open(cell, g, f, currentClosed);
    if (debugging)
        DebugDraw(sPathFinderPos{node.x, node.y}, {0, 0, 1, 1});
}

[[gnu::always_inline]] inline void OPathFinder::Open(uint32_t cell, float g, float f, int parent) {
    sCell& node = cells[cell];
    node.key = OPathOpenSet::Key(f, nextTurn++, cell);
    node.g = g;
    node.link = parent;
    node.tag = openTag;
    openSet.Push(node.key);
}

[[gnu::always_inline]] inline uint32_t OPathFinder::TakeOpenCell() {
    // A cell's f only falls within a search (lowered, or reopened 1.0 lower), so its current
    // key always comes out before those it left behind: when one of those comes out, the cell
    // is closed.
    while (!openSet.Empty()) {
        const uint32_t cell = OPathOpenSet::CellOf(openSet.Pop());
        if (cells[cell].tag == openTag)
            return cell;
    }
    return NO_CELL;
}

[[gnu::always_inline]] inline int OPathFinder::Close(uint32_t cell) {
    sCell& node = cells[cell];
    const int record = int(closedList.size());
    const int x = node.x, y = node.y;
    closedList.push_back({x, y, node.link, OPathOpenSet::FOf(node.key)});
    node.tag = openTag + 1;
    node.link = record;
    currentClosed = record;
    if (debugging)
        DebugDraw(sPathFinderPos{x, y}, {0.5f, 0.5f, 0.5f, 1});
    return record;
}

void OPathFinder::InsertOpenNode(const sONode& node) {
    if (InGrid(node.x, node.y))
        Open(CellIndex(node.x, node.y), node.g, node.f, node.parent);
}

int OPathFinder::TakeOpenNode() {
    const uint32_t cell = TakeOpenCell();
    return cell == NO_CELL ? -1 : Close(cell);
}

void OPathFinder::GenerateSuccessors(const sONode& node) {
    uint32_t blockedMask = 0;
    for (unsigned entry = 0; entry < 8; entry++)
        GenerateOneSuccessor(entry, node, blockedMask);
}

void OPathFinder::GenerateOneSuccessor(unsigned entry, const sONode& node, uint32_t& blockedMask) {
    if (entry >= 8 || !InGrid(node.x, node.y))
        return;
    const uint32_t cell = CellIndex(node.x, node.y);
    const sEstimates estimates = EstimatesAround(node.x, node.y);
    if (asksWorld)
        Step<true>(entry, cell, node.g, estimates, blockedMask);
    else
        Step<false>(entry, cell, node.g, estimates, blockedMask);
}

void OPathFinder::MakeWayPointsList() {
    // Parents always name earlier records of this search; the walk is bounded all the same.
    wayPoints.clear();
    const long long cellWidth = worldWidth / gridWidth, cellHeight = worldHeight / gridHeight;
    const int records = int(closedList.size());
    int record = currentClosed;
    for (int steps = 0; record >= 0 && record < records && steps < records; steps++) {
        const sCNode& closed = closedList[size_t(record)];
        wayPoints.push_back(Centre(closed.x, closed.y, cellWidth, cellHeight));
        record = closed.parent;
    }
    std::reverse(wayPoints.begin(), wayPoints.end());
    openSet.Clear();
    closedList.clear();
    NextTags();
    // The walker goes to its target itself; only a route within one cell keeps that cell.
    if (wayPoints.size() >= 2)
        wayPoints.pop_back();
    if (debugging)
        for (const pos2& point : wayPoints)
            DebugDraw(point, {1, 1, 0, 1});
}
