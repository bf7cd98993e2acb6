#pragma once
// Drawing tests: an 800 x 600 offscreen window with an OpenGL compatibility context
// (SDL_VIDEODRIVER=offscreen, Mesa llvmpipe), the game's projection (x right, y up, one unit
// per pixel), and pixels read back in the game's top-left, y-down coordinates.

#include "KPlatformSDL.h"

#include <cstdint>
#include <ostream>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgba& c);

// The colours the drawing tests compare with (black is the cleared, transparent back buffer).
inline constexpr Rgba kBlack{0, 0, 0, 0};
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};

class OffscreenGL {
public:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    // Opens the window and context (with a depth buffer when asked) and sets the projection;
    // ok() tells whether it worked.
    explicit OffscreenGL(bool depthBuffer = false);
    bool ok() const { return ok_; }

    // The pixel (x, y) from the top-left corner of a drawable drawableHeight pixels tall,
    // from the back buffer or, after a swap, the front buffer.
    static Rgba readPixel(int x, int y, bool front = false, int drawableHeight = kHeight);

private:
    KPlatformSDL platform_;
    bool ok_ = false;
};
