/*
 * Checks that OMiniGameEffect reads a numbered catalogue from a game folder's effect.ini, loading
 * each entry's particle file and keeping its type, points and speed, and starts entries through
 * the particle front end, which ScopedParticleRecorder logs as text such as "Start 0 @10,20 g3".
 * Spline entries also get a curve motion that RenderEffect moves along before rendering the group,
 * stopping and then killing the particle at the curve's end. Killing an effect, a missing particle
 * or the catalogue's destruction take motions and groups down with them.
 */
#include "OMiniGameEffect.h"

#include "GameFolders.h"
#include "RecordingParticles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Effects of a game folder "test" over the recording particles, with the particle files
// "shot" and "loop" in the data folder.
class MiniGameEffect : public testing::Test {
protected:
    // The catalogue finds its prototypes by these files' names.
    void SetUp() override {
        folders.WriteData("effects/shot.pfx", "x");
        folders.WriteData("effects/loop.pfx", "x");
    }
    // The recorder is cleared after Init so the calls made while loading are not compared.
    void Catalogue(const std::string& text) {
        folders.WriteData("minigame/test/effect.ini", text);
        ASSERT_TRUE(effects.Init("test"));
        particles->Clear();
    }

    ScopedGameFolders folders;
    ScopedParticleRecorder particles;
    OMiniGameEffect effects;
};

// Type names match in any case; Speed is read in thousandths, so 600 gives a step of 0.6 and 250 a
// step of 0.25.
const char* const kFourTypes = "[0000]\nType=Normal\nEffectName=shot\nIngameX=10\nIngameY=20\n"
                               "[0001]\nType=spline\nEffectName=loop\nIngameX=0\nIngameY=0\n"
                               "IngameEndX=100\nIngameEndY=0\nCoefX1=0\nCoefY1=100\n"
                               "CoefX2=100\nCoefY2=100\nSpeed=600\n"
                               "[0002]\nType=DYNAMIC\nEffectName=shot\nIngameX=5\nIngameY=5\n"
                               "[0003]\nType=DynamicSpline\nEffectName=loop\nSpeed=250\n"
                               "IngameEndX=9\nCoefX1=9\n";

} // namespace

TEST_F(MiniGameEffect, TheCatalogueEndsAtTheFirstUnknownTypeAndKeepsMissingFiles) {
    folders.WriteData("minigame/test/effect.ini",
                      "[0000]\nType=Normal\nEffectName=shot\n"
                      "[0001]\nType=Normal\nEffectName=nothing_here\nIngameX=7\n"
                      "[0002]\nType=Spline\nEffectName=LOOP\nIngameEndX=3\nSpeed=1500\n"
                      "[0003]\nType=Normall\nEffectName=shot\n"
                      "[0004]\nType=Normal\nEffectName=shot\n");
    // Reading stops at entry 3, whose type is unknown, so entry 4 is never read and three entries
    // remain.
    ASSERT_TRUE(effects.Init("test"));
    ASSERT_EQ(effects.effects.live, 3);
    EXPECT_EQ(effects.effects[0]->prototype, 0);
    EXPECT_EQ(effects.effects[1]->id, 1) << "a missing file keeps its number";
    // The missing file leaves prototype -1, but the entry keeps its number and its points.
    EXPECT_EQ(effects.effects[1]->prototype, -1);
    EXPECT_EQ(effects.effects[1]->x, 7);
    EXPECT_EQ(effects.effects[2]->type, OMiniGameEffect::EFFECT_SPLINE);
    // "LOOP" finds the second loaded file, so file names match in any case too.
    EXPECT_EQ(effects.effects[2]->prototype, 1);
    EXPECT_EQ(effects.effects[2]->endX, 3);
    EXPECT_FLOAT_EQ(effects.effects[2]->speed, 1.5f);

    // Effect 1 starts nothing; nor does effect 3, past the end.
    particles->Clear();
    // An entry without a prototype still asks the front end, which answers -1 for prototype -1; an
    // entry past the end asks nothing.
    EXPECT_EQ(effects.StartEffect(1, PARTICLE_GROUP_MINIGAME_1), -1);
    EXPECT_EQ(effects.StartEffect(3, PARTICLE_GROUP_MINIGAME_1), -1);
    EXPECT_EQ(effects.StartEffect(0, PARTICLE_GROUP_MINIGAME_1), 0);
    EXPECT_EQ(particles->Calls("Start"),
              (std::vector<std::string>{"Start -1 @7,0 g3", "Start 0 @0,0 g3"}));
}

// Without the ini, Init fails and every start returns -1 without a call.
TEST_F(MiniGameEffect, WithoutAFileTheCatalogueIsEmpty) {
    EXPECT_FALSE(effects.Init("none"));
    EXPECT_EQ(effects.effects.live, 0);
    EXPECT_EQ(effects.StartEffect(0, PARTICLE_GROUP_MINIGAME_1), -1);
    EXPECT_TRUE(particles->Calls("Start").empty());
}

// Three kinds of start, each for its own types: by group for Normal and Spline at the file's
// point, by position for Dynamic, and by a caller's motion for DynamicSpline at the caller's start
// and group; any other pairing returns -1 without a call.
TEST_F(MiniGameEffect, EachStartServesItsOwnTypes) {
    Catalogue(kFourTypes);
    sSplineMove given;
    given.startX = 1;
    given.startY = 2;
    given.group = PARTICLE_GROUP_MINIGAME_2;
    struct Case {
        int id;
        const char* start;    // "group", "position" or "move"
        const char* expected; // the Start call, or "" for none
    };
    const Case cases[] = {
        {0, "group", "Start 0 @10,20 g3"},
        {0, "position", ""},
        {0, "move", ""},
        {1, "group", "Start 1 @0,0 g3"},
        {1, "position", ""},
        {1, "move", ""},
        {2, "group", ""},
        {2, "position", "Start 0 @50,60 g3"},
        {2, "move", ""},
        {3, "group", ""},
        {3, "position", ""},
        {3, "move", "Start 1 @1,2 g4"},
    };
    for (const Case& c : cases) {
        particles->Clear();
        const std::string start = c.start;
        const int handle = start == "group" ? effects.StartEffect(c.id, PARTICLE_GROUP_MINIGAME_1)
                           : start == "position"
                               ? effects.StartEffect(c.id, PARTICLE_GROUP_MINIGAME_1, pos2{50, 60})
                               : effects.StartEffect(c.id, &given);
        const std::vector<std::string> starts = particles->Calls("Start");
        if (*c.expected == 0) {
            EXPECT_EQ(handle, -1) << c.id << " " << start;
            EXPECT_TRUE(starts.empty()) << c.id << " " << start;
        } else {
            EXPECT_NE(handle, -1) << c.id << " " << start;
            EXPECT_EQ(starts, std::vector<std::string>{c.expected}) << c.id << " " << start;
        }
    }
    // A null motion starts nothing.
    EXPECT_EQ(effects.StartEffect(3, nullptr), -1);
    // Two curve motions run: effect 1's and effect 3's, the latter with its own speed.
    ASSERT_EQ(effects.moves.live, 2);
    EXPECT_FLOAT_EQ(effects.moves[1]->step, 0.25f);
    EXPECT_EQ(effects.moves[1]->endX, 0) << "the caller's points, not the file's";
    EXPECT_EQ(effects.moves[1]->effectId, 3);
}

TEST_F(MiniGameEffect, ACurveStopsAtItsEndAndIsDeletedPastSixTenths) {
    Catalogue(kFourTypes);
    // Effect 1's curve runs from (0, 0) to (100, 0) with control points (0, 100) and (100, 100),
    // at 0.6 a step.
    const int particle = effects.StartEffect(1, PARTICLE_GROUP_MINIGAME_1);
    particles->Clear();

    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2); // another group: untouched
    EXPECT_FLOAT_EQ(effects.GetPosition(particle), 0);
    EXPECT_TRUE(effects.IsMoving(particle)) << "just started";
    // Motions of the rendered group move before the group renders, so SetPosition comes before
    // "Render g3".
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    // B(0.6) of (0,0), (0,100), (100,100), (100,0) is (64.8, 72); the float 0.6 lies a
    // little above 0.6, where y falls, so the whole pixel below is 71.
    EXPECT_FLOAT_EQ(effects.GetPosition(particle), 0.6f);
    EXPECT_EQ(effects.moves[0]->currentX, 64);
    EXPECT_EQ(effects.moves[0]->currentY, 71);
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    // The second render stops the particle without moving it; the third stops it again, kills it
    // and drops the motion.
    EXPECT_EQ(particles->Calls(),
              (std::vector<std::string>{"Render g4", "SetPosition 0 @64.8,72", "Render g3",
                                        "Stop 0", "Render g3", "Stop 0", "Kill 0", "Render g3"}));
    EXPECT_EQ(effects.moves.live, 0);
    // With the motion gone, GetPosition answers 0.
    EXPECT_FLOAT_EQ(effects.GetPosition(particle), 0);
    EXPECT_FALSE(effects.IsMoving(particle)) << "the motion is gone";
}

// Without Speed the step is 0, so 500 renders keep the particle at the entry's first point (30,
// 40) and never stop it.
TEST_F(MiniGameEffect, ASpeedOfZeroStaysAtTheFirstPoint) {
    Catalogue("[0000]\nType=Spline\nEffectName=loop\nIngameX=30\nIngameY=40\nIngameEndX=90\n");
    effects.StartEffect(0, PARTICLE_GROUP_MINIGAME_1);
    for (int step = 0; step < 500; step++)
        effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    ASSERT_EQ(effects.moves.live, 1);
    EXPECT_EQ(particles->Calls("SetPosition").back(), "SetPosition 0 @30,40");
    EXPECT_TRUE(particles->Calls("Stop").empty());
}

// Pausing reaches only the front end's group; the curve still runs its three renders to the kill.
TEST_F(MiniGameEffect, MotionsRunOnWhileTheGroupIsPaused) {
    Catalogue(kFourTypes);
    effects.StartEffect(1, PARTICLE_GROUP_MINIGAME_1);
    effects.Pause(PARTICLE_GROUP_MINIGAME_1);
    for (int step = 0; step < 3; step++)
        effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    EXPECT_EQ(effects.moves.live, 0);
    EXPECT_EQ(particles->Calls("Kill"), std::vector<std::string>{"Kill 0"});
}

TEST_F(MiniGameEffect, AKilledEffectTakesItsMotionWithIt) {
    Catalogue(kFourTypes);
    const int killed = effects.StartEffect(1, PARTICLE_GROUP_MINIGAME_1);
    effects.KillEffect(killed);
    // Killing removes the motion at once.
    EXPECT_EQ(effects.moves.live, 0);
    // The front end hands the handle out again, to a particle of the game's own.
    particles->nextHandle = killed;
    const int reused = effects.StartEffect(0, PARTICLE_GROUP_MINIGAME_1);
    ASSERT_EQ(reused, killed);
    particles->Clear();
    for (int step = 0; step < 4; step++)
        effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    // The reused handle now belongs to a Normal effect, so no earlier motion moves or stops it:
    // only the group renders.
    EXPECT_EQ(particles->Calls(), std::vector<std::string>(4, "Render g3"));
}

TEST_F(MiniGameEffect, AMotionWithoutAParticleIsDroppedAtAnyGroupsRender) {
    Catalogue("[0000]\nType=Spline\nEffectName=absent\nSpeed=100\n");
    // The start returns -1, yet a motion is kept; the next render of any group, even another
    // group, drops it.
    EXPECT_EQ(effects.StartEffect(0, PARTICLE_GROUP_MINIGAME_1), -1);
    EXPECT_EQ(effects.moves.live, 1);
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    EXPECT_EQ(effects.moves.live, 0);
}

TEST_F(MiniGameEffect, TheEndDeletesTheMiniGameGroups) {
    {
        OMiniGameEffect local;
        folders.WriteData("minigame/test/effect.ini", kFourTypes);
        local.Init("test");
        local.StartEffect(1, PARTICLE_GROUP_MINIGAME_1);
        particles->Clear();
    }
    // Destruction kills both mini-game groups, g3 and g4.
    EXPECT_EQ(particles->Calls(), (std::vector<std::string>{"KillGroup g3", "KillGroup g4"}));
}

TEST_F(MiniGameEffect, TheOtherOperationsReachTheFrontEnd) {
    Catalogue(kFourTypes);
    particles->miniGameFinished.insert(5);
    particles->finished.insert(6);
    effects.StopEffect(5);
    effects.RestartEffect(5);
    effects.SetEffectPosition(5, {1, 2});
    effects.Pause(PARTICLE_GROUP_MINIGAME_2);
    effects.UnPause(PARTICLE_GROUP_MINIGAME_2);
    // Stop, restart, position, pause and unpause each pass straight to the front end with the same
    // handle or group.
    EXPECT_EQ(particles->Calls(),
              (std::vector<std::string>{"Stop 5", "Restart 5", "SetPosition 5 @1,2", "Pause g4",
                                        "UnPause g4"}));
    EXPECT_TRUE(effects.IsMiniGameParticleFinished(5));
    EXPECT_FALSE(effects.IsParticleFinished(5));
    // The two finished questions read separate sets of the recorder: 5 is finished only as a
    // mini-game particle, 6 only as a particle.
    EXPECT_TRUE(effects.IsParticleFinished(6));
}
