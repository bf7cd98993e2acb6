#include "KDrawQueue.h"

#include "KGLCaps.h"
#include "KOpaqueQuad.h"

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>

std::optional<KDrawChoices> KDrawQueue::_choicesOverride;

namespace {

constexpr GLenum kRectangle = GL_TEXTURE_RECTANGLE_ARB;
using Layout = KVertexLayout;

bool whole(float v) {
    return std::floor(v) == v;
}

// Every pixel centre of the quad lands on a texel centre: the texel corners are the projection
// corners moved by whole texels, each axis possibly mirrored.
bool onTexelCentres(const float xy[8], const float st[8], float texelsPerS, float texelsPerT) {
    if (texelsPerS <= 0 || texelsPerT <= 0)
        return false;
    const float scale[2] = {texelsPerS, texelsPerT};
    for (int axis = 0; axis < 2; ++axis) {
        const float texel0 = st[axis] * scale[axis];
        const float moved = texel0 - xy[axis];
        const float mirrored = texel0 + xy[axis];
        bool move = true, mirror = true;
        for (int i = 0; i < Layout::kQuadVertices; ++i) {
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

// OpenGL's texturing and blending before a flush, put back after its runs.
struct SavedState {
    GLint bound2D = 0, boundRectangle = 0, blendSource = GL_ONE, blendDestination = GL_ZERO;
    bool on2D = false, onRectangle = false, blending = false;

    static SavedState read() {
        SavedState s;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.bound2D);
        glGetIntegerv(GL_TEXTURE_BINDING_RECTANGLE_ARB, &s.boundRectangle);
        glGetIntegerv(GL_BLEND_SRC, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST, &s.blendDestination);
        s.on2D = glIsEnabled(GL_TEXTURE_2D);
        s.onRectangle = glIsEnabled(kRectangle);
        s.blending = glIsEnabled(GL_BLEND);
        return s;
    }
    void putBack() const {
        glBindTexture(GL_TEXTURE_2D, GLuint(bound2D));
        glBindTexture(kRectangle, GLuint(boundRectangle));
        (on2D ? glEnable : glDisable)(GL_TEXTURE_2D);
        (onRectangle ? glEnable : glDisable)(kRectangle);
        (blending ? glEnable : glDisable)(GL_BLEND);
        glBlendFunc(GLenum(blendSource), GLenum(blendDestination));
    }
};

} // namespace

void KDrawQueue::newContext() {
    // A clear waiting is still made, in this context, but never left out: the drawable may
    // have another size now.
    _clearWidth = _clearHeight = INT_MAX;
    g_nVCount = 0;
    _queueExplicit = false;
    _runs.clear();
    _bounds.clear();
    _runStart = 0;
    g_bArraysEnabled = false;
    forgetState();
}

// --- The cached OpenGL state ----------------------------------------------------------------

bool KDrawQueue::useTexture(unsigned target, unsigned name) {
    useTarget(target);
    if (name == _oldBindedText)
        return false;
    closeRun();
    glBindTexture(target, name == kNoTexture ? 0 : name);
    _oldBindedText = name;
    _filterNow = kUnknown;
    return true;
}

void KDrawQueue::useTarget(unsigned target) {
    if (target == _enabledTarget)
        return;
    closeRun();
    enableTarget(target);
    _enabledTarget = target;
}

void KDrawQueue::enableTarget(unsigned target) {
    if (target != GL_TEXTURE_2D)
        glDisable(GL_TEXTURE_2D);
    if (target != kRectangle)
        glDisable(kRectangle);
    if (target)
        glEnable(target);
}

void KDrawQueue::useBlend(bool on, unsigned source, unsigned destination) {
    if (!on) {
        if (_blendOn != 0) {
            closeRun();
            glDisable(GL_BLEND);
            _blendOn = 0;
        }
        return;
    }
    if (_blendOn != 1) {
        closeRun();
        glEnable(GL_BLEND);
        _blendOn = 1;
    }
    if (source != _blendSourceNow || destination != _blendDestinationNow) {
        closeRun();
        glBlendFunc(source, destination);
        _blendSourceNow = source;
        _blendDestinationNow = destination;
    }
}

void KDrawQueue::useColour(float r, float g, float b, float a) {
    if (_colourKnown && _colourNow[0] == r && _colourNow[1] == g && _colourNow[2] == b &&
        _colourNow[3] == a)
        return;
    glColor4f(r, g, b, a);
    _colourNow[0] = r;
    _colourNow[1] = g;
    _colourNow[2] = b;
    _colourNow[3] = a;
    _colourKnown = true;
}

const float* KDrawQueue::currentColour() {
    if (!_colourKnown) {
        glGetFloatv(GL_CURRENT_COLOR, _colourNow);
        _colourKnown = true;
    }
    return _colourNow;
}

void KDrawQueue::forgetState() {
    _oldBindedText = kNoTexture;
    _filterNow = kUnknown;
    _enabledTarget = kUnknown;
    _blendOn = kUnknown;
    _blendSourceNow = kUnknown;
    _blendDestinationNow = kUnknown;
    _colourKnown = false;
}

// --- The queue ------------------------------------------------------------------------------

// A change of texture, blending or texture target closes the open run; it is drawn with the
// rest of the queue.
void KDrawQueue::closeRun() {
    if (_queueExplicit || g_nVCount == _runStart)
        return;
    _runs.push_back({_runStart, g_nVCount - _runStart, _enabledTarget, _oldBindedText, _filterNow,
                     _blendOn, _blendSourceNow, _blendDestinationNow, _runOpaque,
                     _runOpaqueOnCentres, _runOnTexelCentres, _runWhite});
    _runStart = g_nVCount;
}

void KDrawQueue::queueQuad(const float xy[8], const float st[8], bool opaqueTexels,
                           bool opaqueOnCentres, float texelsPerS, float texelsPerT) {
    const float* colour = currentColour();
    if (!_queueExplicit && g_nVCount + Layout::kQuadVertices > kBatchVertices)
        flush();
    else if (!_queueExplicit && g_nVCount == _runStart && _runs.size() == 1)
        startEarly();
    const int at = g_nVCount;
    if (at == _runStart) {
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
    for (int i = 0; i < Layout::kQuadVertices; ++i)
        putVertex(at + i, xy[i * 2], xy[i * 2 + 1], st[i * 2], st[i * 2 + 1], colour);
    if (!_queueExplicit) {
        _bounds.push_back(KGridRect::around(xy));
        g_nVCount += Layout::kQuadVertices;
        return;
    }
    // Explicitly batched quads wait: this one is drawn at once, from the room behind them.
    makeClear();
    enableArrays();
    drawQuads(at, Layout::kQuadVertices, KGLBlitProgram::Colour::Flat, _enabledTarget);
    KGLBlitProgram::release();
    glColor4fv(_colourNow);
}

void KDrawQueue::putVertex(int v, float x, float y, float s, float t, const float colour[4]) {
    float* position = g_fVertexBuf + v * Layout::kPositionFloats;
    position[0] = x;
    position[1] = y;
    position[2] = 0;
    g_fTexCoordBuf[v * Layout::kTexCoordFloats] = s;
    g_fTexCoordBuf[v * Layout::kTexCoordFloats + 1] = t;
    std::copy(colour, colour + Layout::kColourFloats, g_fColorBuf + v * Layout::kColourFloats);
}

// A large run opening the queue (a background, a quarter of the viewport or more) is drawn
// while the rest is queued. The quads' areas are summed only as far as that quarter: a quad
// whose bounds are everything would take the sum past a long.
void KDrawQueue::startEarly() {
    if (!choices().headStart)
        return;
    const KQueuedRun& run = _runs.front();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const long quarter = (long(viewport[2]) * long(viewport[3]) + 3) / 4;
    long area = 0;
    for (int q = run.firstQuad(); q < run.endQuad() && area < quarter; ++q)
        area += _bounds[size_t(q)].area();
    if (area < quarter)
        return;
    flush();
    glFlush();
}

// Drawing from arrays leaves the current colour undefined: it is set again.
void KDrawQueue::flush() {
    if (g_nVCount == 0 || _queueExplicit) {
        makeClear();
        return;
    }
    closeRun();
    enableArrays();
    KPixelGrid grid;
    const bool onGrid = KPixelGrid::read(grid);
    const SavedState saved = SavedState::read();
    const KDrawChoices choices = KDrawQueue::choices();
    if (onGrid && choices.joins)
        joinRuns();
    for (const KQueuedRun& run : _runs)
        drawRun(run, onGrid ? &grid : nullptr, choices);
    makeClear();
    endRuns();
    saved.putBack();
    _runs.clear();
    _bounds.clear();
    _runStart = 0;
    g_nVCount = 0;
    if (_colourKnown)
        glColor4fv(_colourNow);
}

void KDrawQueue::clearWindow(int width, int height) {
    flush();
    // Explicitly batched quads wait for endBatching, after this clear: it is made now.
    if (_queueExplicit) {
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    _clearWaiting = true;
    _clearWidth = width;
    _clearHeight = height;
}

void KDrawQueue::makeClear() {
    if (!_clearWaiting)
        return;
    _clearWaiting = false;
    glClear(GL_COLOR_BUFFER_BIT);
}

bool KDrawQueue::copyRun(const KQueuedRun& run, const KPixelGrid* grid,
                         const KDrawChoices& choices) {
    if (!choices.copies || !grid || run.target == kUnknown || run.target == 0 ||
        run.texture == kNoTexture || !_copy.plan(*grid, run, arrays()))
        return false;
    // Should the copy fail after all, the run is drawn instead: the same pixels, over all the
    // clear would have touched.
    if (_clearWaiting && _copy.covers(_clearWidth, _clearHeight)) {
        _clearWaiting = false;
        ++_droppedClears;
    }
    makeClear();
    if (!_copy.copy())
        return false;
    _copiedQuads += run.quads();
    return true;
}

// A run whose target or blending is not known draws in what the run before it left: then
// nothing moves.
void KDrawQueue::joinRuns() {
    for (const KQueuedRun& run : _runs)
        if (run.target == kUnknown || run.blendOn == kUnknown)
            return;
    if (!_merge.merge(_runs, _bounds) || _merge.order().size() != _bounds.size())
        return;
    const size_t quads = _bounds.size();
    constexpr size_t kPosition = Layout::kQuadPositionFloats, kColour = Layout::kQuadColourFloats,
                     kTexCoord = Layout::kQuadTexCoordFloats;
    _moved.resize(quads * (kPosition + kColour + kTexCoord));
    float* vertices = _moved.data();
    float* colours = vertices + quads * kPosition;
    float* texCoords = colours + quads * kColour;
    std::copy_n(g_fVertexBuf, quads * kPosition, vertices);
    std::copy_n(g_fColorBuf, quads * kColour, colours);
    std::copy_n(g_fTexCoordBuf, quads * kTexCoord, texCoords);
    _movedBounds = _bounds;
    const std::vector<int>& order = _merge.order();
    for (size_t to = 0; to < quads; ++to) {
        const size_t from = size_t(order[to]);
        std::copy_n(vertices + from * kPosition, kPosition, g_fVertexBuf + to * kPosition);
        std::copy_n(colours + from * kColour, kColour, g_fColorBuf + to * kColour);
        std::copy_n(texCoords + from * kTexCoord, kTexCoord, g_fTexCoordBuf + to * kTexCoord);
        _bounds[to] = _movedBounds[from];
    }
    _runs = _merge.runs();
}

void KDrawQueue::drawRun(const KQueuedRun& run, const KPixelGrid* grid,
                         const KDrawChoices& choices) {
    if (run.count == 0 || copyRun(run, grid, choices))
        return;
    makeClear();
    if (run.target != kUnknown) {
        enableTarget(run.target);
        if (run.target)
            glBindTexture(run.target, run.texture == kNoTexture ? 0 : run.texture);
    }
    // A run whose pixel centres all land on texel centres, inside the screen, draws the same
    // however the rasteriser splits and samples it. Linear filtering there reads four texels
    // for the one it shows: the run samples the nearest. Each quad has one colour, so smooth
    // shading draws the same colours as flat; with it the rasteriser fills an upright quad as
    // one rectangle rather than two triangles.
    const bool exact = run.onTexelCentres && grid &&
                       grid->inside(g_fVertexBuf + run.first * Layout::kPositionFloats, run.count);
    const bool nearest =
        exact && run.filter == GL_LINEAR && run.target != 0 && run.target != kUnknown;
    sampleNearest(run, nearest);
    shadeSmooth(exact);
    const bool onCentres = exact && (nearest || run.filter == GL_NEAREST);
    blendRun(run, run.opaque || (onCentres && run.opaqueOnCentres));
    // Texels times white are the texels: such a run that is white takes them as they are,
    // sparing the rasteriser a multiplication per pixel (the blit program's white one has no
    // colour at all; it ignores the texture environment).
    const bool replace = exact && run.white;
    takeTexels(replace);
    using Colour = KGLBlitProgram::Colour;
    drawQuads(run.first, run.count,
              replace ? Colour::White : (exact ? Colour::Smooth : Colour::Flat), run.target);
}

// The state a run sets stays for the next run that wants it, and is put back once, at the end
// of the flush: flat shading, the texture environment modulating, the filters the pictures gave.
void KDrawQueue::sampleNearest(const KQueuedRun& run, bool nearest) {
    const std::pair<unsigned, unsigned> texture{run.target, run.texture};
    const auto at = std::find(_nearestNow.begin(), _nearestNow.end(), texture);
    const bool now = at != _nearestNow.end();
    if (nearest == now || run.target == 0 || run.target == kUnknown)
        return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(run.target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(run.target, GL_TEXTURE_MAG_FILTER, filter);
    if (nearest)
        _nearestNow.push_back(texture);
    else
        _nearestNow.erase(at);
}

void KDrawQueue::shadeSmooth(bool smooth) {
    if (smooth != _smoothNow)
        glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    _smoothNow = smooth;
}

void KDrawQueue::takeTexels(bool replace) {
    if (replace != _replaceNow)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, replace ? GL_REPLACE : GL_MODULATE);
    _replaceNow = replace;
}

void KDrawQueue::endRuns() {
    shadeSmooth(false);
    takeTexels(false);
    for (const auto& [target, texture] : _nearestNow) {
        glBindTexture(target, texture == kNoTexture ? 0 : texture);
        glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    _nearestNow.clear();
    KGLBlitProgram::release();
}

// Blending that cannot change a pixel only costs the rasteriser a read of every pixel covered:
// the run goes without it.
void KDrawQueue::blendRun(const KQueuedRun& run, bool paintsOver) {
    if (run.blendOn == 1 && !paintsOver) {
        glEnable(GL_BLEND);
        glBlendFunc(run.source, run.destination);
    } else if (run.blendOn != kUnknown) {
        glDisable(GL_BLEND);
        if (run.blendOn == 1)
            _unblendedQuads += run.quads();
    }
}

void KDrawQueue::enableArrays() {
    if (g_bArraysEnabled)
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(Layout::kPositionFloats, GL_FLOAT, 0, g_fVertexBuf);
    glColorPointer(Layout::kColourFloats, GL_FLOAT, 0, g_fColorBuf);
    glTexCoordPointer(Layout::kTexCoordFloats, GL_FLOAT, 0, g_fTexCoordBuf);
    g_bArraysEnabled = true;
}

// Textured quads go through the blit program where the context has one; untextured ones, and
// every quad where it has none, through fixed function.
void KDrawQueue::drawQuads(int first, int count, KGLBlitProgram::Colour colour, unsigned target) {
    if (!KGLBlitProgram::use(target, colour))
        KGLBlitProgram::release();
    glDrawArrays(GL_QUADS, first, count);
    ++_drawCalls;
}

KDrawChoices KDrawQueue::choices() {
    return _choicesOverride ? *_choicesOverride
                            : KDrawChoices::forThreads(KGLCaps::rasteriserThreads());
}

void KDrawQueue::overrideChoices(std::optional<KDrawChoices> choices) {
    _choicesOverride = choices;
}

KDrawChoices KDrawChoices::forThreads(int threads) {
    KDrawChoices choices;
    choices.copies = threads <= kCopyThreads;
    choices.headStart = !choices.copies;
    return choices;
}

// --- Explicitly batched quads ---------------------------------------------------------------

// Quads a blit queued before are drawn first: the batch starts on an empty queue.
void KDrawQueue::beginBatch() {
    flush();
    g_nVCount = 0;
    _queueExplicit = false;
}

void KDrawQueue::batchVertex(float x, float y, float s, float t, const float colour[4]) {
    putVertex(g_nVCount, x, y, s, t, colour);
    ++g_nVCount;
}

void KDrawQueue::drawBatch() {
    makeClear();
    enableArrays();
    drawQuads(0, g_nVCount, KGLBlitProgram::Colour::Flat, _enabledTarget);
    KGLBlitProgram::release();
    ++_batchDraws;
    g_nVCount = 0;
    _queueExplicit = false;
    _colourKnown = false;
    useColour(1, 1, 1, 1);
}
