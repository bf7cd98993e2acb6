/*
 * Tests for OMiniGameWorld through a FrameWorld built on the minigame_frame data. Opening the
 * world loads the games' particle effects and the saw mill's sounds. Entities join the list for
 * their kind and are removed through a delete queue that empties at the end of a refresh. Every
 * 250 refreshes the world clears finished particles, and pausing reaches the entities, texts and
 * particle groups. Closing stops the sounds, unloads pictures and kills the particle groups.
 * CountedBG counts its own destruction, so a test can see when, and how many times, the world
 * deletes an entity.
 */
#include "OMiniGameWorld.h"

#include "FrameWorld.h"
#include "OMiniGameBG.h"
#include "OMiniGameRewardTxt.h"
#include "OMiniGameStoneBG.h"
#include "OMiniGameUnit.h"
#include "OProfile.h"
#include "OSound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture that counts its destruction.
class CountedBG : public OMiniGameBG {
public:
    explicit CountedBG(int* destroyed) : destroyed(destroyed) {}
    ~CountedBG() override { ++*destroyed; }
    int* destroyed;
};

class MiniGameWorld : public testing::Test {
protected:
    // A counted picture of the prototype in the world.
    CountedBG* Counted(const char* proto = "frame_bg.ent") {
        // Create hands the picture to the world, which deletes it. The last test shows each
        // counted picture is destroyed by the world's end at the latest.
        auto* bg = new CountedBG(&destroyed);
        bg->Create(harness.registry->CreateDefaultMiniGameBGDesc(proto).get(), world.get());
        return bg;
    }

    MiniGameHarness harness{{"minigame_frame"}, true};
    std::unique_ptr<FrameWorld> world = harness.MakeWorld<FrameWorld>();
    int destroyed = 0;
};

} // namespace

TEST_F(MiniGameWorld, ItOpensWithTheGamesEffectsAndSounds) {
    EXPECT_EQ(world->width, 800u);
    EXPECT_EQ(world->height, 600u);
    // Five effects are live, matching the five Load calls, even though the last Load returns -1
    // and a repeated name loads again under the same id.
    EXPECT_EQ(world->effects.effects.live, 5);
    EXPECT_EQ(harness.particles->Calls("Load"),
              (std::vector<std::string>{"Load minigame_burst 0", "Load minigame_glow 1",
                                        "Load minigame_burst 0", "Load minigame_glow 1",
                                        "Load no_such_particle -1"}));
    // The saw mill's sounds: its music, then its ambient loop plays.
    const auto& sound = harness.widgets.sound.recorder;
    ASSERT_EQ(sound.Calls("LoadSample").size(), 10u);
    // Of the ten samples, only the first (the ambient loop) plays when the world opens.
    const std::vector<sSoundCall> ambient{{"PlaySample", sound.Calls("LoadSample")[0].sound}};
    EXPECT_EQ(sound.Calls("PlaySample"), ambient);
    EXPECT_EQ(sound.Calls("LoadStream").size(), 1u);
}

TEST_F(MiniGameWorld, EntitiesJoinTheFirstListOfTheirKindAndCollection) {
    auto* unit = world->Make<OMiniGameUnit>(
        harness.registry->CreateDefaultMiniGameUnitDesc("frame_unit.ent"));
    auto* picture =
        world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc("frame_bg.ent"));
    auto* second =
        world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc("frame_bg.ent"));
    auto* logo = world->Make<OMiniGameBG>(
        harness.registry->CreateDefaultMiniGameBGDesc("frame_bg_logo.ent"));
    auto* backdrop = world->Make<OMiniGameBG>(
        harness.registry->CreateDefaultMiniGameBGDesc("frame_backdrop.ent"));
    auto* stone = world->Make<OMiniGameStoneBG>(
        harness.registry->CreateDefaultMiniGameStoneBGDesc("frame_stone.ent"));
    // Each list is indexed by id, and the two pictures take ids 0 and 1 in the order they were
    // made.
    EXPECT_EQ(world->List(world->units)[unit->id], unit);
    EXPECT_EQ(picture->id, 0);
    EXPECT_EQ(second->id, 1);
    EXPECT_EQ(world->List(world->pictures)[1], second);
    EXPECT_EQ(world->List(world->logos)[logo->id], logo);
    // An id of -1 marks an entity that no list took.
    EXPECT_EQ(backdrop->id, -1) << "the world keeps no backgrounds";
    EXPECT_EQ(world->List(7)[stone->id], stone);
    EXPECT_EQ(world->refused, -1) << "no list takes the entities without a collection";
    EXPECT_EQ(world->ListCount(), 8);
}

TEST_F(MiniGameWorld, AnEntityRemovedDuringARefreshStaysReadableUntilItsEnd) {
    CountedBG* bg = Counted();
    bg->SpeedX = 3;
    // The hook runs inside GameRefresh. The picture is deleted there but its destructor has not
    // run, so its fields can still be read.
    world->during = [&] {
        bg->Delete();
        EXPECT_EQ(bg->position.x, 8) << "readable after its removal";
        EXPECT_EQ(destroyed, 0);
        // The hook clears itself so it runs on one refresh only.
        world->during = nullptr;
    };
    world->GameRefresh();
    // By the end of the same refresh the picture is destroyed, gone from the pictures list, and
    // the queue is empty.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(world->List(world->pictures).live, 0);
    EXPECT_EQ(world->deleteQueue.live, 0);
}

TEST_F(MiniGameWorld, AnEntityRemovedOutsideARefreshGoesAtTheEndOfTheNextAndOnlyOnce) {
    CountedBG* bg = Counted();
    // Removal marks the entity deleted and sets its id to -1. The second removal and Delete leave
    // a single queued entry.
    world->RemoveEntityFromDim(bg);
    EXPECT_TRUE(bg->deleted);
    EXPECT_EQ(bg->id, -1);
    world->RemoveEntityFromDim(bg);
    bg->Delete();
    EXPECT_EQ(world->deleteQueue.live, 1);
    EXPECT_EQ(destroyed, 0);
    world->GameRefresh();
    EXPECT_EQ(destroyed, 1);
    // The queue was emptied by the first refresh, so the second one destroys nothing more.
    world->GameRefresh();
    EXPECT_EQ(destroyed, 1);

    // An entity of no list leaves the same way, once.
    CountedBG* unlisted = Counted("frame_bg_stone.ent");
    ASSERT_EQ(unlisted->id, -1);
    world->RemoveEntityFromDim(unlisted);
    world->RemoveEntityFromDim(unlisted);
    world->GameRefresh();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(MiniGameWorld, EveryEntityDiesWithTheWorldInAListOrNot) {
    Counted();
    Counted("frame_bg_stone.ent")->Delete(); // no list: its Delete does not reach the world
    Counted()->Delete();                     // queued
    // All three die at the reset: the listed picture, the unlisted one and the queued one.
    world.reset();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(MiniGameWorld, FinishedParticlesAreClearedEvery250Refreshes) {
    std::vector<uint64_t> cleared;
    for (int refresh = 0; refresh < 600; refresh++) {
        // The recorder is cleared before each refresh, so any KillFinished calls seen belong to
        // this refresh.
        harness.particles->Clear();
        world->GameRefresh();
        if (!harness.particles->Calls("KillFinished").empty()) {
            EXPECT_EQ(harness.particles->Calls("KillFinished"),
                      (std::vector<std::string>{"KillFinished g3", "KillFinished g4"}));
            cleared.push_back(world->StepCount);
        }
    }
    // Within 600 refreshes, the clearing falls at step counts 250 and 500. The log gains one entry
    // per refresh.
    EXPECT_EQ(cleared, (std::vector<uint64_t>{250, 500}));
    EXPECT_EQ(world->log.size(), 600u);
}

TEST_F(MiniGameWorld, APauseStopsTheEffectsTheTextsAndTheEntitiesOnce) {
    auto* unit = world->Make<OMiniGameUnit>(
        harness.registry->CreateDefaultMiniGameUnitDesc("frame_unit.ent"));
    CountedBG* unlisted = Counted("frame_bg_stone.ent");
    OMiniGameRewardTxt* text = world->AddRewardText("frame_reward", {400, 300});
    ASSERT_NE(text, nullptr);
    harness.particles->Clear();
    world->SetPause(true);
    // The repeated pause adds no particle calls: each group is paused once, g4 before g3, and
    // unpaused once in the same order.
    world->SetPause(true);
    EXPECT_TRUE(world->IsPaused());
    EXPECT_TRUE(unit->Paused);
    EXPECT_TRUE(unlisted->Paused);
    EXPECT_TRUE(text->Paused);
    // A text made while paused starts paused.
    EXPECT_TRUE(world->AddRewardText("frame_reward", {0, 0})->Paused);
    world->SetPause(false);
    EXPECT_FALSE(unit->Paused);
    EXPECT_FALSE(text->Paused);
    EXPECT_EQ(harness.particles->Calls(),
              (std::vector<std::string>{"Pause g4", "Pause g3", "UnPause g4", "UnPause g3"}));
}

TEST_F(MiniGameWorld, RewardTextsNeedTheirTextAndShowWhileActive) {
    // A key missing from the profile's messages, an empty message or a null key each yields no
    // text.
    EXPECT_EQ(world->AddRewardText("no_such_text", {400, 300}), nullptr);
    gProfile.Messages["empty_text"] = "";
    EXPECT_EQ(world->AddRewardText("empty_text", {400, 300}), nullptr);
    EXPECT_EQ(world->AddRewardText(nullptr, {400, 300}), nullptr);
    OMiniGameRewardTxt* text = world->AddRewardText("frame_reward", {400, 300});
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text.text, "Bonus!");
    EXPECT_FALSE(world->RewardTextShowing());
    text->Start();
    EXPECT_TRUE(world->RewardTextShowing());
    // GameRefresh renders the world's texts, so a started text ends within the 200-refresh cap.
    for (int step = 0; step < 200 && world->RewardTextShowing(); step++)
        world->GameRefresh();
    EXPECT_FALSE(world->RewardTextShowing()) << "the world draws its texts";
}

TEST_F(MiniGameWorld, ClosingStopsTheSoundsUnloadsThePicturesAndClearsTheGroups) {
    auto* bgProto = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg.ent");
    world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc("frame_bg.ent"));
    ASSERT_TRUE(bgProto->loaded);
    auto& sound = harness.widgets.sound.recorder;
    KSound* ambient = sound.Calls("LoadSample")[0].sound;
    KSound* music = gSound.slots[SOUND_MINIGAME_MUSIC];
    // Both recorders are cleared so that only the calls made while closing are compared.
    sound.calls.clear();
    harness.particles->Clear();
    world.reset();
    // Closing the world unloads the picture prototype that was loaded when the picture was made.
    EXPECT_FALSE(bgProto->loaded);
    const std::vector<sSoundCall> stopped{{"StopSample", ambient}};
    EXPECT_EQ(sound.calls, stopped);
    EXPECT_EQ(gSound.fadeOutStream, music) << "the music fades out";
    EXPECT_EQ(harness.particles->Calls(),
              (std::vector<std::string>{"KillGroup g3", "KillGroup g4"}));
}
