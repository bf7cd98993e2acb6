// Render targets (a framebuffer object on the window's context with the picture's texture as
// its colour) and copies of the screen into a picture.

#include "KGraphicGL.h"

#include "KGLCaps.h"
#include "KPictureDecoder.h"
#include "ZADA.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <new>

namespace {
constexpr GLenum kRectangle = GL_TEXTURE_RECTANGLE_ARB;

long powerOfTwoAtLeast(long v, long from) {
    long p = from;
    while (p < v)
        p *= 2;
    return p;
}

void clearTransparent() {
    GLfloat previous[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previous);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(previous[0], previous[1], previous[2], previous[3]);
}

void logTargetFailure() {
    ZADA::log("OpenGL: framebuffer FAILED while creating render target");
}
} // namespace

bool KGraphicGL::makeRenderTarget(long width, long height, bool, bool alpha) {
    freePicture();
    const KGLFramebuffers* fb = haveContext() ? KGLCaps::framebuffers() : nullptr;
    if (!fb || !KPictureDecoder::sizeAllowed(width, height)) {
        logTargetFailure();
        return false;
    }
    if (KGLCaps::rectangleTextures()) {
        _textureTarget = kRectangle;
        _textureWidth = float(powerOfTwoAtLeast(width, 1));
        _textureHeight = float(powerOfTwoAtLeast(height, 1));
    } else {
        _textureTarget = GL_TEXTURE_2D;
        _textureWidth = _textureHeight = float(powerOfTwoAtLeast(std::max(width, height), 1));
    }
    _queue.useTarget(_textureTarget);
    uploadTexture(_textureName, nullptr, alpha ? GL_RGBA8 : GL_RGB8, GL_RGBA);
    setWrap(false);
    setFilters();

    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint id = 0;
    fb->gen(1, &id);
    _framebuffer = id;
    fb->bind(GL_FRAMEBUFFER, id);
    fb->attachTexture(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, _textureTarget, _textureName, 0);
    const bool complete = fb->status(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A new texture holds whatever the memory held: it starts transparent instead.
    if (complete)
        clearTransparent();
    fb->bind(GL_FRAMEBUFFER, GLuint(previous));
    if (!complete) {
        logTargetFailure();
        freePicture();
        return false;
    }
    _pictureWidth = float(width);
    _pictureHeight = float(height);
    _isRenderTarget = true;
    return true;
}

// Inside the target, every drawing routine's y flip (against a screen height of 0) and the
// move up by the texture's height put game row y on texture row y, the row order of every
// picture, so the target blits upright.
void KGraphicGL::beginRenderToTarget() {
    const KGLFramebuffers* fb = KGLCaps::framebuffers();
    if (!_isRenderTarget || !_framebuffer || !fb || !haveContext())
        return;
    if (_lpCurRenderTarget)
        _lpCurRenderTarget->endRenderToTarget();
    _queue.flush();
    if (!_viewBefore)
        _viewBefore = std::make_unique<SavedView>();
    glGetIntegerv(GL_VIEWPORT, _viewBefore->viewport);
    glGetFloatv(GL_PROJECTION_MATRIX, _viewBefore->projection);
    glGetFloatv(GL_MODELVIEW_MATRIX, _viewBefore->modelview);

    fb->bind(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, GLsizei(_textureWidth), GLsizei(_textureHeight));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, _textureWidth, _textureHeight, 0, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, _textureHeight, 0);
    glDisable(GL_DEPTH_TEST);
    if (_clearPending) {
        clearTransparent();
        _clearPending = false;
    }
    glEnable(GL_TEXTURE_2D);
    screenHeight = 0;
    _queue.forgetState();
    _lpCurRenderTarget = this;
}

bool KGraphicGL::grabBackBuffer() {
    return grab(false);
}

bool KGraphicGL::grabFrontBuffer() {
    return grab(true);
}

// Reads the viewport (where the game area is shown) and resamples it, nearest texel, to the
// game area's size: a scaled full screen shows it larger.
bool KGraphicGL::grab(bool front) {
    const long width = screenWidth;
    const long height = actualScreenHeight;
    GLint view[4] = {};
    if (!haveContext() || width <= 0 || height <= 0)
        return false;
    _queue.flush();
    glGetIntegerv(GL_VIEWPORT, view);
    if (view[2] <= 0 || view[3] <= 0)
        return false;
    const bool rectangle = KGLCaps::rectangleTextures();
    const long p = powerOfTwoAtLeast(std::max(width, height), 4);
    const long tw = rectangle ? width : p;
    const long th = rectangle ? height : p;
    std::vector<unsigned char> shown;
    std::vector<unsigned char> texels;
    try {
        shown.resize(size_t(view[2]) * size_t(view[3]) * 3);
        texels.assign(size_t(tw) * size_t(th) * 3, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    const GLenum buffer = _lpCurRenderTarget ? GL_COLOR_ATTACHMENT0 : (front ? GL_FRONT : GL_BACK);
    glReadBuffer(buffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(view[0], view[1], view[2], view[3], GL_RGB, GL_UNSIGNED_BYTE, shown.data());
    if (buffer == GL_FRONT)
        glReadBuffer(GL_BACK);
    // OpenGL's rows run from the bottom; the picture's top row comes first.
    for (long y = 0; y < height; ++y) {
        const long row = view[3] - 1 - y * view[3] / height;
        for (long x = 0; x < width; ++x) {
            const long column = x * view[2] / width;
            std::copy_n(&shown[(size_t(row) * size_t(view[2]) + size_t(column)) * 3], 3,
                        &texels[(size_t(y) * size_t(tw) + size_t(x)) * 3]);
        }
    }

    freePicture();
    _textureTarget = rectangle ? kRectangle : GL_TEXTURE_2D;
    _textureWidth = float(tw);
    _textureHeight = float(th);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    _queue.useTarget(_textureTarget);
    uploadTexture(_textureName, texels.data(), GL_RGB, GL_RGB);
    setWrap(false);
    setFilters();
    _queue.forgetBinding();
    _pictureWidth = float(width);
    _pictureHeight = float(height);
    return true;
}
