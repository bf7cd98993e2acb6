#include "WaterMillAim.h"

#include "WaterMillShot.h"

#include <cmath>

namespace {

constexpr float RADIANS_PER_DEGREE = 0.017453292f;
// The flight is followed in steps of this many pixels.
constexpr float FLIGHT_STEP = 2;
// Degrees between two aims tried.
constexpr float AIM_STEP = 0.5f;
// Neighbours in the grid stand this near.
constexpr float NEIGHBOUR = 60;
// How far from the pivot the aim point is put.
constexpr float AIM_DISTANCE = 300;
// The aims tried lie within this many degrees either side of straight up, whatever the arrow's
// limits say.
constexpr float WIDEST_AIM = 90;

float Distance2(pos2 a, pos2 b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

std::optional<size_t> FirstTouched(const sAimScene& scene, float degrees) {
    const float theta = degrees * RADIANS_PER_DEGREE;
    float dx = -std::sin(theta) * scene.push, dy = -(std::cos(theta) * scene.push + scene.lift);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0))
        return std::nullopt;
    dx *= FLIGHT_STEP / length;
    dy *= FLIGHT_STEP / length;
    pos2 at = scene.shot;
    while (at.y > 0) {
        at = pos2{at.x + dx, at.y + dy};
        // As the game tests it: the walls count below the grid's first line.
        if (ShotLine(at.y) != 0 && ShotHitsWall(scene.lines, at.x, at.y, scene.ballPivotX))
            return std::nullopt;
        for (size_t k = 0; k < scene.resting.size(); k++) {
            if (Distance2(at, scene.resting[k].at) < scene.reach * scene.reach)
                return k;
        }
    }
    return std::nullopt;
}

std::optional<pos2> WaterMillAim(const sAimScene& scene, int colour) {
    std::optional<pos2> best;
    int bestNeighbours = -1;
    for (float aim = WIDEST_AIM; aim >= -WIDEST_AIM; aim -= AIM_STEP) {
        const float degrees = ArrowAngleWithin(aim, scene.limitLeft, scene.limitRight);
        const auto touched = FirstTouched(scene, degrees);
        if (!touched || scene.resting[*touched].colour != colour)
            continue;
        int neighbours = 0;
        for (const sAimBall& other : scene.resting)
            neighbours +=
                other.colour == colour &&
                        Distance2(other.at, scene.resting[*touched].at) < NEIGHBOUR * NEIGHBOUR
                    ? 1
                    : 0;
        if (neighbours > bestNeighbours) {
            bestNeighbours = neighbours;
            const float theta = degrees * RADIANS_PER_DEGREE;
            best = pos2{scene.pivot.x - std::sin(theta) * AIM_DISTANCE,
                        scene.pivot.y - std::cos(theta) * AIM_DISTANCE};
        }
    }
    return best;
}
