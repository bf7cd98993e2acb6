// The path debug view: the points of the last search, drawn as small squares. Nothing in the
// game sets the flag; it is a developer's switch.

#include "OPathFinder.h"

#include "KGraphic.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <memory>

namespace {
kCol Clamped(kCol colour) {
    return {std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f),
            std::clamp(colour.b, 0.0f, 1.0f), std::clamp(colour.a, 0.0f, 1.0f)};
}
} // namespace

OPathFinder::sDebugPoint::sDebugPoint(pos2 position, kCol colour)
    : position(position), colour(Clamped(colour)) {}

OPathFinder::sDebugPoint& OPathFinder::sDebugPoint::operator=(const sDebugPoint& other) {
    position = other.position;
    colour = Clamped(other.colour);
    return *this;
}

void OPathFinder::DebugDraw(pos2 pos, kCol colour) {
    if (gProfile.PathDebug)
        debugPoints.emplace_back(pos, colour);
}

void OPathFinder::DebugDraw(sPathFinderPos cell, kCol colour) {
    if (gProfile.PathDebug)
        debugPoints.emplace_back(PathFinderPos_To_WorldPos(cell), colour);
}

void OPathFinder::Render() {
    if (!gProfile.PathDebug || !gProfile.RenderThisStep || debugPoints.empty())
        return;
    std::unique_ptr<KGraphic> picture(ZADA::createKGraphic());
    for (const sDebugPoint& point : debugPoints) {
        const pos2& p = point.position;
        const kCol& c = point.colour;
        picture->drawRect(p.x - 2, p.y - 2, p.x + 2, p.y + 2, c.r, c.g, c.b, c.a);
    }
}
