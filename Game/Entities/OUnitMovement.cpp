// How a person walks: along a planned route to a target, or wandering at random.

#include "OUnit.h"

#include "IWorld.h"
#include "KRandom.h"
#include "OPathFinder.h"

#include <cmath>
#include <numbers>

namespace {

// Roughly 1/√2, so a diagonal step is as long as a straight one.
constexpr float kDiagonal = 0.7071f;
// Close to a point: within this many steps.
constexpr float kCloseSteps = 1.2f;

bool IsZero(pos2 p) {
    return p.x == 0 && p.y == 0;
}

} // namespace

// atan2(dx, -dy) is the angle clockwise from up, scaled to eighths of a turn. For (1, 0) it gives
// 2 + 8 = 10, minus 8 is 2, which is east in MoveOneStep. For (0, -1) it gives 8, which rounds to
// 8 % 8 = 0.
unsigned DirectionFromVector(float dx, float dy) {
    float v = std::atan2(dx, -dy) * 4.0f / std::numbers::pi_v<float> + 8.0f;
    if (v > 8.0f)
        v -= 8.0f;
    // NaN fails both comparisons.
    if (!(v >= 0.0f && v <= 9.0f)) // not a number
        return 0;
    return unsigned(v + 0.5f) % DIRECTION_COUNT;
}

pos3 OUnit::MoveOneStep() const {
    // Per direction: x and y steps in units of speed.
    static const pos2 kSteps[DIRECTION_COUNT] = {
        {0, -1}, {kDiagonal, -kDiagonal}, {1, 0},  {kDiagonal, kDiagonal},
        {0, 1},  {-kDiagonal, kDiagonal}, {-1, 0}, {-kDiagonal, -kDiagonal},
    };
    // The modulo keeps a bad direction value from indexing past the table.
    const pos2& step = kSteps[direction % DIRECTION_COUNT];
    return {position.x + step.x * speed, position.y + step.y * speed, position.z};
}

bool OUnit::IsCloseTo(pos2 point) const {
    float dx = point.x - position.x, dy = point.y - position.y;
    // Close means within 1.2 steps: at speed 2 the radius is 2.4.
    float radius = kCloseSteps * speed;
    return dx * dx + dy * dy < radius * radius;
}

// Only the route is reset here. Planning happens on the next MoveWithTarget, when wayPoint is
// zero.
void OUnit::SetTargetPos(pos2 to, bool withPathFinder) {
    target = to;
    wayPoint = {};
    wayPoints.clear();
    usePathFinder = withPathFinder;
}

// The first leg is split into a diagonal and a straight part. From (0, 0) to (10, 4) the corner is
// (4, 4), then it runs straight to (10, 4). The corner is skipped when it lies within reach of
// either end.
void OUnit::Insert45DegreeWayPoint() {
    if (wayPoints.empty())
        return;
    const pos2 w = wayPoints.front();
    float dx = w.x - position.x, dy = w.y - position.y;
    float m = std::min(std::fabs(dx), std::fabs(dy));
    pos2 corner = w;
    if (dx != 0 && dy != 0)
        corner = {position.x + std::copysign(m, dx), position.y + std::copysign(m, dy)};
    float radius = kCloseSteps * speed;
    auto farApart = [&](pos2 a, pos2 b) {
        float ax = a.x - b.x, ay = a.y - b.y;
        return !(ax * ax + ay * ay < radius * radius);
    };
    if (farApart({position.x, position.y}, corner) && farApart(w, corner))
        wayPoints.insert(wayPoints.begin(), corner);
}

bool OUnit::MoveWithTarget() {
    // A zero target means none, so this counts as already arrived.
    if (IsZero(target))
        return true;
    SetAnimationState(moveAnimState);
    auto takeNext = [&] {
        wayPoint = wayPoints.front();
        wayPoints.erase(wayPoints.begin());
    };
    if (IsZero(wayPoint)) {
        const pos2 here{position.x, position.y};
        // The path finder is asked only when it was wanted and the unit stands on unblocked
        // ground.
        OPathFinder* finder =
            usePathFinder && world && !world->IsBlockedPos(here) ? world->GetPathFinder() : nullptr;
        // No route (or none wanted): straight to the target.
        if (!finder || !finder->FindPath(here, target) || finder->GetWayPoints(wayPoints) == 0)
            wayPoints.push_back(target);
        Insert45DegreeWayPoint();
        takeNext();
    }
    // On reaching a waypoint the next one is taken. Arrival is reported only when the reached
    // point is the target itself.
    if (IsCloseTo(wayPoint)) {
        if (wayPoints.empty()) {
            if (target.x == wayPoint.x && target.y == wayPoint.y) {
                target = {};
                wayPoint = {};
                return true;
            }
            // A route ends short of its target: the target itself comes last.
            wayPoints.push_back(target);
            Insert45DegreeWayPoint();
        }
        takeNext();
    }
    SetDirection(wayPoint.x - position.x, wayPoint.y - position.y);
    // One step of speed per call, facing the current waypoint.
    position = MoveOneStep();
    return false;
}

void OUnit::MoveWithoutTarget() {
    const pos2 here{position.x, position.y};
    // One tick in 100 turns by 6 to 10 eighths, that is −2 to +2 directions, but only on unblocked
    // ground.
    if (KRandom::next() % 100 == 0 && !(world && world->IsBlockedPos(here)))
        direction = uint32_t(int(direction) + KRandom::next() % 5 + 6) % DIRECTION_COUNT;
    // Away from the left edge, and, before all, down from the top of the island.
    if (position.x < 0)
        direction = 2;
    if (position.y < 220)
        direction = 4;
    SetAnimationState(moveAnimState);
    const int turn = KRandom::next() % 2 ? 1 : -1;
    pos3 next = position;
    // Up to eight directions are tried, turning the same way each time. If all are blocked, the
    // last step tried is taken anyway.
    for (int tries = 0; tries < int(DIRECTION_COUNT); tries++) {
        next = MoveOneStep();
        if (!(world && world->IsBlockedPos({next.x, next.y})))
            break;
        direction = uint32_t(int(direction) + turn + int(DIRECTION_COUNT)) % DIRECTION_COUNT;
    }
    position = next;
}
