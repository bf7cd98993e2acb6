// The splash drawn onto the offscreen OpenGL context: black over the whole window on render
// steps, the picture over it.
#include "OSplash.h"

#include "GLTestContext.h"
#include "GameFolders.h"
#include "GismoHarness.h"
#include "OProfile.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

namespace {

// The window after one Render of the splash on a blue window.
Rgba After(GLTestContext& gl, OSplash& splash, bool renderStep, int x, int y) {
    gl.clear(0, 0, 1, 1);
    gProfile.RenderThisStep = renderStep;
    splash.Render();
    gProfile.RenderThisStep = true;
    return gl.pixel(x, y);
}

} // namespace

TEST(OSplashGL, RenderStepsCoverTheWindowWithBlackAndDrawThePictureOverIt) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    ScopedGameFolders folders;
    ScopedMainWindow root;
    folders.root.write("splash/red.jpg", encodeJPEG(solidPicture(64, 48, 255, 0, 0, 255)));
    folders.root.write("splash/splash.ini", "[Splash]\n01=red\n02=lost\n");
    const Rgba blue{0, 0, 255, 255}, black{0, 0, 0, 255};

    OSplash splash;
    splash.Create(&root.win);
    splash.alpha = 1;
    EXPECT_EQ(After(gl, splash, false, 400, 300), blue) << "nothing drawn between render steps";
    EXPECT_EQ(After(gl, splash, true, 400, 300), black);
    EXPECT_EQ(After(gl, splash, true, 799, 599), black);
    const Rgba picture = After(gl, splash, true, 32, 24);
    EXPECT_GT(picture.r, 240) << picture;
    EXPECT_LT(picture.g, 16) << picture;

    // A picture that cannot be loaded leaves the window black for its time.
    splash.LoadNextSplashPicture();
    ASSERT_EQ(splash.pictureNumber, 2u);
    EXPECT_EQ(After(gl, splash, true, 32, 24), black);
    EXPECT_TRUE(gl.boxNot(black).empty());
}
