#include "OParticleFrame.h"

#include "KGraphicHeadless.h"
#include "LogCapture.h"
#include "OProfile.h"
#include "ParticleEffects.h"
#include "ScopedAppFolder.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A front end of its own on headless pictures, with "oneshot", "endless" and "empty" (a file
// without emitters) in the data folder of a test folder. The fake clock stands still, so freed
// handles are not handed out again.
class OParticleFrameTest : public testing::Test {
protected:
    void SetUp() override {
        ZADA::setHeadlessGraphics(true);
        gProfile.RenderThisStep = true;
        WriteEffect(dir, "OneShot", kOneShotEffect);
        WriteEffect(dir, "endless", kEndlessEffect);
        WriteEffect(dir, "empty", "");
        frame.Create();
        oneShot = frame.LoadParticlePrototype("oneshot");
        endless = frame.LoadParticlePrototype("endless");
        ASSERT_NE(oneShot, -1);
        ASSERT_NE(endless, -1);
    }
    void TearDown() override {
        ZADA::setHeadlessGraphics(false);
        gProfile.RenderThisStep = true;
    }

    float Clock(int particle) const { return frame.GetParticle(particle)->time; }

    // The quads drawn since the last call, as recorded by the texture drawn last.
    std::vector<std::vector<float>> TakeQuads() {
        std::vector<std::vector<float>> quads;
        ParticleKit::CTexture_K* texture = frame.Device()->CurrentTexture();
        if (!texture)
            return quads;
        auto* picture = static_cast<KGraphicHeadless*>(texture->Picture());
        for (const KDrawCall& call : picture->drawCalls())
            if (call.op == "blitArbitraryQuad")
                quads.push_back(call.args);
        picture->clearDrawCalls();
        return quads;
    }

    TempDir dir;
    ScopedAppFolder app{dir.path()};
    OParticleFrame frame;
    int oneShot = -1;
    int endless = -1;
};

} // namespace

TEST_F(OParticleFrameTest, PrototypesAreSharedByNameWithoutRegardToCaseAndReadOnce) {
    // The file is damaged now: a second read would be refused.
    dir.write("data/effects/OneShot.pfx", "damaged");
    EXPECT_EQ(frame.LoadParticlePrototype("ONESHOT"), oneShot);
    EXPECT_EQ(frame.LoadParticlePrototype("OneShot"), oneShot);
    EXPECT_EQ(frame.LoadParticlePrototype("oneShot2"), -1);

    // A missing or refused file gives -1, and the next call tries the file again.
    EXPECT_EQ(frame.LoadParticlePrototype("later"), -1);
    WriteEffect(dir, "later", kEndlessEffect);
    const int later = frame.LoadParticlePrototype("later");
    EXPECT_NE(later, -1);
    EXPECT_NE(later, oneShot);
    EXPECT_NE(later, endless);

    // A file without emitters loads but starts nothing, as do invalid prototype handles.
    const int empty = frame.LoadParticlePrototype("empty");
    ASSERT_NE(empty, -1);
    for (unsigned prototype : {unsigned(empty), unsigned(-1), 99u})
        EXPECT_EQ(frame.StartParticle(prototype, {1, 2}, PARTICLE_GROUP_WORLD), -1) << prototype;
}

TEST_F(OParticleFrameTest, AMissingOrDamagedEffectIsLoggedOnce) {
    LogCapture log;
    dir.write("data/effects/Damaged.pfx", "damaged"); // found without regard to case
    for (int step = 0; step < 3; step++) {
        EXPECT_EQ(frame.LoadParticlePrototype("missing"), -1);
        EXPECT_EQ(frame.LoadParticlePrototype("damaged"), -1);
    }
    const std::string missing = dir.file("data/effects/missing.pfx");
    const std::string damaged = dir.file("data/effects/damaged.pfx");
    EXPECT_EQ(log.messagesWith("missing.pfx"),
              std::vector<std::string>{"File \"" + missing + "\": missing"});
    EXPECT_EQ(log.messagesWith("damaged.pfx"),
              std::vector<std::string>{"File \"" + damaged +
                                       "\": damaged: no particle effect the game can read"});
}

TEST_F(OParticleFrameTest, OneShotIsFinishedOnceItsClockPassesFiveSecondsUnlessStopped) {
    const int particle = frame.StartParticle(oneShot, {100, 100}, PARTICLE_GROUP_WORLD);
    const int stopped = frame.StartParticle(oneShot, {100, 100}, PARTICLE_GROUP_WORLD);
    ASSERT_NE(particle, -1);
    ASSERT_NE(stopped, -1);
    frame.StopParticle(stopped);
    EXPECT_FALSE(frame.IsParticleFinished(particle));

    bool hadParticles = false;
    while (Clock(particle) < 10) {
        frame.Render(PARTICLE_GROUP_WORLD);
        const float clock = Clock(particle);
        hadParticles |= frame.GetParticle(particle)->emitter->HasParticles();
        // Its last particle dies at about 1.2 s; the tests wait their 5.0 s and 2.0 s.
        EXPECT_EQ(frame.IsParticleFinished(particle), clock > 5.0f) << clock;
        EXPECT_EQ(frame.IsMiniGameParticleFinished(particle), clock > 2.0f) << clock;
        EXPECT_FALSE(frame.IsParticleFinished(stopped)) << clock;
    }
    EXPECT_TRUE(hadParticles);

    // Paused, it is not finished; unpaused it is again.
    frame.Pause(PARTICLE_GROUP_WORLD);
    EXPECT_FALSE(frame.IsParticleFinished(particle));
    frame.UnPause(PARTICLE_GROUP_WORLD);
    EXPECT_TRUE(frame.IsParticleFinished(particle));

    // Restarted, it counts its five seconds from the restart.
    const float restart = Clock(stopped);
    frame.RestartParticle(stopped);
    while (Clock(stopped) < restart + 6) {
        EXPECT_EQ(frame.IsParticleFinished(stopped), Clock(stopped) > restart + 5.0f);
        frame.Render(PARTICLE_GROUP_WORLD);
    }
    EXPECT_TRUE(frame.IsParticleFinished(stopped));

    // Handles that name no particle count as finished.
    for (int handle : {-1, 5, 1000})
        EXPECT_TRUE(frame.IsParticleFinished(handle) && frame.IsMiniGameParticleFinished(handle));
}

TEST_F(OParticleFrameTest, PausedGroupIsDrawnButDoesNotMove) {
    const int world = frame.StartParticle(endless, {100, 100}, PARTICLE_GROUP_WORLD);
    const int other = frame.StartParticle(endless, {300, 100}, PARTICLE_GROUP_MINIGAME_1);
    for (int i = 0; i < 20; i++) {
        frame.Render(PARTICLE_GROUP_WORLD);
        frame.Render(PARTICLE_GROUP_MINIGAME_1);
    }
    const float pausedAt = Clock(world);
    const float otherAt = Clock(other);
    frame.Pause(PARTICLE_GROUP_WORLD);
    TakeQuads();
    frame.Render(PARTICLE_GROUP_WORLD);
    const std::vector<std::vector<float>> first = TakeQuads();
    frame.Render(PARTICLE_GROUP_WORLD);
    const std::vector<std::vector<float>> second = TakeQuads();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_EQ(Clock(world), pausedAt);

    // A particle started later is not paused, nor is another group.
    const int later = frame.StartParticle(endless, {200, 100}, PARTICLE_GROUP_WORLD);
    frame.Render(PARTICLE_GROUP_WORLD);
    frame.Render(PARTICLE_GROUP_MINIGAME_1);
    EXPECT_EQ(Clock(later), OParticle::STEP);
    EXPECT_EQ(Clock(other), otherAt + OParticle::STEP);
    EXPECT_EQ(Clock(world), pausedAt);

    // Unpaused, the group continues from the same clock.
    TakeQuads();
    frame.UnPause(PARTICLE_GROUP_WORLD);
    frame.Render(PARTICLE_GROUP_WORLD);
    EXPECT_EQ(Clock(world), pausedAt + OParticle::STEP);
    EXPECT_NE(TakeQuads().at(0), second.at(0));
}

TEST_F(OParticleFrameTest, OutsideTheRenderPassParticlesAdvanceButDrawNothing) {
    const int particle = frame.StartParticle(endless, {100, 100}, PARTICLE_GROUP_BUTTONS);
    gProfile.RenderThisStep = false;
    for (int i = 0; i < 10; i++)
        frame.Render(PARTICLE_GROUP_BUTTONS);
    EXPECT_EQ(frame.Device()->CurrentTexture(), nullptr) << "nothing was drawn";
    EXPECT_NEAR(Clock(particle), 10 * OParticle::STEP, 1e-5);

    gProfile.RenderThisStep = true;
    frame.Render(PARTICLE_GROUP_BUTTONS);
    EXPECT_FALSE(TakeQuads().empty());
    gProfile.RenderThisStep = false;
    frame.Render(PARTICLE_GROUP_BUTTONS);
    EXPECT_TRUE(TakeQuads().empty());
    // A group that is not rendered does not advance.
    frame.Render(PARTICLE_GROUP_MOUSE_TRAIL);
    EXPECT_NEAR(Clock(particle), 12 * OParticle::STEP, 1e-5);
}

TEST_F(OParticleFrameTest, MovedParticlesEmitAtTheirNewPlace) {
    const int particle = frame.StartParticle(endless, {100, 100}, PARTICLE_GROUP_WORLD);
    frame.SetPosition(particle, {500, 400});
    for (int i = 0; i < 5; i++)
        frame.Render(PARTICLE_GROUP_WORLD);
    const std::vector<std::vector<float>> quads = TakeQuads();
    ASSERT_FALSE(quads.empty());
    for (const std::vector<float>& quad : quads) {
        EXPECT_NEAR(quad[8], 500, 10);
        EXPECT_NEAR(quad[9], 400, 10);
    }
}

TEST_F(OParticleFrameTest, KillingByHandleByGroupAndWhenFinished) {
    const int a = frame.StartParticle(oneShot, {0, 0}, PARTICLE_GROUP_MINIGAME_1);
    const int b = frame.StartParticle(endless, {0, 0}, PARTICLE_GROUP_MINIGAME_1);
    const int c = frame.StartParticle(oneShot, {0, 0}, PARTICLE_GROUP_MINIGAME_2);
    for (int i = 0; i < 300; i++) {
        frame.Render(PARTICLE_GROUP_MINIGAME_1);
        frame.Render(PARTICLE_GROUP_MINIGAME_2);
    }
    ASSERT_TRUE(frame.IsParticleFinished(a) && frame.IsParticleFinished(c));
    frame.KillFinishedParticlesFromParticleGroup(PARTICLE_GROUP_MINIGAME_1);
    EXPECT_EQ(frame.GetParticle(a), nullptr);
    EXPECT_NE(frame.GetParticle(b), nullptr) << "an endless effect is never finished";
    EXPECT_NE(frame.GetParticle(c), nullptr) << "another group";

    int handle = b;
    EXPECT_EQ(frame.KillParticle(handle), -1);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(frame.GetParticle(b), nullptr);
    handle = a; // a freed slot: the variable is left as it is
    EXPECT_EQ(frame.KillParticle(handle), -1);
    EXPECT_EQ(handle, a);

    const int d = frame.StartParticle(endless, {0, 0}, PARTICLE_GROUP_WORLD);
    frame.KillParticleGroup(PARTICLE_GROUP_MINIGAME_2);
    EXPECT_EQ(frame.GetParticle(c), nullptr);
    EXPECT_NE(frame.GetParticle(d), nullptr);

    // Clearing ends every particle; the prototypes stay.
    frame.ClearRunningParticles();
    EXPECT_EQ(frame.GetParticle(d), nullptr);
    EXPECT_EQ(frame.StartParticle(endless, {0, 0}, PARTICLE_GROUP_WORLD), 0);
}
