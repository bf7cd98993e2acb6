/*
 * Keeps the pixels in one vector in row order, width × height long, and copies another image into
 * this one pixel by pixel.
 */
#include "Image.h"

Image::Image(int width, int height, Rgba fill)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height), fill) {}

void Image::blit(const Image& src, int x, int y) {
    for (int row = 0; row < src.height(); row++)
        for (int col = 0; col < src.width(); col++)
            at(x + col, y + row) = src.at(col, row);
}
