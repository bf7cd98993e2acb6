// A mini-game picture with a cut, drawn onto the offscreen OpenGL context.
#include "OMiniGameBG.h"

#include "GLTestContext.h"
#include "GameFolders.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameProto.h"
#include "OProfile.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

// Builds a 40 by 30 picture, red left half and blue right half, writes it as a PNG with an entity
// file and an entity list naming it, and draws it at (100, 100) on the offscreen context.
TEST(OMiniGameBGGL, ACutHidesItsColumnsAndLeavesTheRestInPlace) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    ScopedGameFolders folders;
    // 40 x 30: red columns 0 to 19, blue columns 20 to 39.
    TestPicture picture = solidPicture(40, 30, 255, 0, 0, 255);
    for (int y = 0; y < 30; y++)
        for (int x = 20; x < 40; x++) {
            // Each pixel's bytes are red, green, blue and alpha, so setting the first to 0 and the
            // third to 255 turns red into blue.
            unsigned char* p = picture.at(x, y);
            p[0] = 0;
            p[2] = 255;
        }
    folders.WriteData("models/cut/halves.png", encodePNG(picture));
    folders.WriteData("entities/cut.ent",
                      "[Base]\nClass=OMiniGameBGProto\nModel=halves\nModelDir=cut\n"
                      "CollectionType=Static\n");
    folders.WriteData("entities/entities.dat", "[ent]\nNum=1\n00=entities/cut.ent\n");
    RegisterMiniGameProtoClasses();
    OEntityProtoRegistry registry;
    OMiniGameBG bg;
    bg.Create(registry.CreateDefaultMiniGameBGDesc("cut.ent").get(), nullptr);
    bg.SetPos({100, 100});
    gProfile.RenderThisStep = true;
    const Rgba black{0, 0, 0, 255};

    gl.clear(0, 0, 0, 1);
    bg.Render();
    // The box is inclusive: 100 + 40 - 1 = 139 and 100 + 30 - 1 = 129.
    EXPECT_EQ(gl.boxNot(black), (GLBox{100, 100, 139, 129}));

    gl.clear(0, 0, 0, 1);
    bg.CutLeft = 10;
    bg.Render();
    // A cut of 10 only moves the left edge to 110; column 19 is still red at x 119 and column 20
    // blue at 120.
    EXPECT_EQ(gl.boxNot(black), (GLBox{110, 100, 139, 129}));
    EXPECT_EQ(gl.pixel(110, 115), (Rgba{255, 0, 0, 255})) << "column 10 where it was";
    EXPECT_EQ(gl.pixel(119, 115), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(120, 115), (Rgba{0, 0, 255, 255}));

    gl.clear(0, 0, 0, 1);
    bg.CutLeft = 40;
    bg.Render();
    EXPECT_TRUE(gl.boxNot(black).empty()) << "a cut of the whole width draws nothing";
}
