// The quad queue (one glDrawArrays per run of quads that share texture, blending and target),
// the explicitly batched quads on it, and the triangles drawn at once.

#include "KGraphicGL.h"

#include "KGLBlitProgram.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

float KGraphicGL::g_fVertexBuf[(kBatchVertices + 4) * 3];
float KGraphicGL::g_fColorBuf[(kBatchVertices + 4) * 4];
float KGraphicGL::g_fTexCoordBuf[(kBatchVertices + 4) * 2];
int KGraphicGL::g_nVCount = 0;
bool KGraphicGL::g_bArraysEnabled = false;
bool KGraphicGL::_queueExplicit = false;
bool KGraphicGL::_runOpaque = true;
bool KGraphicGL::_runOnTexelCentres = true;
bool KGraphicGL::_runWhite = true;
unsigned KGraphicGL::_filterNow = KGraphicGL::kUnknown;
long KGraphicGL::_batchDraws = 0;
long KGraphicGL::_drawCalls = 0;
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
void KGraphicGL::drawQuads(int first, int count, bool smooth) {
    const bool program = KGLBlitProgram::use(_enabledTarget, !smooth);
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

bool KGraphicGL::runOnPixelGrid() {
    float model[16], projection[16];
    GLint viewport[4];
    glGetFloatv(GL_MODELVIEW_MATRIX, model);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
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
    double origin[2], right[2], up[2];
    window(0, 0, origin);
    window(1, 0, right);
    window(0, 1, up);
    auto near = [](double v, double to) { return std::fabs(v - to) < 1e-4; };
    const double flip = up[1] - origin[1] < 0 ? -1 : 1;
    if (!near(right[0] - origin[0], 1) || !near(right[1] - origin[1], 0) ||
        !near(up[0] - origin[0], 0) || !near(up[1] - origin[1], flip) ||
        !near(origin[0], std::round(origin[0])) || !near(origin[1], std::round(origin[1])))
        return false;
    // Inside the viewport, so that no quad of the run is clipped.
    for (int i = 0; i < g_nVCount; ++i) {
        const double x = origin[0] + g_fVertexBuf[i * 3];
        const double y = origin[1] + flip * g_fVertexBuf[i * 3 + 1];
        if (x < viewport[0] || x > viewport[0] + viewport[2] || y < viewport[1] ||
            y > viewport[1] + viewport[3])
            return false;
    }
    return true;
}

// The queue is drawn with the texture and blending OpenGL has: every change of either drew it
// first. Drawing from arrays leaves the current colour undefined; it is set again.
void KGraphicGL::flushQueue() {
    if (g_nVCount == 0 || _queueExplicit)
        return;
    enableArrays();
    // Blending that cannot change a pixel only costs the rasteriser a read of every pixel
    // covered: the run goes without it, and OpenGL is left as the pictures set it.
    const bool skipBlend = _runOpaque && _blendOn == 1;
    if (skipBlend)
        glDisable(GL_BLEND);
    // A run whose pixel centres all land on texel centres, inside the screen, draws the same
    // however the rasteriser splits and samples it. Linear filtering there reads four texels
    // for the one it shows: the run samples the nearest. Each quad has one colour, so smooth
    // shading draws the same colours as flat; with it the rasteriser fills an upright quad as
    // one rectangle rather than two triangles.
    const unsigned target = _enabledTarget;
    const bool exact = _runOnTexelCentres && runOnPixelGrid();
    const bool nearest = exact && _filterNow == GL_LINEAR && target != 0 && target != kUnknown;
    if (nearest) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    if (exact)
        glShadeModel(GL_SMOOTH);
    // Texels times white are the texels: such a run that is white takes them as they are,
    // sparing the rasteriser a multiplication per pixel.
    // (The blit program, where there is one, ignores the texture environment.)
    const bool replace = exact && _runWhite;
    if (replace)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    drawQuads(0, g_nVCount, exact);
    if (replace)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    if (exact)
        glShadeModel(GL_FLAT);
    if (nearest) {
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    if (skipBlend)
        glEnable(GL_BLEND);
    g_nVCount = 0;
    if (_colourKnown)
        glColor4fv(_colourNow);
}

void KGraphicGL::queueQuad(const float xy[8], const float st[8], bool opaqueTexture,
                           float texelsPerS, float texelsPerT) {
    const float* colour = currentColour();
    // Explicitly batched quads wait for endBatching: a blit between them is drawn at once, from
    // the room behind them.
    if (!_queueExplicit && g_nVCount + 4 > kBatchVertices)
        flushQueue();
    const int at = g_nVCount;
    if (at == 0) {
        _runOpaque = true;
        _runOnTexelCentres = true;
        _runWhite = true;
    }
    _runWhite = _runWhite && colour[0] == 1 && colour[1] == 1 && colour[2] == 1 && colour[3] == 1;
    _runOnTexelCentres = _runOnTexelCentres && onTexelCentres(xy, st, texelsPerS, texelsPerT);
    const bool replaces = _blendSourceNow == GL_ONE && _blendDestinationNow == GL_ZERO;
    const bool covers = opaqueTexture && colour[3] == 1 && _blendSourceNow == GL_SRC_ALPHA &&
                        _blendDestinationNow == GL_ONE_MINUS_SRC_ALPHA;
    _runOpaque = _runOpaque && (replaces || covers);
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
        g_nVCount += 4;
        return;
    }
    enableArrays();
    drawQuads(at, 4, false);
    glColor4fv(_colourNow);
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
    queueQuad(xy, st, _opaque, perS, perT);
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
    drawQuads(0, g_nVCount, false);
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
