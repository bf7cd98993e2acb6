#pragma once
// An offscreen OpenGL context for tests (SDL_VIDEODRIVER=offscreen): 800 x 600, compatibility
// profile, the window's orthographic projection (origin bottom left, y up, depth -100 to 100),
// pictures told the screen size, and read-back in game pixels (origin top left, y down).

#include "KGLCaps.h"
#include "KGraphicGL.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

struct GLPixel {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    bool operator==(const GLPixel&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const GLPixel& p) {
        return os << "(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ", " << int(p.a)
                  << ")";
    }
};

// The smallest rectangle holding every pixel that differs from a colour; empty when none does.
struct GLBox {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1; // inclusive
    bool empty() const { return x2 < x1; }
};

class GLTestContext {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    GLTestContext() {
        // SDL's video and its GL library stay loaded for the rest of the process: when the last
        // GL window goes, SDL would unload the driver, and the leak checker would then blame
        // the driver's own allocations on unknown code.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0)
            return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ =
            SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_)
            context_ = SDL_GL_CreateContext(window_);
        if (!context_)
            return;
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, 0, kHeight, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        KGraphicGL::setScreenSize(kWidth, kHeight, 32, nullptr);
        clear();
    }

    ~GLTestContext() {
        KGLCaps::overrideRectangleTextures(std::nullopt);
        if (context_)
            SDL_GL_DeleteContext(context_);
        if (window_)
            SDL_DestroyWindow(window_);
    }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ok() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }

    void clear(float r = 0, float g = 0, float b = 0, float a = 0) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The pixel at game coordinates (x, y), top-left origin.
    GLPixel pixel(int x, int y) const {
        GLPixel p;
        glReadPixels(x, kHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
        return p;
    }

    // The whole area, row 0 at the top.
    std::vector<GLPixel> readAll() const {
        std::vector<GLPixel> up(size_t(kWidth) * kHeight);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        std::vector<GLPixel> down(up.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(up.begin() + (kHeight - 1 - y) * kWidth, kWidth, down.begin() + y * kWidth);
        return down;
    }

    GLBox boxNot(const GLPixel& background) const {
        std::vector<GLPixel> all = readAll();
        GLBox box{kWidth, kHeight, -1, -1};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (!(all[size_t(y) * kWidth + x] == background)) {
                    box.x1 = std::min(box.x1, x);
                    box.y1 = std::min(box.y1, y);
                    box.x2 = std::max(box.x2, x);
                    box.y2 = std::max(box.y2, y);
                }
        return box;
    }

    // A picture made from test pixels, drawn with nearest-texel filtering.
    static std::unique_ptr<KGraphicGL> picture(std::vector<unsigned char>& rgba, int width,
                                               int height) {
        auto g = std::make_unique<KGraphicGL>();
        if (g->makePictureFromArray(reinterpret_cast<uint32_t*>(rgba.data()), width, height, true,
                                    false))
            g->setTextureQuality(false);
        return g;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
