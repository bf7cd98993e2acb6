#pragma once
// Pictures on the offscreen test context (OffscreenGL): the game area told to every picture,
// and the whole area read back at once in game pixels (origin top left, y down).

#include "KGLCaps.h"
#include "KGraphicGL.h"
#include "OffscreenGL.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

// The smallest rectangle holding every pixel that differs from a colour; empty when none does.
struct GLBox {
    int x1 = 0, y1 = 0, x2 = -1, y2 = -1; // inclusive
    bool empty() const { return x2 < x1; }
    bool operator==(const GLBox&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const GLBox& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// Red, green and blue each within tolerance of the given values.
inline bool near(const Rgba& p, int r, int g, int b, int tolerance = 1) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
}

// OpenGL's current colour.
inline std::array<float, 4> currentColor() {
    std::array<float, 4> c{};
    glGetFloatv(GL_CURRENT_COLOR, c.data());
    return c;
}

class GLTestContext {
public:
    static constexpr int kWidth = OffscreenGL::kWidth;
    static constexpr int kHeight = OffscreenGL::kHeight;

    // depthBuffer: the context also has a depth buffer (3D drawing).
    explicit GLTestContext(bool depthBuffer = false) : gl_(depthBuffer) {
        // Every choice the draw queue has, together (no rasteriser makes them all), unless the
        // run asks for a rasteriser of so many threads: then that rasteriser's choices.
        const std::optional<int> threads = threadsAsked();
        KGLCaps::overrideRasteriserThreads(threads);
        const KDrawChoices every{.copies = true, .joins = true, .headStart = true};
        KDrawQueue::overrideChoices(threads ? std::nullopt : std::optional<KDrawChoices>(every));
        if (!gl_.ok())
            return;
        KGraphicGL::setScreenSize(kWidth, kHeight, 32, nullptr);
        clear();
    }
    // A test that forced "no rectangle textures" or "no textures of any size" gets them back.
    ~GLTestContext() {
        KGLCaps::overrideRectangleTextures(std::nullopt);
        KGLCaps::overrideNonPowerOfTwo(std::nullopt);
        KGLCaps::overridePrograms(std::nullopt);
        KGLCaps::overrideRasteriserThreads(std::nullopt);
        KDrawQueue::overrideChoices(std::nullopt);
    }
    // The rasteriser's threads VELMARRA_RASTERISER_THREADS asks for (further runs of the
    // read-back tests set it).
    static std::optional<int> threadsAsked() {
        const char* set = std::getenv("VELMARRA_RASTERISER_THREADS");
        return set ? std::optional<int>(std::atoi(set)) : std::nullopt;
    }
    // What the draw queue chooses now.
    static KDrawChoices choices() { return KDrawQueue::choices(); }
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    bool ok() const { return gl_.ok(); }

    void clear(float r = 0, float g = 0, float b = 0, float a = 0) {
        glClearColor(r, g, b, a);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Rgba pixel(int x, int y) const { return OffscreenGL::readPixel(x, y); }

    // The whole area, row 0 at the top.
    std::vector<Rgba> readAll() const {
        std::vector<Rgba> up(size_t(kWidth) * kHeight);
        KGraphicGL::flushQueue();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, up.data());
        std::vector<Rgba> down(up.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(up.begin() + (kHeight - 1 - y) * kWidth, kWidth, down.begin() + y * kWidth);
        return down;
    }

    // The w x h pixels at (x, y) as RGBA bytes, rows from the top.
    std::vector<unsigned char> region(int x, int y, int w, int h) const {
        std::vector<Rgba> all = readAll();
        std::vector<unsigned char> out;
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) {
                const Rgba& p = all[size_t(row) * kWidth + col];
                out.insert(out.end(), {p.r, p.g, p.b, p.a});
            }
        return out;
    }

    GLBox boxNot(const Rgba& background) const {
        std::vector<Rgba> all = readAll();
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
    OffscreenGL gl_;
};
