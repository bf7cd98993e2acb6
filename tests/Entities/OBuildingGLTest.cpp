// A building site's progress bar drawn on the offscreen OpenGL context: black 40 × 3 pixels
// below the pivot with its done part green from the left; no bar for the palace, a finished
// building or under the screen saver.

#include "OBuilding.h"

#include "GLTestContext.h"
#include "OBuildingProto.h"
#include "OProfile.h"

#include <gtest/gtest.h>

TEST(OBuildingGL, ASiteDrawsItsProgressBarBelowItsPivot) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    const OProfile saved = gProfile;
    gProfile.RenderThisStep = true;
    OBuildingProto proto("house.ent"); // no pictures: only the bar draws
    OBuilding site;
    site.proto = &proto;
    site.position = {400, 300, 0};
    const Rgba background{0, 0, 255, 255};

    site.percent = 50;
    gl.clear(0, 0, 1, 1);
    site.Render();
    EXPECT_EQ(gl.boxNot(background), (GLBox{380, 332, 419, 334}));
    EXPECT_TRUE(near(gl.pixel(381, 333), 0, 255, 0)) << "done";
    EXPECT_TRUE(near(gl.pixel(399, 333), 0, 255, 0));
    EXPECT_TRUE(near(gl.pixel(400, 333), 0, 0, 0)) << "to do";
    EXPECT_TRUE(near(gl.pixel(418, 333), 0, 0, 0));

    struct Case {
        const char* what;
        float percent;
        bool palace, screenSaver;
    };
    for (const Case& c : {Case{"finished", 100, false, false}, Case{"palace", 40, true, false},
                          Case{"screen saver", 40, false, true}}) {
        site.percent = c.percent;
        proto.isPalace = c.palace;
        gProfile.ScreenSaverActive = c.screenSaver;
        gl.clear(0, 0, 1, 1);
        site.Render();
        EXPECT_TRUE(gl.boxNot(background).empty()) << c.what;
    }
    gProfile = saved;
}
