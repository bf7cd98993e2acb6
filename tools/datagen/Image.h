#pragma once
// An RGBA picture in memory, rows top to bottom.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};
static_assert(sizeof(Rgba) == 4);

class Image {
public:
    Image(int width, int height, Rgba fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Rgba& at(int x, int y) { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    const Rgba& at(int x, int y) const { return pixels_[size_t(y) * size_t(width_) + size_t(x)]; }
    // The pixels as bytes r, g, b, a, row after row.
    const uint8_t* bytes() const { return &pixels_[0].r; }
    // Copies src with its top-left corner at (x, y); src must fit.
    void blit(const Image& src, int x, int y);

private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};
