// The game window on the real platform: SDL's offscreen video driver with a Mesa llvmpipe
// OpenGL context. Pixels are read back from the buffers.

#include "KWindowGL.h"
#include "GLTestContext.h"
#include "KGraphicGL.h"
#include "KInput.h"
#include "KPictureFile.h"
#include "KPlatformCurrent.h"
#include "OffscreenGL.h"
#include "TempDir.h"
#include "ZADAFactory.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <memory>
#include <vector>

namespace {
// Areas cleared to black read back as opaque black; a white game pixel as full white.
const Rgba kOpaqueBlack{0, 0, 0, 255};
const Rgba kWhite{255, 255, 255, 255};

std::vector<KEvent> gEvents;
std::vector<uint32_t> gNativeTypes; // the SDL event behind each KEvent, while it is valid
// Called for each KEvent the window dispatches; the native SDL event is reachable only during the
// call, so its type is copied here.
bool record(KEvent* e) {
    gEvents.push_back(*e);
    gNativeTypes.push_back(static_cast<SDL_Event*>(e->nativeEvent)->type);
    return true;
}

class RealWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory's second argument false asks for the window without a depth buffer (see the
        // last test).
        window.reset(static_cast<KWindowGL*>(ZADA::createKWindow(K_RENDERER_OPENGL, false)));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Velmarra"));
        window->setMaxFrameRate(0);
        // The callback is set before the start-up events are drained, so those are recorded and
        // then cleared, leaving each test only its own events.
        window->setEventCallBack(record);
        // SDL_PollEvent with a null pointer only reports whether an event is pending without
        // taking it; processEvents does the taking.
        while (SDL_PollEvent(nullptr))
            window->processEvents(); // the window's own start-up events
        gEvents.clear();
        gNativeTypes.clear();
    }
    // Game pixel (x, y) filled white through the current view, behind the pictures' back: what
    // waits in their queue (the view's clear) goes first.
    static void fillGamePixel(int x, int y) {
        // Game row y counts from the top while OpenGL counts up from the bottom of the 600-high
        // view, so row 0 covers 599 to 600.
        KGraphicGL::flushQueue();
        // Texturing is off for the quad so it comes out plain white, and back on afterwards.
        glDisable(GL_TEXTURE_2D);
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glVertex2f(float(x), float(600 - y));
        glVertex2f(float(x + 1), float(600 - y));
        glVertex2f(float(x + 1), float(599 - y));
        glVertex2f(float(x), float(599 - y));
        glEnd();
        glEnable(GL_TEXTURE_2D);
    }
    // ASSERT_EQ returns from this void helper only, so a failed push stops just the helper, not
    // the test.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    void pumpAll() {
        while (SDL_PollEvent(nullptr))
            window->processEvents();
    }

    std::unique_ptr<KWindowGL> window;
};
} // namespace

TEST_F(RealWindow, OpensActiveWithItsContext) {
    EXPECT_NE(window->getWindowHandle(), nullptr);
    EXPECT_TRUE(window->hasFocus()); // offscreen windows never get focus: counted as active
    char name[256];
    window->getAdapterName(name, sizeof name);
    EXPECT_STRNE(name, "");
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window->getWindowHandle()), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    window->flipBackBuffer(true, true); // returns: the background wait never hangs headless
    EXPECT_FALSE(window->isQuit());
}

// The view's clear waits for the pictures' next flush, in the colour of its time.
TEST_F(RealWindow, AViewsClearIsMadeInTheColourAskedBeforeIt) {
    window->setClearColor(1, 0, 0, 1);
    window->setWorldView(0, 0, 0, 1, true);
    window->setClearColor(0, 0, 1, 1);
    // Red is expected although blue was set last: the queued clear kept the colour current at
    // setWorldView.
    EXPECT_EQ(OffscreenGL::readPixel(5, 5), (Rgba{255, 0, 0, 255}));
}

TEST_F(RealWindow, WorldViewMapsGamePixels) {
    struct Case {
        float tx, ty, angle, zoom;
        int fromX, fromY; // a game pixel drawn through the view
        int x, y;         // where it lands
    } cases[] = {
        {0, 0, 0, 1, 100, 50, 100, 50},
        {10, 20, 0, 1, 100, 50, 110, 30},  // translation in pixels, y up
        {0, 0, 0, 2, 300, 250, 200, 200},  // zoom about the centre (400, 300)
        {0, 0, 180, 1, 100, 50, 699, 549}, // half a turn about the centre
    };
    window->setClearColor(0, 0, 0, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle + c.zoom * 10 + c.tx);
        window->setWorldView(c.tx, c.ty, c.angle, c.zoom, true);
        fillGamePixel(c.fromX, c.fromY);
        EXPECT_EQ(OffscreenGL::readPixel(c.x, c.y), kWhite);
        // The pixels two to the right and two below stay black, so the white pixel landed alone
        // and was not stretched.
        EXPECT_EQ(OffscreenGL::readPixel(c.x + 2, c.y), kOpaqueBlack);
        EXPECT_EQ(OffscreenGL::readPixel(c.x, c.y + 2), kOpaqueBlack);
    }
}

TEST_F(RealWindow, GammaHalfHalvesWhite) {
    window->setClearColor(1, 1, 1, 1);
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false, false);
    EXPECT_EQ(OffscreenGL::readPixel(400, 300, true), kWhite);

    window->setGamma(0.5f);
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false, false);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{400, 300}, std::pair{799, 599}}) {
        Rgba c = OffscreenGL::readPixel(x, y, true);
        // Gamma 0.5 must bring white's 255 to about half, 128, on every channel, checked at two
        // corners and the centre.
        EXPECT_NEAR(c.r, 128, 1);
        EXPECT_NEAR(c.g, 128, 1);
        EXPECT_NEAR(c.b, 128, 1);
    }
}

TEST_F(RealWindow, SoftwarePointerDrawsTheArrowAtTheMouse) {
    window->displayMouse(true);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 100;
    move.motion.y = 80;
    push(move);
    // Window events of earlier windows in this process may still be queued ahead of the move;
    // a frame takes only two events, so the queue is emptied first.
    pumpAll();
    ASSERT_EQ(KInput::getMouseX(), 100);
    window->setClearColor(0.5f, 0.5f, 0.5f, 1);
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false, false); // the first draw only makes the pointer's picture
    window->setWorldView(0, 0, 0, 1, true);
    window->flipBackBuffer(false, false);
    Rgba grey = OffscreenGL::readPixel(300, 300, true);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            // The pattern's first two entries are skipped; the 16x16 pixels follow row by row. 0
            // leaves the grey background, 0xFFFFFFFF draws white, anything else black.
            uint32_t p = KInput::_mousePattern[size_t(2 + y * 16 + x)];
            Rgba expected = p == 0 ? grey : p == 0xFFFFFFFFu ? kWhite : kOpaqueBlack;
            EXPECT_EQ(OffscreenGL::readPixel(100 + x, 80 + y, true), expected) << x << "," << y;
        }
    }
    // The column left of the pointer stays grey: the arrow starts at the mouse position.
    EXPECT_EQ(OffscreenGL::readPixel(99, 80, true), grey);
}

// The text event gives the key down and its character the text's charCode; Return has no text, so
// its character is the control code 13; the two-byte UTF-8 é becomes the single byte 0xE9; the key
// up takes 'e' from the key's symbol. Six SDL events make seven KEvents.
TEST_F(RealWindow, SdlKeysArriveWithScancodeTextAndEngineKey) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    key.key.keysym.sym = SDLK_a;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    strcpy(text.text.text, "A");
    push(key);
    push(text);
    key.key.keysym.scancode = SDL_SCANCODE_RETURN; // no text: its control character
    key.key.keysym.sym = SDLK_RETURN;
    push(key);
    key.key.keysym.scancode = SDL_SCANCODE_E;
    key.key.keysym.sym = SDLK_e;
    push(key);
    strcpy(text.text.text, "\xC3\xA9"); // é
    push(text);
    key.type = SDL_KEYUP;
    push(key);
    pumpAll();

    struct Want {
        uint32_t type, keyCode;
        uint8_t charCode;
        uint32_t engineKey;
    } want[] = {
        {EVENT_KEYDOWN, SDL_SCANCODE_A, 'A', K_VK_A},
        {EVENT_CHAR, SDL_SCANCODE_A, 'A', K_VK_A},
        {EVENT_KEYDOWN, SDL_SCANCODE_RETURN, 13, K_VK_RETURN},
        {EVENT_CHAR, SDL_SCANCODE_RETURN, 13, K_VK_RETURN},
        {EVENT_KEYDOWN, SDL_SCANCODE_E, 0xE9, K_VK_E},
        {EVENT_CHAR, SDL_SCANCODE_E, 0xE9, K_VK_E},
        {EVENT_KEYUP, SDL_SCANCODE_E, 'e', K_VK_E},
    };
    ASSERT_EQ(gEvents.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gEvents[i].type, want[i].type);
        EXPECT_EQ(gEvents[i].keyCode, want[i].keyCode);
        EXPECT_EQ(gEvents[i].charCode, want[i].charCode);
        EXPECT_EQ(gEvents[i].engineKey, want[i].engineKey);
    }
    EXPECT_EQ(gNativeTypes[0], uint32_t(SDL_KEYDOWN));
    EXPECT_EQ(gNativeTypes[6], uint32_t(SDL_KEYUP));
}

TEST_F(RealWindow, SdlMouseButtonsWheelAndClose) {
    // All three presses are at (7, 9); the engine numbers left, right and middle 1, 2 and 3.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.x = 7;
    e.button.y = 9;
    for (uint8_t b : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
        e.button.button = b;
        push(e);
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    push(wheel);
    // A flipped wheel reports the opposite sign: the same y of 2 arrives as -2.
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    push(wheel);
    pumpAll();
    ASSERT_EQ(gEvents.size(), 5u);
    EXPECT_EQ(gEvents[0].mouseButton, 1u);
    EXPECT_EQ(gEvents[1].mouseButton, 2u);
    EXPECT_EQ(gEvents[2].mouseButton, 3u);
    EXPECT_EQ(gEvents[2].mouseX, 7);
    EXPECT_EQ(gEvents[2].mouseY, 9);
    // No button was released, so both buttons still read as down.
    EXPECT_TRUE(KInput::getLeftButtonState());
    EXPECT_TRUE(KInput::getRightButtonState());
    EXPECT_EQ(gEvents[3].wheelDelta, 2);
    EXPECT_EQ(gEvents[4].wheelDelta, -2);

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    push(close);
    pumpAll();
    EXPECT_TRUE(window->isQuit());
    // Closing sets isQuit but is not passed to the callback.
    EXPECT_EQ(gEvents.size(), 5u);
}

TEST_F(RealWindow, FullScreenKeepsTheDesktopModeAndScalesTheGame) {
    window->toggleFullScreen(true);
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(KPlatformCurrent::get().nativeWindow()), &w,
                           &h);
    ASSERT_EQ(w, 1024); // the offscreen driver's desktop
    ASSERT_EQ(h, 768);
    EXPECT_EQ(window->getWindowHandle(), nullptr);
    window->setWorldView(0, 0, 0, 1, true);
    // The offscreen desktop is 4:3, so the game fills it at 1.28 desktop pixels each: game (400,
    // 300) lands at (512, 384), and 516 is already past that pixel.
    fillGamePixel(400, 300);
    EXPECT_EQ(OffscreenGL::readPixel(512, 384, false, 768), kWhite); // 1.28 desktop pixels each
    EXPECT_EQ(OffscreenGL::readPixel(516, 384, false, 768), kOpaqueBlack);

    // Back in windowed mode the window has a handle again and an 800x600 drawable.
    window->toggleFullScreen(false);
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window->getWindowHandle()), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
}

TEST_F(RealWindow, ScreenshotsInEveryFormat) {
    window->setClearColor(0, 0, 1, 1);
    window->setWorldView(0, 0, 0, 1, true);
    fillGamePixel(3, 2);
    TempDir dir;

    std::string png = dir.file("shot.png");
    ASSERT_TRUE(window->saveBackBuffer(png.c_str(), KPictureFile::PNG));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
    EXPECT_EQ(image.width, 800u);
    EXPECT_EQ(image.height, 600u);
    auto at = [&](int x, int y) {
        return Rgba{pixels[size_t(y * 800 + x) * 4], pixels[size_t(y * 800 + x) * 4 + 1],
                    pixels[size_t(y * 800 + x) * 4 + 2], pixels[size_t(y * 800 + x) * 4 + 3]};
    };
    // PNG stores the top row first, so game pixel (3, 2) is at row 2, and its neighbour shows the
    // blue clear.
    EXPECT_EQ(at(3, 2), kWhite); // top row first
    EXPECT_EQ(at(4, 2), (Rgba{0, 0, 255, 255}));

    std::string bmp = dir.file("shot.bmp");
    ASSERT_TRUE(window->saveBackBuffer(bmp.c_str(), KPictureFile::BMP, 10, 4));
    std::string b = TempDir::read(bmp);
    // A 54-byte header, then 4 rows of 10 pixels at 3 bytes, 30 bytes each padded to 32.
    ASSERT_EQ(b.size(), 54u + 32u * 4u); // 10 x 4, rows padded to 32 bytes
    EXPECT_EQ(b.substr(0, 2), "BM");
    // Bottom-up rows: picture row 2 is the second stored row; blue, green, red.
    size_t white = 54 + 1 * 32 + 3 * 3;
    EXPECT_EQ(b.substr(white, 3), std::string(3, '\xFF'));
    EXPECT_EQ(b.substr(white + 3, 3), std::string("\xFF\0\0", 3));

    std::string tga = dir.file("shot.tga");
    // Width and height 0 save the full 800x600: an 18-byte header, then 4 bytes per pixel with the
    // top row first.
    ASSERT_TRUE(window->saveBackBuffer(tga.c_str(), KPictureFile::TGA, 0, 0));
    std::string t = TempDir::read(tga);
    ASSERT_EQ(t.size(), 18u + 800u * 600u * 4u);
    EXPECT_EQ(t.substr(18 + (2 * 800 + 3) * 4, 4), std::string(4, '\xFF'));

    std::string jpg = dir.file("shot.jpg");
    ASSERT_TRUE(window->saveBackBuffer(jpg.c_str(), KPictureFile::JPEG));
    // A JPEG file starts with FF D8 FF.
    EXPECT_EQ(TempDir::read(jpg).substr(0, 3), "\xFF\xD8\xFF");

    // An unknown format number, or a path into a directory that does not exist, makes saving
    // return false.
    EXPECT_FALSE(window->saveBackBuffer(dir.file("shot.xyz").c_str(), 7));
    EXPECT_FALSE(window->saveBackBuffer(dir.file("none/shot.png").c_str(), KPictureFile::PNG));
}

TEST(SoftwarePointer, FirstCallOnlyMakesThePictureTheSecondDraws) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    gl.clear(0, 0, 0, 1);
    // A 1:1 800x600 game area, so the pointer position (10, 20) is also the pixel read back.
    KInput::setGameArea(KGameArea{800, 600, 0, 0, 800, 600});
    KInput::mousePointerTo(10, 20);
    KInput::displayMouse();
    EXPECT_EQ(OffscreenGL::readPixel(10, 20), kOpaqueBlack);
    KInput::displayMouse();
    EXPECT_EQ(OffscreenGL::readPixel(10, 20), kWhite);       // the tip
    EXPECT_EQ(OffscreenGL::readPixel(11, 22), kOpaqueBlack); // inside, black on black
    EXPECT_EQ(OffscreenGL::readPixel(13, 22), kWhite);       // outline
    // KInput's pointer picture and state are released and reset so later tests start from a clean
    // state.
    KInput::freeMouse();
    KInput::resetState();
}

TEST(RealWindowDepth, OnlyTheDepthBufferVariantHasOne) {
    for (bool depth : {false, true}) {
        std::unique_ptr<KWindow> window(ZADA::createKWindow(K_RENDERER_OPENGL, depth));
        ASSERT_TRUE(window->createGameWindow(800, 600, 32, true, "Velmarra"));
        GLint bits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &bits);
        // At least 24 depth bits only for the variant created with depth true; without it, any
        // count below 24 passes.
        EXPECT_EQ(bits >= 24, depth) << bits;
    }
}
