#include "KQueuedRun.h"

#include <algorithm>
#include <cmath>

KGridRect KGridRect::around(const float xy[8]) {
    float x1 = xy[0], x2 = xy[0], y1 = xy[1], y2 = xy[1];
    for (int i = 1; i < KVertexLayout::kQuadVertices; ++i) {
        x1 = std::min(x1, xy[i * 2]);
        x2 = std::max(x2, xy[i * 2]);
        y1 = std::min(y1, xy[i * 2 + 1]);
        y2 = std::max(y2, xy[i * 2 + 1]);
    }
    // A corner far outside any screen is no int, and a quad with one may cross the screen; a
    // corner that is no number hides where the others reach (min and max skip it).
    for (int i = 0; i < KVertexLayout::kQuadVertices * 2; ++i)
        if (!(std::fabs(xy[i]) < 1e6f))
            return everything();
    return {int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
}
