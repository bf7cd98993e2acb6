// The loading screen's head start on the offscreen OpenGL context: what it draws between the
// splash's frames (so that the driver makes its code early) lies where the splash's next frame
// covers it, so every frame the splash shows is the same as without it.
#include "OLoadingHeadStart.h"

#include "GLTestContext.h"
#include "GameFolders.h"
#include "GismoHarness.h"
#include "ODataHandler.h"
#include "OProfile.h"
#include "OSplash.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

size_t PixelsThatDiffer(const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
    size_t differ = a.size() == b.size() ? 0 : a.size() + b.size();
    for (size_t i = 0; i < a.size() && i < b.size(); i++)
        differ += a[i] == b[i] ? 0 : 1;
    return differ;
}

} // namespace

TEST(OLoadingHeadStartGL, WhatItDrawsIsCoveredByTheSplashsNextFrame) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    ScopedGameFolders folders;
    folders.Generate({"fonts"});
    ScopedMainWindow root;
    folders.root.write("splash/red.jpg", encodeJPEG(solidPicture(64, 48, 255, 0, 0, 255)));
    folders.root.write("splash/splash.ini", "[Splash]\n01=red\n");
    const size_t fontsBefore = gDataHandler.fonts.size();

    OSplash splash;
    splash.Create(&root.win);
    splash.alpha = 0.5f;
    // Each frame starts on what the frame before left: here blue.
    gl.clear(0, 0, 1, 1);
    const std::vector<Rgba> left = gl.readAll();
    splash.Render();
    const std::vector<Rgba> frame = gl.readAll();

    {
        OLoadingHeadStart headStart;
        int drawn = 0;
        for (int piece = 0; piece < 40; piece++) {
            SCOPED_TRACE(piece);
            gl.clear(0, 0, 1, 1);
            headStart.Idle(100);
            if (PixelsThatDiffer(gl.readAll(), left) > 0)
                drawn++;
            splash.Render();
            EXPECT_EQ(PixelsThatDiffer(gl.readAll(), frame), 0u);
        }
        EXPECT_GE(drawn, 3) << "a faded rectangle, a picture, the menu's fonts";
    }

    // The fonts it made go with this context.
    for (size_t i = fontsBefore; i < gDataHandler.fonts.size(); i++)
        delete gDataHandler.fonts[i];
    gDataHandler.fonts.resize(fontsBefore);
}
