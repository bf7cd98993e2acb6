#include "KRunCopy.h"

#include "KGLCaps.h"
#include "KQuadCopy.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>

namespace {

using Layout = KVertexLayout;
// A quad's window corners: x, y pairs, as KQuadCopy takes them.
constexpr int kQuadWindowFloats = Layout::kQuadVertices * 2;

} // namespace

bool KRunCopy::plan(const KPixelGrid& grid, const KQueuedRun& run, const KQuadArrays& queued) {
    _copies.clear();
    return worthCopying(grid, run, queued.vertices + run.first * Layout::kPositionFloats) &&
           planQuads(run.target, run.texture,
                     queued.texCoords + run.first * Layout::kTexCoordFloats, run.quads());
}

bool KRunCopy::worthCopying(const KPixelGrid& grid, const KQueuedRun& run, const float* vertices) {
    const bool onCentres = run.filter == GL_NEAREST || run.filter == GL_LINEAR;
    const bool paintsOver = run.opaque || (onCentres && run.opaqueOnCentres) || run.blendOn == 0;
    if (!run.onTexelCentres || !run.white || !paintsOver || run.quads() < 1 ||
        !grid.inside(vertices, run.count))
        return false;
    _window.resize(size_t(run.count) * 2);
    for (int v = 0; v < run.count; ++v)
        grid.window(vertices, v, _window.data() + size_t(v) * 2);
    double area = 0;
    for (int q = 0; q < run.quads(); ++q) {
        const float* w = _window.data() + q * kQuadWindowFloats;
        area += std::fabs(double(w[4] - w[0]) * double(w[5] - w[1]));
    }
    return area * 4 >= double(grid.viewport[2]) * grid.viewport[3];
}

bool KRunCopy::planQuads(unsigned target, unsigned texture, const float* texCoords, int quads) {
    const KGLFramebuffers* fb = KGLCaps::framebuffers();
    // Rectangle textures only, whose coordinates are texels already.
    if (!fb || !fb->blit || texture == 0 || quads <= 0 || target != GL_TEXTURE_RECTANGLE_ARB)
        return false;
    // Only onto the window, and whole: a blit knows no clip but the scissor's, which is left to
    // the drawing.
    GLint drawing = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    if (drawing != 0 || glIsEnabled(GL_SCISSOR_TEST))
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &bound);
    glBindTexture(target, texture);
    GLint held[2] = {0, 0};
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &held[0]);
    glGetTexLevelParameteriv(target, 0, GL_TEXTURE_HEIGHT, &held[1]);
    glBindTexture(target, GLuint(bound));
    // Every quad's copies first: a run with a quad that is not one is drawn.
    for (int q = 0; q < quads; ++q) {
        _one.clear();
        if (!KQuadCopy::copies(_window.data() + q * kQuadWindowFloats,
                               texCoords + q * Layout::kQuadTexCoordFloats, held[0], held[1],
                               _one)) {
            _copies.clear();
            return false;
        }
        _copies.insert(_copies.end(), _one.begin(), _one.end());
    }
    _target = target;
    _texture = texture;
    return true;
}

bool KRunCopy::copy() {
    const KGLFramebuffers* fb = KGLCaps::framebuffers();
    if (_copies.empty() || !fb)
        return false;
    // A framebuffer of our own to read the texture through, made for the copies: a name kept
    // from an earlier context could name another's framebuffer in this one.
    GLint reading = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    GLuint from = 0;
    fb->gen(1, &from);
    fb->bind(GL_READ_FRAMEBUFFER, from);
    fb->attachTexture(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _target, _texture, 0);
    const bool complete = fb->status(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete)
        for (const KCopyRect& r : _copies)
            fb->blit(r.sx0, r.sy0, r.sx1, r.sy1, r.dx0, r.dy0, r.dx1, r.dy1, GL_COLOR_BUFFER_BIT,
                     GL_NEAREST);
    fb->bind(GL_READ_FRAMEBUFFER, GLuint(reading));
    fb->remove(1, &from);
    _copies.clear();
    return complete;
}
