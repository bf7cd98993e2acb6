// The blit family, the stretched and centre-adjusted blits, and the untextured primitives.
// Every textured quad goes to the draw queue (KDrawQueue) with its corners already placed,
// in the current colour; primitives draw the queue first and are drawn at once. A picture
// loaded on demand makes its texture at its first draw (textureReady).

#include "KGraphicGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// --- Blits --------------------------------------------------------------------------------

KGraphicGL::Placement KGraphicGL::Placement::about(float x, float y, float angle, float zoom) {
    // Builds a rotation by angle degrees scaled by zoom, followed by a move to (x, y). place then
    // maps (px, py) to (cs px - sn py + x, sn px + cs py + y). At 90 degrees and zoom 1, (1, 0)
    // goes to about (x, y + 1): a counter-clockwise turn in the y-up space the quads are placed
    // in.
    const double turn = double(angle) * M_PI / 180.0;
    const float cs = float(std::cos(turn)) * zoom;
    const float sn = float(std::sin(turn)) * zoom;
    return {cs, -sn, sn, cs, x, y};
}

void KGraphicGL::Placement::place(float x, float y, float* out) const {
    out[0] = a * x + b * y + tx;
    out[1] = c * x + d * y + ty;
}

// Builds the four corners from a top-left (x, y) already in y-up space, so the bottom edge is y -
// h, and runs them through the placement. Flips swap the source edges, not the corners. For a 2D
// texture, the source edges are divided by the texture size.
void KGraphicGL::texturedQuad(float sx1, float sy1, float sx2, float sy2, float x, float y, float w,
                              float h, bool flipX, bool flipY, const Placement& at) const {
    float u1 = flipX ? sx2 : sx1;
    float u2 = flipX ? sx1 : sx2;
    float v1 = flipY ? sy2 : sy1;
    float v2 = flipY ? sy1 : sy2;
    if (_textureTarget == GL_TEXTURE_2D) {
        u1 /= _textureWidth;
        u2 /= _textureWidth;
        v1 /= _textureHeight;
        v2 /= _textureHeight;
    }
    float xy[8];
    at.place(x, y, xy);
    at.place(x, y - h, xy + 2);
    at.place(x + w, y - h, xy + 4);
    at.place(x + w, y, xy + 6);
    // Each source corner pairs with the corner at the same index in xy: top-left, bottom-left,
    // bottom-right, top-right.
    const float st[8] = {u1, v1, u1, v2, u2, v2, u2, v1};
    queuePictureQuad(xy, st);
}

void KGraphicGL::genericBlitF(float sx1, float sy1, float sx2, float sy2, float x, float y,
                              bool flipX, bool flipY, const Placement& at) const {
    // Keeps the fractional position and size and binds nothing, so callers bind the texture first.
    texturedQuad(sx1, sy1, sx2, sy2, x, y, sx2 - sx1, sy2 - sy1, flipX, flipY, at);
}

void KGraphicGL::genericBlit(float sx1, float sy1, float sx2, float sy2, float x, float y,
                             bool flipX, bool flipY, const Placement& at) const {
    // Binds the picture's texture and cuts position and size toward zero: a source running 0 to
    // 99.5 gives width 99.
    bindTexture(_textureName);
    texturedQuad(sx1, sy1, sx2, sy2, std::trunc(x), std::trunc(y), std::trunc(sx2 - sx1),
                 std::trunc(sy2 - sy1), flipX, flipY, at);
}

// The rectangle blit shared by the plain, turned and zoomed members: top-left corner at
// (dx, dy), or, with a transform, turned and zoomed about the pivot. The short members cut
// positions and sizes to whole pixels and flip y in 16-bit arithmetic, as their numbers are.
void KGraphicGL::placeRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           float angle, float zoom, bool flipX, bool flipY, float cx, float cy,
                           bool transform, bool wholePixels) const {
    // The short members truncate dy to a short, and the flipped top edge too: with screenHeight
    // 600 and dy 10.7, y is 590.
    float y = wholePixels ? short(screenHeight - short(dy)) : screenHeight - dy;
    // The pivot, measured from the top-left, is the source centre moved by (cx, cy).
    const float px = cx + (sx2 - sx1) / 2;
    const float py = cy + (sy2 - sy1) / 2;
    Placement at;
    // With a transform, the placement sits on the pivot in y-up space and the quad is drawn around
    // it. For a 100 by 50 source at (10, 20), with screenHeight 600 and no offset, the pivot is
    // (60, 555) and the local top-left (-50, 25). Angle 0 and zoom 1 then put the corners at (10,
    // 580) to (110, 530).
    if (transform) {
        at = Placement::about(dx + px, y - py, angle, zoom);
        dx = -px;
        y = py;
    }
    // genericBlit binds the picture's texture itself; genericBlitF does not, so the fractional
    // path binds here.
    if (wholePixels) {
        genericBlit(sx1, sy1, sx2, sy2, dx, y, flipX, flipY, at);
    } else {
        bindTexture(_textureName);
        genericBlitF(sx1, sy1, sx2, sy2, dx, y, flipX, flipY, at);
    }
}

// The opaque members: blending off, the colour as it is; a spliced picture goes to the
// spliced blit.
void KGraphicGL::opaqueRect(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx, float cy,
                            bool transform, bool wholePixels) {
    // A picture that is not ready draws nothing. A spliced one goes to the spliced blit, which
    // makes its own zoom check.
    if (!textureReady())
        return;
    if (_textureCount > 0) {
        blitSplicedRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0)
        return;
    // Blending is turned off and the current colour is left as it is.
    _queue.useBlend(false);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, transform,
              wholePixels);
}

// The blended members with alpha: turned and zoomed only when asked, the colour white after.
void KGraphicGL::alphaRectFx(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, float alpha, bool flipX, bool flipY, float cx,
                             float cy, bool wholePixels) const {
    // Nothing is drawn at zero or negative zoom or alpha. The blit colour is applied with alpha
    // before blending goes on.
    if (zoom <= 0 || alpha <= 0)
        return;
    applyBlitColor(alpha);
    blendOn();
    // The transform is used only when the rectangle is turned or zoomed, so a plain call places
    // the quad by its top-left.
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy,
              angle != 0 || zoom != 1, wholePixels);
    // The colour goes back to white so later blits are not tinted by this one's colour or alpha.
    _queue.useColour(1, 1, 1, 1);
}

void KGraphicGL::blitRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                          bool flipX, bool flipY) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, true);
}

void KGraphicGL::blitRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                           bool flipX, bool flipY) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, false);
}

void KGraphicGL::blitRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                            float angle, float zoom, bool flipX, bool flipY, float cx, float cy) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, true, true);
}

void KGraphicGL::blitRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX, bool flipY, float cx, float cy) {
    opaqueRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy, true, false);
}

void KGraphicGL::blitAlphaRect(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                               bool flipX, bool flipY) {
    if (!textureReady())
        return;
    blendOn();
    applyBlitColor(1);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, true);
}

void KGraphicGL::blitAlphaRectF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                bool flipX, bool flipY) {
    if (!textureReady())
        return;
    // A spliced picture goes through the spliced alpha blit with no turn, zoom 1 and alpha 1.
    if (_textureCount > 0) {
        blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, 0, 1, 1, flipX, flipY, 0, 0);
        return;
    }
    blendOn();
    applyBlitColor(1);
    placeRect(sx1, sy1, sx2, sy2, dx, dy, 0, 1, flipX, flipY, 0, 0, false, false);
}

void KGraphicGL::blitAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                 float angle, float zoom, float alpha, bool flipX, bool flipY,
                                 float cx, float cy) {
    if (!textureReady())
        return;
    alphaRectFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy, true);
}

void KGraphicGL::blitAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                  float angle, float zoom, float alpha, bool flipX, bool flipY,
                                  float cx, float cy) {
    if (!textureReady())
        return;
    if (_textureCount > 0) {
        blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx,
                                cy);
        return;
    }
    alphaRectFx(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy, false);
}

void KGraphicGL::blitSplicedRectFx(float sx1, float sy1, float sx2, float sy2, short dx, short dy,
                                   float angle, float zoom, bool flipX, bool flipY, float cx,
                                   float cy) {
    // Converts the short position to float and passes straight on.
    blitSplicedRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedAlphaRectFx(float sx1, float sy1, float sx2, float sy2, short dx,
                                        short dy, float angle, float zoom, float alpha, bool flipX,
                                        bool flipY, float cx, float cy) {
    blitSplicedAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedRectFxF(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                                    float angle, float zoom, bool flipX, bool flipY, float cx,
                                    float cy) {
    // Falls back to the plain blit when there are no spliced textures. opaqueRect sends calls here
    // only when there are some, so the two never call each other in a loop.
    if (_textureCount == 0) {
        blitRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0)
        return;
    // Opaque like blitRectFxF, but the blit colour is applied at alpha 1 before blending is turned
    // off.
    applyBlitColor(1);
    _queue.useBlend(false);
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

void KGraphicGL::blitSplicedAlphaRectFxF(float sx1, float sy1, float sx2, float sy2, float dx,
                                         float dy, float angle, float zoom, float alpha, bool flipX,
                                         bool flipY, float cx, float cy) {
    // Falls back to the plain alpha blit when nothing is spliced; blitAlphaRectFxF comes here only
    // when something is.
    if (_textureCount == 0) {
        blitAlphaRectFxF(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, alpha, flipX, flipY, cx, cy);
        return;
    }
    if (zoom <= 0 || alpha <= 0)
        return;
    applyBlitColor(alpha);
    blendOn();
    drawSpliced(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, flipX, flipY, cx, cy);
}

// Scans the pieces in order and returns the first one whose texture index is valid and whose
// rectangle holds the point, with left and top inclusive and right and bottom exclusive. Returns
// -1 when none does. Where pieces overlap, the lower index wins.
int KGraphicGL::pieceAt(float x, float y) const {
    for (int i = 0; i < _pieceCount; ++i) {
        const KGraphicSplice& p = _pieces[i];
        if (p.textureIndex >= 0 && p.textureIndex < _textureCount && p.left <= x && x < p.right &&
            p.top <= y && y < p.bottom)
            return i;
    }
    return -1;
}

// Walks the source rectangle in bands; each band goes left to right through the pieces that
// hold it. Pieces overlap by a row or two: a progress row per piece keeps every texture row from
// being drawn twice, which would show under blending.
void KGraphicGL::drawSpliced(float sx1, float sy1, float sx2, float sy2, float dx, float dy,
                             float angle, float zoom, bool flipX, bool flipY, float cx,
                             float cy) const {
    // The pivot is measured from the top-left of the whole source rectangle, as in placeRect.
    const float width = sx2 - sx1;
    const float height = sy2 - sy1;
    const float px = cx + width / 2;
    const float py = cy + height / 2;
    // Offsets are measured from the unclipped corner, so a clipped start moves the drawing.
    const float originX = sx1;
    const float originY = sy1;
    // Negative starts are cut to 0. With sx1 -10, offsets start at 10, so the first drawn column
    // lands 10 pixels into the destination.
    sx1 = std::max(sx1, 0.0f);
    sy1 = std::max(sy1, 0.0f);

    // One placement serves every part, on the pivot in y-up space; positions are not cut to whole
    // pixels.
    const Placement at = Placement::about(dx + px, screenHeight - dy - py, angle, zoom);
    // progress[i] is the texture row of piece i up to which rows have been drawn; every entry
    // starts at 0.
    float progress[kMaxPieces] = {};
    // Each band ends at the nearest bottom among the pieces it crosses, so no part runs past its
    // piece.
    for (float y = sy1; y < sy2;) {
        float bandBottom = sy2;
        bool found = false;
        for (float x = sx1; x < sx2;) {
            const int i = pieceAt(x, y);
            // A gap with no piece ends the band, and the rest of that row is not drawn.
            if (i < 0)
                break;
            const KGraphicSplice& p = _pieces[i];
            const float right = std::min(p.right, sx2);
            const float bottom = std::min(p.bottom, sy2);
            bandBottom = std::min(bandBottom, bottom);
            found = true;
            // The point's place in the piece's texture is its offset within the piece plus where
            // the piece sits in that texture.
            const float tx = x - p.left + p.destX;
            const float ty = y - p.top + p.destY;
            const float tyEnd = ty + (bottom - y);
            // Only rows past progress are drawn. With progress 64, ty 62 and tyEnd 100, skip is 2
            // and texture rows 64 to 100 are drawn, so the part is two rows shorter and starts two
            // rows lower.
            if (tyEnd > progress[i]) {
                const float skip = std::max(0.0f, progress[i] - ty);
                progress[i] = tyEnd;
                const float partWidth = right - x;
                const float partHeight = bottom - y - skip;
                float offX = x - originX;
                float offY = y - originY + skip;
                // A flip mirrors the part inside the whole rectangle: width 100, offset 0 and part
                // width 60 give offset 40.
                if (flipX)
                    offX = width - offX - partWidth;
                if (flipY)
                    offY = height - offY - partHeight;
                // genericBlitF binds nothing, so the piece's texture is bound first.
                bindSplicedTexture(_splicedTextures[p.textureIndex]);
                // Local coordinates around the pivot, with y up, so the part's top is at py -
                // offY.
                genericBlitF(tx, ty + skip, tx + partWidth, tyEnd, offX - px, py - offY, flipX,
                             flipY, at);
            }
            x = right;
        }
        // A band whose first point has no piece stops the drawing.
        if (!found)
            break;
        y = bandBottom;
    }
}

// Draws an unblended w by h rectangle with its top-left at (x, y), turned by angle about its
// centre. Texture coordinates run 0 to repeat on both axes and are not divided by the texture
// size. Half sizes are whole numbers: w 5 gives hw 2, so the quad is 4 wide.
void KGraphicGL::blitTiledRect(short x, short y, short w, short h, float repeat, float angle) {
    if (!textureReady())
        return;
    _queue.useBlend(false);
    bindTexture(_textureName);
    const short hw = short(w / 2);
    const short hh = short(h / 2);
    const Placement at = Placement::about(float(x + hw), float(screenHeight - y - hh), angle, 1);
    float xy[8];
    at.place(-hw, hh, xy);
    at.place(-hw, -hh, xy + 2);
    at.place(hw, -hh, xy + 4);
    at.place(hw, hh, xy + 6);
    // s and t are repeat on the left and top edges and 0 on the right and bottom: top-left
    // (repeat, repeat), bottom-left (repeat, 0), bottom-right (0, 0), top-right (0, repeat).
    const float st[8] = {repeat, repeat, repeat, 0, 0, 0, 0, repeat};
    queuePictureQuad(xy, st);
}

void KGraphicGL::blitArbitraryQuad(float sx1, float sy1, float sx2, float sy2, float sx3, float sy3,
                                   float sx4, float sy4, float dx1, float dy1, float dx2, float dy2,
                                   float dx3, float dy3, float dx4, float dy4) {
    if (!textureReady())
        return;
    float s[4] = {sx1, sx2, sx3, sx4};
    float t[4] = {sy1, sy2, sy3, sy4};
    const float d[4][2] = {{dx1, dy1}, {dx2, dy2}, {dx3, dy3}, {dx4, dy4}};
    unsigned texture = _textureName;
    if (_textureCount > 0) {
        // The first piece that holds all four source corners supplies the texture.
        texture = kNoTexture;
        // Containment here counts the right and bottom edges as inside, unlike pieceAt. The
        // corners are moved into the chosen piece's texture; when no piece holds them all,
        // kNoTexture is bound.
        for (int i = 0; i < _pieceCount; ++i) {
            const KGraphicSplice& p = _pieces[i];
            bool inside = p.textureIndex >= 0 && p.textureIndex < _textureCount;
            for (int c = 0; c < 4 && inside; ++c)
                inside = p.left <= s[c] && s[c] <= p.right && p.top <= t[c] && t[c] <= p.bottom;
            if (!inside)
                continue;
            for (int c = 0; c < 4; ++c) {
                s[c] += p.destX - p.left;
                t[c] += p.destY - p.top;
            }
            texture = _splicedTextures[p.textureIndex];
            break;
        }
    }
    bindTexture(texture);
    blendOn();
    applyBlitColor(1);
    const bool normalise = _textureTarget == GL_TEXTURE_2D;
    float xy[8];
    float st[8];
    // Corners are cut toward zero with y flipped. For a 2D texture, source corners are divided by
    // the texture size.
    for (int c = 0; c < 4; ++c) {
        st[c * 2] = normalise ? s[c] / _textureWidth : s[c];
        st[c * 2 + 1] = normalise ? t[c] / _textureHeight : t[c];
        xy[c * 2] = std::trunc(d[c][0]);
        xy[c * 2 + 1] = std::trunc(screenHeight - d[c][1]);
    }
    queuePictureQuad(xy, st);
}

void KGraphicGL::blitAlphaRect() {
    // The whole picture at the screen's top-left, blended, at whole pixels.
    blitAlphaRect(0, 0, _pictureWidth, _pictureHeight, 0, 0, false, false);
}

void KGraphicGL::blitAlphaRectFxCenterAdjust(float sx1, float sy1, float sx2, float sy2, short dx,
                                             short dy, float angle, float zoom, float alpha,
                                             bool centreX, bool centreY) {
    if (!textureReady())
        return;
    if (zoom <= 0 || alpha <= 0)
        return;
    // The blit colour is used as stored; only without one does alpha set the alpha of white.
    if (_blitColorSet)
        _queue.useColour(_blitColor[0], _blitColor[1], _blitColor[2], _blitColor[3]);
    else
        _queue.useColour(1, 1, 1, alpha);
    blendOn();
    // The pivot is the destination's centre moved by (cx, cy).
    const float cx = centreX ? 0 : -(sx2 - sx1) / 2;
    const float cy = centreY ? 0 : -(sy2 - sy1) / 2;
    placeRect(sx1, sy1, sx2, sy2, dx, dy, angle, zoom, false, false, cx, cy,
              angle != 0 || zoom != 1, true);
    _queue.useColour(1, 1, 1, 1);
}

// Unturned, the corners are cut to whole pixels; turned, the same quad turns about the
// destination's centre.
void KGraphicGL::stretchAlphaRect(float sx1, float sy1, float sx2, float sy2, float dx1, float dy1,
                                  float dx2, float dy2, float alpha, float angle, bool flipX,
                                  bool flipY) {
    // Maps the source rectangle onto (dx1, dy1) to (dx2, dy2), blended, and leaves the colour
    // white afterwards.
    if (!textureReady())
        return;
    bindTexture(_textureName);
    blendOn();
    // Without a blit colour, alpha sets white's alpha when it is 0 or more and not 1; a negative
    // alpha such as -1 gives 1.
    if (_blitColorSet)
        applyBlitColor(alpha);
    else
        _queue.useColour(1, 1, 1, alpha >= 0 && alpha != 1 ? alpha : 1);
    // Top and bottom edges in y-up space.
    const float top = screenHeight - dy1;
    const float bottom = screenHeight - dy2;
    if (angle == 0) {
        // Each edge is cut toward zero separately, so dx1 10.7 and dx2 50.2 give x 10 and width
        // 40.
        const float x = std::trunc(dx1);
        const float y = std::trunc(top);
        texturedQuad(sx1, sy1, sx2, sy2, x, y, std::trunc(dx2) - x, y - std::trunc(bottom), flipX,
                     flipY, Placement{});
    } else {
        // The quad is built around the destination's centre, and the placement moves it back
        // there, turned, with fractional edges.
        const float cx = (dx1 + dx2) / 2;
        const float cy = (top + bottom) / 2;
        texturedQuad(sx1, sy1, sx2, sy2, dx1 - cx, top - cy, dx2 - dx1, top - bottom, flipX, flipY,
                     Placement::about(cx, cy, angle, 1));
    }
    _queue.useColour(1, 1, 1, 1);
}

void KGraphicGL::K_strlower(char* text) {
    // Lowers A to Z in place and leaves every other byte as it is; a null pointer ends the loop at
    // once.
    for (; text && *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = char(*text - 'A' + 'a');
}

// --- Primitives ---------------------------------------------------------------------------

void KGraphicGL::drawArbitraryQuad(float x1, float y1, float x2, float y2, float x3, float y3,
                                   float x4, float y4, float r, float g, float b, float a) {
    // Drawn at once and untextured. Alpha other than 1 blends in the given colour; alpha 1 turns
    // blending off and keeps the current colour's alpha.
    untextured();
    if (a != 1) {
        blendOn();
        _queue.useColour(r, g, b, a);
    } else {
        _queue.useBlend(false);
        _queue.useColour(r, g, b, _queue.currentColour()[3]);
    }
    const float corners[4][2] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    // Corners are cut toward zero with y flipped. Afterwards blending is off and the colour is
    // white.
    glBegin(GL_QUADS);
    for (const auto& c : corners)
        glVertex2f(std::trunc(c[0]), std::trunc(screenHeight - c[1]));
    glEnd();
    _queue.useBlend(false);
    _queue.useColour(1, 1, 1, 1);
}

namespace {

// The view moves, turns or zooms nothing in the plane (what it does to depth alone is left
// aside: the game draws at depth 0), the projection is a plain one that keeps depth 0 inside,
// and the rectangle (its corners cut to whole pixels, y flipped against height) reaches past the
// outermost pixel centres of the viewport on every side (half a pixel from its edge). area: the
// viewport.
bool coversView(float x1, float y1, float x2, float y2, float height, GLint area[4]) {
    // The view must match the identity in every element except 8 to 11, the column that acts on
    // depth.
    GLfloat view[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 12, 13, 14, 15}) {
        if (view[i] != (i == 0 || i == 5 || i == 15 ? 1.0f : 0.0f))
            return false;
    }
    // For a point at depth 0, clip w is element 15, because elements 3 and 7 must be 0. There must
    // be no cross terms between x and y, and depth 0 must lie within -w to w.
    const float w = projection[15];
    if (projection[1] != 0 || projection[2] != 0 || projection[3] != 0 || projection[4] != 0 ||
        projection[6] != 0 || projection[7] != 0 || w <= 0 || std::fabs(projection[14]) > w)
        return false;
    glGetIntegerv(GL_VIEWPORT, area);
    if (area[2] <= 0 || area[3] <= 0)
        return false;
    // The corners as the quad takes them, in the projection's units.
    const float xs[2] = {std::trunc(x1) * projection[0] + projection[12],
                         std::trunc(x2) * projection[0] + projection[12]};
    const float ys[2] = {std::trunc(height - y1) * projection[5] + projection[13],
                         std::trunc(height - y2) * projection[5] + projection[13]};
    // The outermost pixel centre sits half a pixel in from the edge: on an 800-wide viewport with
    // w 1, the margin is 1 - 0.5/800 = 0.999375.
    const float marginX = w * (1 - 0.5f / float(area[2]));
    const float marginY = w * (1 - 0.5f / float(area[3]));
    // The rectangle covers the view when its smaller x reaches -margin and its larger x reaches
    // margin, and likewise for y.
    return !(std::min(xs[0], xs[1]) > -marginX || std::max(xs[0], xs[1]) < marginX ||
             std::min(ys[0], ys[1]) > -marginY || std::max(ys[0], ys[1]) < marginY);
}

// Clears the area to the colour; a clip in force narrows it as it would the rectangle.
void clearArea(const GLint area[4], float r, float g, float b, float alpha) {
    // The clear is limited to the viewport intersected with the scissor box when scissoring is on;
    // an empty intersection clears nothing.
    const bool clipped = glIsEnabled(GL_SCISSOR_TEST);
    GLint clip[4] = {area[0], area[1], area[2], area[3]};
    if (clipped)
        glGetIntegerv(GL_SCISSOR_BOX, clip);
    const GLint left = std::max(area[0], clip[0]), bottom = std::max(area[1], clip[1]);
    const GLint right = std::min(area[0] + area[2], clip[0] + clip[2]);
    const GLint top = std::min(area[1] + area[3], clip[1] + clip[3]);
    if (right <= left || top <= bottom)
        return;
    // The clear colour, scissor box and scissor switch are put back as they were, so only the
    // pixels change.
    GLfloat before[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, before);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
    glClearColor(r, g, b, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(before[0], before[1], before[2], before[3]);
    glScissor(clip[0], clip[1], clip[2], clip[3]);
    if (!clipped)
        glDisable(GL_SCISSOR_TEST);
}

} // namespace

// Clears instead of drawing only when every component is 0 or 1, no render target is current and
// the rectangle covers the view. Returning false means nothing was drawn and the caller draws the
// quad.
bool KGraphicGL::clearAsRect(float x1, float y1, float x2, float y2, float r, float g, float b) {
    // Components of 0 or 1 convert to the same bytes cleared or shaded.
    const float alpha = _queue.currentColour()[3];
    for (float component : {r, g, b, alpha}) {
        if (component != 0 && component != 1)
            return false;
    }
    if (_lpCurRenderTarget)
        return false;
    untextured();
    GLint area[4];
    if (!coversView(x1, y1, x2, y2, screenHeight, area))
        return false;
    // Leaves blending off and the colour white, which is what drawArbitraryQuad leaves after an
    // opaque rectangle.
    _queue.useBlend(false);
    clearArea(area, r, g, b, alpha);
    _queue.useColour(1, 1, 1, 1);
    return true;
}

void KGraphicGL::drawRect(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) {
    // A cover of the whole area, as the screens draw under everything, clears it: no shading
    // (whose first use costs a software driver a shader compile) for the same pixels.
    if (a == 1 && clearAsRect(x1, y1, x2, y2, r, g, b))
        return;
    // Corners go to drawArbitraryQuad in the order (x1, y1), (x1, y2), (x2, y2), (x2, y1), and it
    // draws them at once.
    drawArbitraryQuad(x1, y1, x1, y2, x2, y2, x2, y1, r, g, b, a);
}

void KGraphicGL::drawLine(float x1, float y1, float x2, float y2, float r, float g, float b,
                          float a) {
    // Drawn at once with standard alpha blending, coordinates not cut to pixels and y flipped. The
    // colour is white afterwards, but blending stays on.
    untextured();
    _queue.useBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    _queue.useColour(r, g, b, a);
    glBegin(GL_LINES);
    glVertex2f(x1, screenHeight - y1);
    glVertex2f(x2, screenHeight - y2);
    glEnd();
    _queue.useColour(1, 1, 1, 1);
}

void KGraphicGL::plotPixel(float x, float y, float r, float g, float b, float a) {
    // A point is drawn as a line one pixel long, running to the right.
    drawLine(x, y, x + 1, y, r, g, b, a);
}
