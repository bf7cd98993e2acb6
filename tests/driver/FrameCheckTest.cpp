#include "FrameCheck.h"

#include <gtest/gtest.h>

namespace {

// An 800 x 600 picture of 40 x 40 cells, each of its own colour.
sFramePixels Cells() {
    sFramePixels p{800, 600, false, std::vector<uint8_t>(800 * 600 * 4)};
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            const unsigned cell = unsigned(x / 40 * 31 + y / 40 * 17);
            uint8_t* px = &p.rgba[(size_t(y) * 800 + size_t(x)) * 4];
            px[0] = uint8_t(cell * 53 % 200 + 40);
            px[1] = uint8_t(cell * 97 % 200 + 40);
            px[2] = uint8_t(cell * 29 % 200 + 40);
            px[3] = 255;
        }
    return p;
}

// The picture drawn with nearest sampling into the drawn rectangle (y-up) of a black frame read
// back bottom-up, as OpenGL draws and reads it.
sFramePixels Draw(const sFramePixels& picture, int width, int height, KRect drawn) {
    sFramePixels f{width, height, true, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int row = 0; row < height; row++)
        for (int x = 0; x < width; x++) {
            if (x < drawn.x || x >= drawn.x + drawn.width || row < drawn.y ||
                row >= drawn.y + drawn.height)
                continue;
            const int px = (x - drawn.x) * picture.width / drawn.width;
            const int py = picture.height - 1 - (row - drawn.y) * picture.height / drawn.height;
            if (px < 0 || px >= picture.width || py < 0 || py >= picture.height)
                continue;
            std::copy_n(&picture.rgba[(size_t(py) * size_t(picture.width) + size_t(px)) * 4], 4,
                        &f.rgba[(size_t(row) * size_t(width) + size_t(x)) * 4]);
        }
    return f;
}

} // namespace

TEST(FrameCheck, ThePictureMustStandWholeInTheViewportWithBlackBars) {
    const sFramePixels picture = Cells();
    struct Case {
        const char* what;
        int width, height; // the frame
        KRect drawn;       // where the picture was drawn
        KRect viewport;    // where the rule says it belongs
        bool holds;
    } cases[] = {
        {"1:1", 800, 600, {0, 0, 800, 600}, {0, 0, 800, 600}, true},
        {"stretched", 1016, 744, {0, 0, 1016, 744}, {0, 0, 1016, 744}, true},
        {"bars", 1016, 744, {12, 0, 992, 744}, {12, 0, 992, 744}, true},
        {"shrunk", 640, 480, {0, 0, 640, 480}, {0, 0, 640, 480}, true},
        // Drawn for the desktop into a window that stayed 800 x 600: cropped.
        {"cropped", 800, 600, {0, 0, 1024, 768}, {0, 0, 800, 600}, false},
        // Pinned to the bottom left of a larger window.
        {"pinned", 1000, 700, {0, 0, 800, 600}, {0, 0, 1000, 700}, false},
        {"shifted", 800, 600, {40, 0, 800, 600}, {0, 0, 800, 600}, false},
        {"no bars", 1016, 744, {0, 0, 1016, 744}, {12, 0, 992, 744}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            CheckFrame(Draw(picture, c.width, c.height, c.drawn), c.viewport, picture).empty(),
            c.holds)
            << c.what << ": "
            << CheckFrame(Draw(picture, c.width, c.height, c.drawn), c.viewport, picture);
}
