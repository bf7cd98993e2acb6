// The quad queue (one glDrawArrays per run of quads that share texture, blending and target),
// the explicitly batched quads on it, and the triangles drawn at once.

#include "KGraphicGL.h"

#include "KGLBlitProgram.h"
#include "KOpaqueQuad.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

float KGraphicGL::g_fVertexBuf[(kBatchVertices + 4) * 3];
float KGraphicGL::g_fColorBuf[(kBatchVertices + 4) * 4];
float KGraphicGL::g_fTexCoordBuf[(kBatchVertices + 4) * 2];
int KGraphicGL::g_nVCount = 0;
bool KGraphicGL::g_bArraysEnabled = false;
bool KGraphicGL::_queueExplicit = false;
bool KGraphicGL::_runOpaque = true;
bool KGraphicGL::_runOpaqueOnCentres = true;
bool KGraphicGL::_runOnTexelCentres = true;
bool KGraphicGL::_runWhite = true;
unsigned KGraphicGL::_filterNow = KGraphicGL::kUnknown;
long KGraphicGL::_batchDraws = 0;
long KGraphicGL::_drawCalls = 0;
long KGraphicGL::_hiddenPixels = 0;
long KGraphicGL::_unblendedQuads = 0;
long KGraphicGL::_opaqueInsides = 0;
unsigned KGraphicGL::_enabledTarget = KGraphicGL::kUnknown;
unsigned KGraphicGL::_blendOn = KGraphicGL::kUnknown;
unsigned KGraphicGL::_blendSourceNow = 0;
unsigned KGraphicGL::_blendDestinationNow = 0;
bool KGraphicGL::_colourKnown = false;
float KGraphicGL::_colourNow[4] = {1, 1, 1, 1};

void KGraphicGL::enableArrays() {
    if (g_bArraysEnabled)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, g_fVertexBuf);
    glColorPointer(4, GL_FLOAT, 0, g_fColorBuf);
    glTexCoordPointer(2, GL_FLOAT, 0, g_fTexCoordBuf);
    g_bArraysEnabled = true;
}

// Textured quads go through the blit program where the context has one; untextured ones, and
// every quad where it has none, through fixed function.
void KGraphicGL::drawQuads(int first, int count, KGLBlitProgram::Colour colour, unsigned target) {
    const bool program = KGLBlitProgram::use(target, colour);
    glDrawArrays(GL_QUADS, first, count);
    if (program)
        KGLBlitProgram::release();
    ++_drawCalls;
}

namespace {
bool whole(float v) {
    return std::floor(v) == v;
}
} // namespace

bool KGraphicGL::onTexelCentres(const float xy[8], const float st[8], float texelsPerS,
                                float texelsPerT) {
    if (texelsPerS <= 0 || texelsPerT <= 0)
        return false;
    const float scale[2] = {texelsPerS, texelsPerT};
    for (int axis = 0; axis < 2; ++axis) {
        const float texel0 = st[axis] * scale[axis];
        const float moved = texel0 - xy[axis];
        const float mirrored = texel0 + xy[axis];
        bool move = true, mirror = true;
        for (int i = 0; i < 4; ++i) {
            const float p = xy[i * 2 + axis];
            const float texel = st[i * 2 + axis] * scale[axis];
            if (!whole(p) || !whole(texel))
                return false;
            move = move && texel - p == moved;
            mirror = mirror && texel + p == mirrored;
        }
        if (!move && !mirror)
            return false;
    }
    return true;
}

namespace {

constexpr GLenum kRectangle = GL_TEXTURE_RECTANGLE_ARB;

// A run of queued quads that a change of texture, blending or texture target closed: it waits,
// with the state it is drawn in, for the queue to be drawn.
struct Run {
    int first = 0; // its vertices
    int count = 0;
    unsigned target = 0;
    unsigned texture = 0;
    unsigned filter = 0;
    unsigned blendOn = 0;
    unsigned source = 0;
    unsigned destination = 0;
    bool opaque = false;          // paints over the screen however it is sampled
    bool opaqueOnCentres = false; // the same when sampled on texel centres
    bool onTexelCentres = false;
    bool white = false;
    bool inside = false; // the opaque insides of a blended run's quads (splitsOpaqueInside)
};

std::vector<Run> gRuns;
int gRunStart = 0;               // the first vertex of the open run
std::vector<KCullQuad> gCull;    // of every queued quad
std::vector<float> gVertexOut;   // the culled queue
std::vector<float> gColourOut;   //
std::vector<float> gTexCoordOut; //
std::vector<float> gCopyWindow;  // window corners of a run copied (copiedRun)

// The projection maps whole units onto whole pixels, one to one, possibly flipped in y: its
// origin's window position, the flip and the viewport, or false.
struct Grid {
    double origin[2];
    double flip;
    GLint viewport[4];
};

bool pixelGrid(Grid& grid) {
    float model[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, grid.viewport);
    const GLint* viewport = grid.viewport;
    // Window position of (x, y, 0, 1): viewport(projection(model(x, y))), column-major.
    auto window = [&](double x, double y, double out[2]) {
        double eye[4], clip[4];
        for (int r = 0; r < 4; ++r)
            eye[r] = model[r] * x + model[4 + r] * y + model[12 + r];
        for (int r = 0; r < 4; ++r)
            clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] +
                      projection[8 + r] * eye[2] + projection[12 + r] * eye[3];
        out[0] = viewport[0] + (clip[0] / clip[3] + 1) * viewport[2] / 2;
        out[1] = viewport[1] + (clip[1] / clip[3] + 1) * viewport[3] / 2;
    };
    double right[2], up[2];
    window(0, 0, grid.origin);
    window(1, 0, right);
    window(0, 1, up);
    auto near = [](double v, double to) { return std::fabs(v - to) < 1e-4; };
    const double* origin = grid.origin;
    grid.flip = up[1] - origin[1] < 0 ? -1 : 1;
    return near(right[0] - origin[0], 1) && near(right[1] - origin[1], 0) &&
           near(up[0] - origin[0], 0) && near(up[1] - origin[1], grid.flip) &&
           near(origin[0], std::round(origin[0])) && near(origin[1], std::round(origin[1]));
}

// Every corner of the vertices lies inside the viewport, so that no quad is clipped.
bool insideViewport(const Grid& grid, const float* vertices, int count) {
    const GLint* viewport = grid.viewport;
    for (int i = 0; i < count; ++i) {
        const double x = grid.origin[0] + vertices[i * 3];
        const double y = grid.origin[1] + grid.flip * vertices[i * 3 + 1];
        if (x < viewport[0] || x > viewport[0] + viewport[2] || y < viewport[1] ||
            y > viewport[1] + viewport[3])
            return false;
    }
    return true;
}

// One corner of a piece of an upright quad: its texture coordinates follow the quad's.
void pieceCorner(const float* xy, const float* st, const float* colour, float x, float y) {
    const float dx = xy[6] - xy[0], dy = xy[3] - xy[1];
    const float s = st[0] + (x - xy[0]) * (st[6] - st[0]) / dx;
    const float t = st[1] + (y - xy[1]) * (st[3] - st[1]) / dy;
    gVertexOut.insert(gVertexOut.end(), {x, y, 0});
    gTexCoordOut.insert(gTexCoordOut.end(), {s, t});
    gColourOut.insert(gColourOut.end(), colour, colour + 4);
}

// A large run drawn texel for pixel, unblended and untinted, is copied onto the window from its
// texture (KGraphicGL::copyQuads) where the context can: a software rasteriser then copies rows
// of texels instead of shading each pixel. The run is copied as it was queued (vertices),
// whatever later quads hide. Only a run of at least a quarter of the viewport: a copy waits for
// what was drawn before it, which a small one does not repay. true with its quads' window
// corners when the run is one.
bool copiedRun(const Grid& grid, const Run& run, const float* vertices, int count,
               std::vector<float>& window) {
    const bool onCentres = run.filter == GL_NEAREST || run.filter == GL_LINEAR;
    const bool paintsOver = run.opaque || (onCentres && run.opaqueOnCentres) || run.blendOn == 0;
    if (!run.onTexelCentres || !run.white || !paintsOver || count < 4 ||
        !insideViewport(grid, vertices, count))
        return false;
    window.resize(size_t(count) * 2);
    for (int v = 0; v < count; ++v) {
        window[size_t(v) * 2] = float(grid.origin[0] + vertices[v * 3]);
        window[size_t(v) * 2 + 1] = float(grid.origin[1] + grid.flip * vertices[v * 3 + 1]);
    }
    double area = 0;
    for (int q = 0; q < count / 4; ++q) {
        const float* w = window.data() + q * 8;
        area += std::fabs(double(w[4] - w[0]) * double(w[5] - w[1]));
    }
    return area * 4 >= double(grid.viewport[2]) * grid.viewport[3];
}

// An opaque inside worth drawing apart from the rest of its quad.
bool largeCover(const KCullQuad& q) {
    constexpr long kLeast = 1024;
    return q.cover.area() >= kLeast;
}

// A blended run whose quads each paint a large rectangle inside them whatever lies below is
// drawn as two: those insides without blending (sparing the rasteriser a read of every pixel
// there), then the rest of the quads blended. Its quads must not overlap one another, and must
// draw the same in pieces: cut texel for pixel with nearest sampling, or all sampled on texel
// centres inside the viewport (drawn nearest then).
bool splitsOpaqueInside(const Run& run, const Grid& grid, const float* vertices) {
    constexpr int kMostQuads = 64;
    const int first = run.first / 4, count = run.count / 4;
    if (run.blendOn != 1 || run.opaque || (run.onTexelCentres && run.opaqueOnCentres) ||
        count == 0 || count > kMostQuads)
        return false;
    const bool nearest =
        run.onTexelCentres && insideViewport(grid, vertices + run.first * 3, run.count);
    bool any = false;
    for (int q = first; q < first + count; ++q) {
        const KCullQuad& quad = gCull[size_t(q)];
        if (!quad.cuttable && !nearest)
            return false;
        any = any || largeCover(quad);
        for (int other = first; other < q; ++other) {
            const KCullRect& a = quad.bounds;
            const KCullRect& b = gCull[size_t(other)].bounds;
            if (a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2)
                return false;
        }
    }
    return any;
}

} // namespace

// A change of texture, blending or texture target closes the open run; it is drawn with the
// rest of the queue.
void KGraphicGL::closeRun() {
    if (_queueExplicit || g_nVCount == gRunStart)
        return;
    gRuns.push_back({gRunStart, g_nVCount - gRunStart, _enabledTarget, _oldBindedText, _filterNow,
                     _blendOn, _blendSourceNow, _blendDestinationNow, _runOpaque,
                     _runOpaqueOnCentres, _runOnTexelCentres, _runWhite});
    gRunStart = g_nVCount;
}

// The queue's runs are drawn in order, each in its own state, and OpenGL is left as the
// pictures set it. On the pixel grid, what quads drawn later certainly cover is left out
// (KCoverCull): a quad hidden whole is skipped, an upright one sampled texel for texel is drawn
// as its visible rectangles. Drawing from arrays leaves the current colour undefined; it is set
// again.
void KGraphicGL::flushQueue() {
    if (g_nVCount == 0 || _queueExplicit)
        return;
    closeRun();
    enableArrays();
    Grid grid;
    const bool onGrid = pixelGrid(grid);
    const float* vertices = g_fVertexBuf;
    const float* colours = g_fColorBuf;
    const float* texCoords = g_fTexCoordBuf;
    std::vector<Run> runs = gRuns;
    // OpenGL's texturing and blending now, put back after the runs.
    GLint bound2D = 0, boundRectangle = 0, blendSource = GL_ONE, blendDestination = GL_ZERO;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound2D);
    glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &boundRectangle);
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    glGetIntegerv(GL_BLEND_DST, &blendDestination);
    const bool on2D = glIsEnabled(GL_TEXTURE_2D), onRectangle = glIsEnabled(kRectangle);
    const bool blending = glIsEnabled(GL_BLEND);
    // Each run's quads as queued (gRuns' index), or -1 for a run that holds part of one.
    std::vector<int> queuedRun(runs.size());
    for (size_t r = 0; r < runs.size(); ++r)
        queuedRun[r] = int(r);
    if (onGrid) {
        const std::vector<std::vector<KCullRect>> left = KCoverCull::visible(gCull);
        bool changed = false;
        for (size_t q = 0; q < left.size() && !changed; ++q)
            changed = !(left[q].size() == 1 && left[q][0] == gCull[q].bounds);
        std::vector<char> split(runs.size());
        for (size_t r = 0; r < runs.size(); ++r) {
            split[r] = splitsOpaqueInside(runs[r], grid, g_fVertexBuf);
            changed = changed || split[r];
        }
        if (changed) {
            gVertexOut.clear();
            gColourOut.clear();
            gTexCoordOut.clear();
            // Quad q's rectangle of pixels as a quad of its own, its texels following.
            auto piece = [&](int q, const KCullRect& p) {
                const float* xy = g_fVertexBuf + q * 12;
                const float corner[8] = {xy[0], xy[1], xy[3], xy[4], xy[6], xy[7], xy[9], xy[10]};
                const float* st = g_fTexCoordBuf + q * 8;
                const float* colour = g_fColorBuf + q * 16;
                // Upright corners in the order of a blit: top left, bottom left, bottom right,
                // top right, whichever way the quad's own go.
                const float x1 = float(p.x1), x2 = float(p.x2);
                const float y1 = float(p.y1), y2 = float(p.y2);
                const float ys[2] = {corner[1] < corner[3] ? y1 : y2,
                                     corner[1] < corner[3] ? y2 : y1};
                const float xs[2] = {corner[0] < corner[6] ? x1 : x2,
                                     corner[0] < corner[6] ? x2 : x1};
                pieceCorner(corner, st, colour, xs[0], ys[0]);
                pieceCorner(corner, st, colour, xs[0], ys[1]);
                pieceCorner(corner, st, colour, xs[1], ys[1]);
                pieceCorner(corner, st, colour, xs[1], ys[0]);
            };
            // What is left of quad q: all of it, or only what lies inside (its opaque inside) or
            // outside a rectangle.
            auto leftOf = [&](int q, const KCullRect* inside, const KCullRect* outside) {
                const std::vector<KCullRect>& pieces = left[size_t(q)];
                const KCullRect& bounds = gCull[size_t(q)].bounds;
                if (!inside && !outside && pieces.size() == 1 && pieces[0] == bounds) {
                    const float* xy = g_fVertexBuf + q * 12;
                    gVertexOut.insert(gVertexOut.end(), xy, xy + 12);
                    gColourOut.insert(gColourOut.end(), g_fColorBuf + q * 16,
                                      g_fColorBuf + q * 16 + 16);
                    gTexCoordOut.insert(gTexCoordOut.end(), g_fTexCoordBuf + q * 8,
                                        g_fTexCoordBuf + q * 8 + 8);
                    return;
                }
                for (const KCullRect& p : pieces) {
                    if (inside) {
                        const KCullRect in{std::max(p.x1, inside->x1), std::max(p.y1, inside->y1),
                                           std::min(p.x2, inside->x2), std::min(p.y2, inside->y2)};
                        if (!in.empty())
                            piece(q, in);
                    } else if (outside) {
                        for (const KCullRect& out : KCoverCull::subtract(p, {*outside}))
                            piece(q, out);
                    } else {
                        piece(q, p);
                    }
                }
            };
            std::vector<Run> cut;
            std::vector<int> cutQueued;
            for (size_t r = 0; r < runs.size(); ++r) {
                const Run& run = runs[r];
                const int firstQuad = run.first / 4, lastQuad = (run.first + run.count) / 4;
                for (int q = firstQuad; q < lastQuad; ++q) {
                    _hiddenPixels += gCull[size_t(q)].bounds.area();
                    for (const KCullRect& p : left[size_t(q)])
                        _hiddenPixels -= p.area();
                }
                if (!split[r]) {
                    Run whole = run;
                    whole.first = int(gVertexOut.size() / 3);
                    for (int q = firstQuad; q < lastQuad; ++q)
                        leftOf(q, nullptr, nullptr);
                    whole.count = int(gVertexOut.size() / 3) - whole.first;
                    cut.push_back(whole);
                    cutQueued.push_back(int(r));
                    continue;
                }
                // The opaque insides unblended, then the rest blended: the quads do not
                // overlap, so the order between them does not matter.
                Run inside = run, rest = run;
                inside.opaque = true;
                inside.inside = true;
                inside.first = int(gVertexOut.size() / 3);
                for (int q = firstQuad; q < lastQuad; ++q)
                    if (largeCover(gCull[size_t(q)]))
                        leftOf(q, &gCull[size_t(q)].cover, nullptr);
                inside.count = int(gVertexOut.size() / 3) - inside.first;
                rest.first = int(gVertexOut.size() / 3);
                for (int q = firstQuad; q < lastQuad; ++q)
                    if (largeCover(gCull[size_t(q)]))
                        leftOf(q, nullptr, &gCull[size_t(q)].cover);
                    else
                        leftOf(q, nullptr, nullptr);
                rest.count = int(gVertexOut.size() / 3) - rest.first;
                cut.push_back(inside);
                cutQueued.push_back(-1);
                cut.push_back(rest);
                cutQueued.push_back(-1);
            }
            runs.swap(cut);
            queuedRun.swap(cutQueued);
            vertices = gVertexOut.data();
            colours = gColourOut.data();
            texCoords = gTexCoordOut.data();
            glVertexPointer(3, GL_FLOAT, 0, vertices);
            glColorPointer(4, GL_FLOAT, 0, colours);
            glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
        }
    }
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        if (run.count == 0)
            continue;
        // Its quads as queued, before what later quads hide was cut out.
        const Run& queued = gRuns[size_t(std::max(queuedRun[r], 0))];
        if (onGrid && queuedRun[r] >= 0 && run.target != kUnknown && run.target != 0 &&
            run.texture != kNoTexture &&
            copiedRun(grid, run, g_fVertexBuf + queued.first * 3, queued.count, gCopyWindow) &&
            copyQuads(run.target, run.texture, gCopyWindow.data(),
                      g_fTexCoordBuf + queued.first * 2, queued.count / 4))
            continue;
        if (run.target != kUnknown) {
            enableTarget(run.target);
            if (run.target)
                glBindTexture(run.target, run.texture == kNoTexture ? 0 : run.texture);
        }
        // A run whose pixel centres all land on texel centres, inside the screen, draws the
        // same however the rasteriser splits and samples it. Linear filtering there reads four
        // texels for the one it shows: the run samples the nearest. Each quad has one colour,
        // so smooth shading draws the same colours as flat; with it the rasteriser fills an
        // upright quad as one rectangle rather than two triangles.
        const bool exact = run.onTexelCentres && onGrid &&
                           insideViewport(grid, vertices + run.first * 3, run.count);
        const bool nearest =
            exact && run.filter == GL_LINEAR && run.target != 0 && run.target != kUnknown;
        if (nearest) {
            glTexParameteri(run.target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(run.target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        if (exact)
            glShadeModel(GL_SMOOTH);
        // Blending that cannot change a pixel only costs the rasteriser a read of every pixel
        // covered: the run goes without it.
        const bool onCentres = exact && (nearest || run.filter == GL_NEAREST);
        const bool paintsOver = run.opaque || (onCentres && run.opaqueOnCentres);
        if (run.blendOn == 1 && !paintsOver) {
            glEnable(GL_BLEND);
            glBlendFunc(run.source, run.destination);
        } else if (run.blendOn != kUnknown) {
            glDisable(GL_BLEND);
            if (run.inside)
                _opaqueInsides += run.count / 4;
            else if (run.blendOn == 1)
                _unblendedQuads += run.count / 4;
        }
        // Texels times white are the texels: such a run that is white takes them as they are,
        // sparing the rasteriser a multiplication per pixel (the blit program's white one has
        // no colour at all; it ignores the texture environment).
        const bool replace = exact && run.white;
        if (replace)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        using Colour = KGLBlitProgram::Colour;
        drawQuads(run.first, run.count,
                  replace ? Colour::White : (exact ? Colour::Smooth : Colour::Flat), run.target);
        if (replace)
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (exact)
            glShadeModel(GL_FLAT);
        if (nearest) {
            glTexParameteri(run.target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(run.target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        }
    }
    if (vertices != g_fVertexBuf) {
        glVertexPointer(3, GL_FLOAT, 0, g_fVertexBuf);
        glColorPointer(4, GL_FLOAT, 0, g_fColorBuf);
        glTexCoordPointer(2, GL_FLOAT, 0, g_fTexCoordBuf);
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(bound2D));
    glBindTexture(kRectangle, GLuint(boundRectangle));
    (on2D ? glEnable : glDisable)(GL_TEXTURE_2D);
    (onRectangle ? glEnable : glDisable)(kRectangle);
    (blending ? glEnable : glDisable)(GL_BLEND);
    glBlendFunc(GLenum(blendSource), GLenum(blendDestination));
    gRuns.clear();
    gCull.clear();
    gRunStart = 0;
    g_nVCount = 0;
    if (_colourKnown)
        glColor4fv(_colourNow);
}

void KGraphicGL::queueQuad(const float xy[8], const float st[8], bool opaqueTexels,
                           bool opaqueOnCentres, float texelsPerS, float texelsPerT,
                           const KCullQuad* cull) {
    const float* colour = currentColour();
    // Explicitly batched quads wait for endBatching: a blit between them is drawn at once, from
    // the room behind them.
    if (!_queueExplicit && g_nVCount + 4 > kBatchVertices)
        flushQueue();
    const int at = g_nVCount;
    if (at == gRunStart) {
        _runOpaque = true;
        _runOpaqueOnCentres = true;
        _runOnTexelCentres = true;
        _runWhite = true;
    }
    _runWhite = _runWhite && colour[0] == 1 && colour[1] == 1 && colour[2] == 1 && colour[3] == 1;
    _runOnTexelCentres = _runOnTexelCentres && onTexelCentres(xy, st, texelsPerS, texelsPerT);
    _runOpaque = _runOpaque && KOpaqueQuad::paintsOver(_blendSourceNow, _blendDestinationNow,
                                                       colour[3], opaqueTexels);
    _runOpaqueOnCentres =
        _runOpaqueOnCentres &&
        KOpaqueQuad::paintsOver(_blendSourceNow, _blendDestinationNow, colour[3], opaqueOnCentres);
    for (int i = 0; i < 4; ++i) {
        float* v = g_fVertexBuf + (at + i) * 3;
        v[0] = xy[i * 2];
        v[1] = xy[i * 2 + 1];
        v[2] = 0;
        g_fTexCoordBuf[(at + i) * 2] = st[i * 2];
        g_fTexCoordBuf[(at + i) * 2 + 1] = st[i * 2 + 1];
        std::copy(colour, colour + 4, g_fColorBuf + (at + i) * 4);
    }
    if (!_queueExplicit) {
        gCull.push_back(cull ? *cull : KCullQuad{quadBounds(xy), false, {}});
        g_nVCount += 4;
        return;
    }
    enableArrays();
    drawQuads(at, 4, KGLBlitProgram::Colour::Flat, _enabledTarget);
    glColor4fv(_colourNow);
}

KCullRect KGraphicGL::quadBounds(const float xy[8]) {
    float x1 = xy[0], x2 = xy[0], y1 = xy[1], y2 = xy[1];
    for (int i = 1; i < 4; ++i) {
        x1 = std::min(x1, xy[i * 2]);
        x2 = std::max(x2, xy[i * 2]);
        y1 = std::min(y1, xy[i * 2 + 1]);
        y2 = std::max(y2, xy[i * 2 + 1]);
    }
    // Far outside any screen, a quad is kept as it is.
    if (!(std::fabs(x1) < 1e6f && std::fabs(x2) < 1e6f && std::fabs(y1) < 1e6f &&
          std::fabs(y2) < 1e6f))
        return {};
    return {int(std::floor(x1)), int(std::floor(y1)), int(std::ceil(x2)), int(std::ceil(y2))};
}

KCullQuad KGraphicGL::cullQuad(const float xy[8], const float st[8]) const {
    KCullQuad q{quadBounds(xy), false, {}};
    if (q.bounds.empty())
        return q;
    // Upright, on whole units, in the corner order of a blit (see texturedQuad).
    const bool upright = xy[0] == xy[2] && xy[4] == xy[6] && xy[1] == xy[7] && xy[3] == xy[5] &&
                         st[0] == st[2] && st[4] == st[6] && st[1] == st[7] && st[3] == st[5];
    if (!upright || q.bounds.area() != long(std::fabs((xy[6] - xy[0]) * (xy[3] - xy[1]))))
        return q;
    // Texel for pixel, moved or mirrored: the texel corners are whole texels and the quad is as
    // large as its source.
    const float perS = _textureTarget == GL_TEXTURE_2D ? _textureWidth : 1;
    const float perT = _textureTarget == GL_TEXTURE_2D ? _textureHeight : 1;
    long texel[4];
    const float at[4] = {st[0] * perS, st[6] * perS, st[1] * perT, st[3] * perT};
    for (int i = 0; i < 4; ++i) {
        texel[i] = std::lround(at[i]);
        if (!(std::fabs(at[i] - float(texel[i])) <= 1e-3f))
            return q;
    }
    const KCullRect source{int(std::min(texel[0], texel[1])), int(std::min(texel[2], texel[3])),
                           int(std::max(texel[0], texel[1])), int(std::max(texel[2], texel[3]))};
    if (source.x2 - source.x1 != q.bounds.x2 - q.bounds.x1 ||
        source.y2 - source.y1 != q.bounds.y2 - q.bounds.y1)
        return q;
    // Nearest sampling picks the same texel for a pixel of any piece of the quad.
    q.cuttable = !_linearFiltering;
    // What the quad paints hides what lies below when the screen takes no part in it: any
    // texels under one / zero or without blending; opaque texels in an opaque colour under
    // source alpha / one minus source alpha, all of the source or the largest rectangle of them
    // inside it.
    const float* colour = currentColour();
    KCullRect hiding;
    if (_blendOn == 0 ||
        (_blendOn == 1 && _blendSourceNow == GL_ONE && _blendDestinationNow == GL_ZERO))
        hiding = source;
    else if (_blendOn == 1 && _blendSourceNow == GL_SRC_ALPHA &&
             _blendDestinationNow == GL_ONE_MINUS_SRC_ALPHA && colour[3] == 1)
        hiding = _opaque || _opaqueMask.opaque(source.x1, source.y1, source.x2, source.y2)
                     ? source
                     : opaqueInside(source);
    if (hiding.empty())
        return q;
    // Those texels on the screen: texel u lies at the quad's first corner moved by u - texel[0]
    // whole pixels, or mirrored.
    const int signS = (xy[6] - xy[0] > 0) == (texel[1] - texel[0] > 0) ? 1 : -1;
    const int signT = (xy[3] - xy[1] > 0) == (texel[3] - texel[2] > 0) ? 1 : -1;
    const int xs[2] = {int(xy[0]) + signS * (hiding.x1 - int(texel[0])),
                       int(xy[0]) + signS * (hiding.x2 - int(texel[0]))};
    const int ys[2] = {int(xy[1]) + signT * (hiding.y1 - int(texel[2])),
                       int(xy[1]) + signT * (hiding.y2 - int(texel[2]))};
    q.cover = {std::min(xs[0], xs[1]), std::min(ys[0], ys[1]), std::max(xs[0], xs[1]),
               std::max(ys[0], ys[1])};
    // A filter may read a texel beside the hiding ones at their edge pixels.
    if (_linearFiltering)
        q.cover = {q.cover.x1 + 1, q.cover.y1 + 1, q.cover.x2 - 1, q.cover.y2 - 1};
    return q;
}

KCullRect KGraphicGL::opaqueInside(const KCullRect& source) const {
    const std::array<int, 4> key = {source.x1, source.y1, source.x2, source.y2};
    const auto found = _opaqueInside.find(key);
    if (found != _opaqueInside.end())
        return found->second;
    // A sheet drawn in many pieces keeps the first few hundred.
    if (_opaqueInside.size() >= kMostOpaqueInside)
        return {};
    const KCullRect inside = _opaqueMask.largestOpaque(source.x1, source.y1, source.x2, source.y2);
    _opaqueInside.emplace(key, inside);
    return inside;
}

void KGraphicGL::queuePictureQuad(const float xy[8], const float st[8]) const {
    const auto exact = [](float size) {
        return size > 0 && std::exp2(std::round(std::log2(size))) == size;
    };
    float perS = 1, perT = 1;
    if (_textureTarget == GL_TEXTURE_2D) {
        perS = exact(_textureWidth) ? _textureWidth : 0;
        perT = exact(_textureHeight) ? _textureHeight : 0;
    }
    const KCullQuad cull = cullQuad(xy, st);
    bool opaqueTexels = _opaque, opaqueOnCentres = _opaque;
    if (!_opaque && !_opaqueMask.empty()) {
        // The texels the quad reads, in texels of the picture (which starts the texture).
        const float size[2] = {_textureTarget == GL_TEXTURE_2D ? _textureWidth : 1,
                               _textureTarget == GL_TEXTURE_2D ? _textureHeight : 1};
        float texel[8];
        for (int i = 0; i < 8; ++i)
            texel[i] = st[i] * size[i % 2];
        const float clampedTo[2] = {_textureWidth, _textureHeight};
        const bool clamped = !_textureWrap || _textureTarget != GL_TEXTURE_2D;
        const KCullRect read =
            KOpaqueQuad::texelsRead(texel, _linearFiltering, clamped ? clampedTo : nullptr);
        const KCullRect onCentres = KOpaqueQuad::texelsOnCentres(texel);
        opaqueTexels = _opaqueMask.opaque(read.x1, read.y1, read.x2, read.y2);
        opaqueOnCentres =
            _opaqueMask.opaque(onCentres.x1, onCentres.y1, onCentres.x2, onCentres.y2);
    }
    queueQuad(xy, st, opaqueTexels, opaqueOnCentres, perS, perT, &cull);
}

// Quads a blit queued before are drawn first: the explicit batch starts on an empty queue.
void KGraphicGL::beginBatching() {
    flushQueue();
    g_nVCount = 0;
    _queueExplicit = false;
}

void KGraphicGL::endBatching() {
    if (g_nVCount == 0)
        return;
    if (!_queueExplicit) {
        flushQueue();
        return;
    }
    // Still marked explicit, the queue stays put while the texture and blending change.
    bindTexture(_textureName);
    blendOn();
    enableArrays();
    drawQuads(0, g_nVCount, KGLBlitProgram::Colour::Flat, _enabledTarget);
    ++_batchDraws;
    g_nVCount = 0;
    _queueExplicit = false;
    _colourKnown = false;
    useColour(1, 1, 1, 1);
}

// A quad that finds the queue full flushes it first, through the interface. Quads a blit
// queued are drawn before the first explicitly batched one.
void KGraphicGL::makeBatchRoom() {
    flushQueue();
    if (_queueExplicit && g_nVCount + 4 > kBatchVertices) {
        endBatching();
        beginBatching();
    }
    _queueExplicit = true;
}

void KGraphicGL::queueVertex(float x, float y, float s, float t, const float colour[4]) const {
    float* v = g_fVertexBuf + g_nVCount * 3;
    v[0] = x;
    v[1] = screenHeight - y;
    v[2] = 0;
    float* st = g_fTexCoordBuf + g_nVCount * 2;
    st[0] = _textureTarget == GL_TEXTURE_2D ? s / _textureWidth : s;
    st[1] = _textureTarget == GL_TEXTURE_2D ? t / _textureHeight : t;
    std::copy(colour, colour + 4, g_fColorBuf + g_nVCount * 4);
    ++g_nVCount;
}

void KGraphicGL::blitBatchedFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                float zoom, float alpha, float cx, float cy) {
    if (!textureReady())
        return;
    if (zoom <= 0 || alpha <= 0)
        return;
    makeBatchRoom();
    const float w = sx2 - sx1;
    const float h = sy2 - sy1;
    const float px = w / 2 + cx;
    const float py = h / 2 + cy;
    const float left = px + dx - px * zoom;
    const float right = left + w * zoom;
    const float top = py + dy - py * zoom;
    const float bottom = top + h * zoom;
    const float colour[4] = {_blitColorSet ? _blitColor[0] : 1, _blitColorSet ? _blitColor[1] : 1,
                             _blitColorSet ? _blitColor[2] : 1,
                             _blitColorSet ? _blitColor[3] * alpha : alpha};
    queueVertex(left, top, sx1, sy1, colour);
    queueVertex(left, bottom, sx1, sy2, colour);
    queueVertex(right, bottom, sx2, sy2, colour);
    queueVertex(right, top, sx2, sy1, colour);
}

void KGraphicGL::blitBatchedArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3,
                                          float sy3, float sx4, float sy4, float dx1, float dy1,
                                          float dx2, float dy2, float dx3, float dy3, float dx4,
                                          float dy4) {
    if (!textureReady())
        return;
    makeBatchRoom();
    static const float white[4] = {1, 1, 1, 1};
    const float* colour = _blitColorSet ? _blitColor : white;
    queueVertex(dx1, dy1, sx1, sy1, colour);
    queueVertex(dx2, dy2, sx2, sy2, colour);
    queueVertex(dx3, dy3, sx3, sy3, colour);
    queueVertex(dx4, dy4, sx4, sy4, colour);
}

// Each corner goes as the homogeneous point (|w| x, |w| (H - y), z, |w|): the same place on the
// screen, with texture coordinates interpolated as for a corner |w| away.
void KGraphicGL::perspectiveTriangle(const float st[6], const float xyzw[12], const float* light) {
    if (!textureReady())
        return;
    flushQueue();
    bindTexture(_textureName);
    blendOn();
    static const float white[4] = {1, 1, 1, 1};
    const float* colour = _blitColorSet ? _blitColor : white;
    if (light) {
        glShadeModel(GL_SMOOTH);
        _colourKnown = false;
    } else {
        useColour(colour[0], colour[1], colour[2], colour[3]);
    }
    const bool normalise = _textureTarget == GL_TEXTURE_2D;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) {
        if (light) {
            const float l = light[i];
            glColor4f(colour[0] * l, colour[1] * l, colour[2] * l, _blitColorSet ? colour[3] : 1);
        }
        const float s = st[i * 2];
        const float t = st[i * 2 + 1];
        glTexCoord2f(normalise ? s / _textureWidth : s, normalise ? t / _textureHeight : t);
        const float* p = xyzw + i * 4;
        const float w = std::fabs(p[3]);
        glVertex4f(w * p[0], w * (screenHeight - p[1]), p[2], w);
    }
    glEnd();
    if (light)
        glShadeModel(GL_FLAT);
}

void KGraphicGL::blitBatchedPerspectiveTriangle(float s1, float t1, float s2, float t2, float s3,
                                                float t3, float x1, float y1, float z1, float w1,
                                                float x2, float y2, float z2, float w2, float x3,
                                                float y3, float z3, float w3) {
    const float st[6] = {s1, t1, s2, t2, s3, t3};
    const float xyzw[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    perspectiveTriangle(st, xyzw, nullptr);
}

void KGraphicGL::blitBatchedPerspectiveTriangleLit(float s1, float t1, float s2, float t2, float s3,
                                                   float t3, float x1, float y1, float z1, float w1,
                                                   float l1, float x2, float y2, float z2, float w2,
                                                   float l2, float x3, float y3, float z3, float w3,
                                                   float l3) {
    const float st[6] = {s1, t1, s2, t2, s3, t3};
    const float xyzw[12] = {x1, y1, z1, w1, x2, y2, z2, w2, x3, y3, z3, w3};
    const float light[3] = {l1, l2, l3};
    perspectiveTriangle(st, xyzw, light);
}

void KGraphicGL::drawBatchedTriangle(float x1, float y1, float x2, float y2, float x3, float y3) {
    untextured();
    blendOn();
    if (_blitColorSet)
        useColour(_blitColor[0], _blitColor[1], _blitColor[2], _blitColor[3]);
    else
        useColour(1, 1, 1, 1);
    glBegin(GL_TRIANGLES);
    glVertex2f(std::trunc(x1), std::trunc(screenHeight - y1));
    glVertex2f(std::trunc(x2), std::trunc(screenHeight - y2));
    glVertex2f(std::trunc(x3), std::trunc(screenHeight - y3));
    glEnd();
    useColour(1, 1, 1, 1);
}
