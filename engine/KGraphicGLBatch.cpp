// The explicitly batched quads and triangles, and how a picture's quad goes to the draw queue
// (KDrawQueue): with whether the texels it reads are opaque.

#include "KGraphicGL.h"

#include "KOpaqueQuad.h"

#include <GL/gl.h>

#include <cmath>

// A picture's quad is queued with two opacity answers: whether every texel it may read is opaque,
// and whether the texels under its corners' centres are. perS and perT are texels per unit of
// texture coordinate. They are 1 for a non-2D target, whose coordinates are already texels. For a
// 2D texture sized by a power of two they are its width or height, and for any other 2D size they
// are 0.
void KGraphicGL::queuePictureQuad(const float xy[8], const float st[8]) const {
    // True only for a positive power of two. 256 gives log2 8 and exp2 256, which is equal; 300
    // gives log2 about 8.23, rounded to 8, and exp2 256, which is not.
    const auto exact = [](float size) {
        return size > 0 && std::exp2(std::round(std::log2(size))) == size;
    };
    float perS = 1, perT = 1;
    if (_textureTarget == GL_TEXTURE_2D) {
        perS = exact(_textureWidth) ? _textureWidth : 0;
        perT = exact(_textureHeight) ? _textureHeight : 0;
    }
    // A wholly opaque picture needs no mask lookup, and both answers are true. A picture that is
    // not opaque and has an empty mask gets false for both.
    bool opaqueTexels = _opaque, opaqueOnCentres = _opaque;
    if (!_opaque && !_opaqueMask.empty()) {
        // The texels the quad reads, in texels of the picture (which starts the texture).
        const float size[2] = {_textureTarget == GL_TEXTURE_2D ? _textureWidth : 1,
                               _textureTarget == GL_TEXTURE_2D ? _textureHeight : 1};
        float texel[8];
        // 2D coordinates are normalised, so st 0.5 on a 256-wide texture becomes texel 128; other
        // targets are multiplied by 1.
        for (int i = 0; i < 8; ++i)
            texel[i] = st[i] * size[i % 2];
        const float clampedTo[2] = {_textureWidth, _textureHeight};
        // texelsRead is given the texture size as a bound only when wrapping is off or the target
        // is not 2D; otherwise it gets nullptr.
        const bool clamped = !_textureWrap || _textureTarget != GL_TEXTURE_2D;
        const KGridRect read =
            KOpaqueQuad::texelsRead(texel, _linearFiltering, clamped ? clampedTo : nullptr);
        const KGridRect onCentres = KOpaqueQuad::texelsOnCentres(texel);
        // The mask is asked about each rectangle by its two corners: once for the filtered read
        // and once for the centres.
        opaqueTexels = _opaqueMask.opaque(read.x1, read.y1, read.x2, read.y2);
        opaqueOnCentres =
            _opaqueMask.opaque(onCentres.x1, onCentres.y1, onCentres.x2, onCentres.y2);
    }
    _queue.queueQuad(xy, st, opaqueTexels, opaqueOnCentres, perS, perT);
}

// Quads a blit queued before are drawn first: the explicit batch starts on an empty queue.
void KGraphicGL::beginBatching() {
    _queue.beginBatch();
}

// Does nothing when nothing is queued. With no open batch, the queued vertices are ordinary quads
// and a flush draws them. With an open batch, they are drawn as the batch under the picture's
// texture with blending on.
void KGraphicGL::endBatching() {
    if (_queue.queuedVertices() == 0)
        return;
    if (!_queue.batchOpen()) {
        _queue.flush();
        return;
    }
    // Still open, the batch stays put while the texture and blending change.
    bindTexture(_textureName);
    blendOn();
    _queue.drawBatch();
}

// A quad that finds the batch full draws it first, through the interface. Quads a blit queued
// are drawn before the first explicitly batched one.
void KGraphicGL::makeBatchRoom() {
    _queue.flush();
    // A full batch is drawn by endBatching and restarted empty, so the vertices that follow go
    // into a fresh batch.
    if (_queue.batchFull()) {
        endBatching();
        beginBatching();
    }
    // Marking the batch open is what makes endBatching draw it with drawBatch rather than flush
    // it.
    _queue.openBatch();
}

// Turns a corner from screen coordinates (y down) into y up against screenHeight. For a 2D
// texture, s and t are divided by the size, so s 128 on a 512-wide texture becomes 0.25.
void KGraphicGL::queueVertex(float x, float y, float s, float t, const float colour[4]) const {
    const bool normalise = _textureTarget == GL_TEXTURE_2D;
    _queue.batchVertex(x, screenHeight - y, normalise ? s / _textureWidth : s,
                       normalise ? t / _textureHeight : t, colour);
}

// Zooms the source rectangle about a pivot at its centre moved by (cx, cy), keeping the pivot
// where an unzoomed blit at (dx, dy) would put it; no angle is taken. With w 100, cx 0, dx 10 and
// zoom 2: px is 50, left is 10 + 50 - 100 = -40, right is 160, and the centre stays at 60.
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
    // The colour is the blit colour with its alpha scaled by alpha, or white at alpha.
    const float colour[4] = {_blitColorSet ? _blitColor[0] : 1, _blitColorSet ? _blitColor[1] : 1,
                             _blitColorSet ? _blitColor[2] : 1,
                             _blitColorSet ? _blitColor[3] * alpha : alpha};
    // Corners go top-left, bottom-left, bottom-right, top-right, each with its source corner.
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
    // Corners are queued in the order given, each with the matching source corner, in the blit
    // colour or white. Unlike the rectangle form, no alpha is taken.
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
    // The triangle is drawn at once in immediate mode, so quads already queued are drawn first to
    // keep the order on screen.
    _queue.flush();
    bindTexture(_textureName);
    blendOn();
    static const float white[4] = {1, 1, 1, 1};
    const float* colour = _blitColorSet ? _blitColor : white;
    // With light, each corner sets its own colour through glColor4f. The queue's remembered colour
    // is therefore dropped, and the next useColour sets it again.
    if (light) {
        glShadeModel(GL_SMOOTH);
        _queue.forgetColour();
    } else {
        _queue.useColour(colour[0], colour[1], colour[2], colour[3]);
    }
    const bool normalise = _textureTarget == GL_TEXTURE_2D;
    glBegin(GL_TRIANGLES);
    for (int i = 0; i < 3; ++i) {
        if (light) {
            const float l = light[i];
            // Light scales red, green and blue only: light 0.5 on white gives (0.5, 0.5, 0.5, 1).
            // Alpha stays the blit colour's, or 1.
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
    // Shading goes back to flat once the lit triangle is drawn.
    if (light)
        glShadeModel(GL_FLAT);
}

void KGraphicGL::blitBatchedPerspectiveTriangle(float s1, float t1, float s2, float t2, float s3,
                                                float t3, float x1, float y1, float z1, float w1,
                                                float x2, float y2, float z2, float w2, float x3,
                                                float y3, float z3, float w3) {
    // Packs the corners into the arrays perspectiveTriangle reads: two floats per corner for st,
    // four for xyzw.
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
        _queue.useColour(_blitColor[0], _blitColor[1], _blitColor[2], _blitColor[3]);
    else
        _queue.useColour(1, 1, 1, 1);
    glBegin(GL_TRIANGLES);
    glVertex2f(std::trunc(x1), std::trunc(screenHeight - y1));
    glVertex2f(std::trunc(x2), std::trunc(screenHeight - y2));
    glVertex2f(std::trunc(x3), std::trunc(screenHeight - y3));
    glEnd();
    _queue.useColour(1, 1, 1, 1);
}
