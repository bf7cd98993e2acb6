// Particles drawn by the front end through the render device onto the offscreen OpenGL context.
#include "OParticleFrame.h"

#include "GLTestContext.h"
#include "OProfile.h"
#include "ParticleEffects.h"
#include "ScopedAppFolder.h"

#include <gtest/gtest.h>

TEST(OParticleFrameGL, ParticlesDrawWhiteQuadsAroundTheirPosition) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    TempDir dir;
    ScopedAppFolder app{dir.path()};
    WriteEffect(dir, "endless", kEndlessEffect);
    gProfile.RenderThisStep = true;
    {
        OParticleFrame frame;
        frame.Create();
        const int prototype = frame.LoadParticlePrototype("endless");
        ASSERT_NE(prototype, -1);
        ASSERT_NE(frame.StartParticle(prototype, {400, 300}, PARTICLE_GROUP_WORLD), -1);
        const Rgba background{0, 0, 0, 0};
        for (int i = 0; i < 10; i++) {
            gl.clear();
            frame.Render(PARTICLE_GROUP_WORLD);
        }
        // Ten particles 6 pixels wide rising from (400, 300) at 40 pixels a second, the oldest
        // 0.2 s up: white where they overlap (the 1 x 1 picture is filtered towards its edges),
        // nothing else touched.
        const Rgba middle = gl.pixel(400, 298);
        EXPECT_GT(middle.r, 128);
        EXPECT_TRUE(middle.g == middle.r && middle.b == middle.r) << middle;
        const GLBox box = gl.boxNot(background);
        ASSERT_FALSE(box.empty());
        EXPECT_GE(box.x1, 395);
        EXPECT_LE(box.x2, 405);
        EXPECT_GE(box.y1, 290);
        EXPECT_LE(box.y2, 305);
    }
}
