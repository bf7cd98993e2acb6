/*
 * Tests whether the current OpenGL view maps model units one to one onto whole window pixels. read
 * projects the points (0,0), (1,0) and (0,1), keeping the first as the origin. inside and window
 * then use only that origin, the flip and the viewport, so they hold only while the view that was
 * read is still current.
 */
#include "KPixelGrid.h"

#include "KQueuedRun.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Window position of (x, y, 0, 1): viewport(projection(model(x, y))), column-major.
void windowOf(const float model[16], const float projection[16], const int viewport[4], double x,
              double y, double out[2]) {
    // Only z = 0 and w = 1 are taken, so the model matrix's third column drops out. Dividing by
    // clip w keeps the result right for any projection.
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = model[r] * x + model[4 + r] * y + model[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    out[0] = viewport[0] + (clip[0] / clip[3] + 1) * viewport[2] / 2;
    out[1] = viewport[1] + (clip[1] / clip[3] + 1) * viewport[3] / 2;
}

bool near(double v, double to) {
    return std::fabs(v - to) < 1e-4;
}

} // namespace

bool KPixelGrid::read(KPixelGrid& grid) {
    float model[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i)
        grid.viewport[i] = viewport[i];
    double right[2], up[2];
    windowOf(model, projection, grid.viewport, 0, 0, grid.origin);
    windowOf(model, projection, grid.viewport, 1, 0, right);
    windowOf(model, projection, grid.viewport, 0, 1, up);
    const double* origin = grid.origin;
    // An orthographic projection whose top is 0 and whose bottom is the height puts (0,1) one
    // pixel lower in the window, giving -1.
    grid.flip = up[1] - origin[1] < 0 ? -1 : 1;
    // Each unit step must move exactly one pixel along its own axis (within 1e-4), and the origin
    // must sit on a whole pixel, so whole units land on pixel corners.
    return near(right[0] - origin[0], 1) && near(right[1] - origin[1], 0) &&
           near(up[0] - origin[0], 0) && near(up[1] - origin[1], grid.flip) &&
           near(origin[0], std::round(origin[0])) && near(origin[1], std::round(origin[1]));
}

bool KPixelGrid::inside(const float* vertices, int count) const {
    for (int i = 0; i < count; ++i) {
        const float* position = vertices + i * KVertexLayout::kPositionFloats;
        const double x = origin[0] + position[0];
        const double y = origin[1] + flip * position[1];
        if (x < viewport[0] || x > viewport[0] + viewport[2] || y < viewport[1] ||
            y > viewport[1] + viewport[3])
            return false;
    }
    return true;
}

void KPixelGrid::window(const float* vertices, int v, float out[2]) const {
    const float* position = vertices + v * KVertexLayout::kPositionFloats;
    out[0] = float(origin[0] + position[0]);
    out[1] = float(origin[1] + flip * position[1]);
}
