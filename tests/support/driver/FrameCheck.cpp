#include "FrameCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kBlock = 20;          // picture pixels a block is wide and tall
constexpr int kBlockTolerance = 24; // per channel, between the averages of a block
constexpr int kBarTolerance = 8;    // the brightest channel a bar pixel may have

// The pixel at (x, y) counted from the top.
const uint8_t* At(const sFramePixels& p, int x, int y) {
    const int row = p.bottomUp ? p.height - 1 - y : y;
    return &p.rgba[(size_t(row) * size_t(p.width) + size_t(x)) * 4];
}

} // namespace

std::string CheckFrame(const sFramePixels& frame, const KRect& viewport,
                       const sFramePixels& picture) {
    if (frame.width <= 0 || frame.height <= 0 || picture.width <= 0 || picture.height <= 0 ||
        viewport.width <= 0 || viewport.height <= 0)
        return "nothing to compare";
    // The viewport's top row, counted from the frame's top.
    const int top = frame.height - viewport.y - viewport.height;
    // Bars: every pixel of the frame outside the viewport is black.
    for (int y = 0; y < frame.height; y += 2) {
        for (int x = 0; x < frame.width; x += 2) {
            if (x >= viewport.x && x < viewport.x + viewport.width && y >= top &&
                y < top + viewport.height)
                continue;
            const uint8_t* p = At(frame, x, y);
            if (std::max({p[0], p[1], p[2]}) > kBarTolerance)
                return "the frame is not black at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ") outside the picture";
        }
    }
    // The picture: each block's average against the frame's average over where it is drawn.
    int worst = 0;
    std::string worstAt;
    for (int by = 0; by + kBlock <= picture.height; by += kBlock) {
        for (int bx = 0; bx + kBlock <= picture.width; bx += kBlock) {
            long want[3] = {}, got[3] = {};
            long wantCount = 0, gotCount = 0;
            for (int y = by; y < by + kBlock; y++)
                for (int x = bx; x < bx + kBlock; x++, wantCount++)
                    for (int c = 0; c < 3; c++)
                        want[c] += At(picture, x, y)[c];
            // The frame pixels whose centres fall inside the block, a pixel in from its edges.
            const int x0 = viewport.x + (bx * viewport.width + picture.width - 1) / picture.width;
            const int x1 = viewport.x + ((bx + kBlock) * viewport.width) / picture.width;
            const int y0 = top + (by * viewport.height + picture.height - 1) / picture.height;
            const int y1 = top + ((by + kBlock) * viewport.height) / picture.height;
            for (int y = std::max(y0 + 1, 0); y < std::min(y1 - 1, frame.height); y++)
                for (int x = std::max(x0 + 1, 0); x < std::min(x1 - 1, frame.width);
                     x++, gotCount++)
                    for (int c = 0; c < 3; c++)
                        got[c] += At(frame, x, y)[c];
            if (gotCount == 0)
                return "the picture's block at (" + std::to_string(bx) + ", " + std::to_string(by) +
                       ") is not on the frame";
            for (int c = 0; c < 3; c++) {
                const int d = int(std::labs(want[c] / wantCount - got[c] / gotCount));
                if (d > worst) {
                    worst = d;
                    worstAt = "(" + std::to_string(bx) + ", " + std::to_string(by) + ")";
                }
            }
        }
    }
    if (worst > kBlockTolerance)
        return "the picture's block at " + worstAt + " differs by " + std::to_string(worst) +
               " from the frame";
    return {};
}
