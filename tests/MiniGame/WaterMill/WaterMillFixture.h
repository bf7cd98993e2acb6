#pragma once
// A water-mill world for one test: the "watermill" sample data on headless pictures with NULL
// sheets, recorded particles and sounds, the water at 50, an empty grid and the clock standing
// still. Grids are written as text (WaterMillGridText.h) and get their balls at their places.

#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OProfile.h"
#include "OWaterMillWorld.h"
#include "WaterMillGridText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class WaterMillTest : public testing::Test {
protected:
    WaterMillTest() {
        gProfile.Resources.Water = 50;
        world->WaterLevel = 50;
        BallLines = GridFromText({});
    }
    ~WaterMillTest() override {
        gProfile.Resources.Water = savedWater;
        KRandom::script({});
    }

    // The grid of the text with a ball in every coloured cell, resting in its place.
    void SetGrid(const std::vector<std::string>& text, bool evenShifted = false) {
        BallLines = GridFromText(text, evenShifted);
        for (int l = 0; l < WATERMILL_LINES; l++)
            for (int j = 0; j < WATERMILL_CELLS; j++) {
                const int colour = BallLines[size_t(l)].Cells[size_t(j)].Colour;
                if (colour >= 0 && colour < WATER_BALL_COLOURS)
                    world->InitPlayFieldBall(BallLines[size_t(l)].Offset, l, j,
                                             eWaterBallType(colour));
            }
        for (OMiniGameBG* ball : Balls()) {
            ball->position.y = ball->StopY;
            ball->MoveSpeedY = 0;
        }
    }
    // The ball of a cell; null when it has none.
    OMiniGameBG* BallAt(int line, int cell) {
        const int handle = BallLines[size_t(line)].Cells[size_t(cell)].Ball;
        ODim<OEntity*>& list = world->List(world->balls);
        return handle >= 0 && list.IsValid(handle) ? static_cast<OMiniGameBG*>(list[handle])
                                                   : nullptr;
    }
    // The entities of a list that pass the test, in handle order.
    template <typename T, typename Test> std::vector<T*> All(int list, Test test) {
        return EntitiesOf<T>(*world, list, test);
    }
    std::vector<OMiniGameBG*> Balls() {
        return All<OMiniGameBG>(world->balls, [](auto*) { return true; });
    }
    // The balls in a travel state.
    std::vector<OMiniGameBG*> Balls(int travelState) {
        return All<OMiniGameBG>(world->balls, [travelState](OMiniGameBG* ball) {
            return ball->TravelState == travelState;
        });
    }
    OMiniGameAnimBG* Arrow() {
        auto arrows = All<OMiniGameAnimBG>(world->arrows, [](auto*) { return true; });
        return arrows.empty() ? nullptr : arrows.front();
    }
    OMiniGameUnit* Frog(int objectId) {
        auto frogs = All<OMiniGameUnit>(
            world->frogs, [objectId](OMiniGameUnit* frog) { return frog->ObjectId == objectId; });
        return frogs.empty() ? nullptr : frogs.front();
    }
    OMiniGameBGProto* BallProto(int colour) {
        return harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, WaterMillBallName[colour]);
    }
    // A ball of a colour on the catapult, ready to shoot.
    OMiniGameBG* ReadyBall(int colour) {
        world->CreateBall(WaterMillBallName[colour]);
        OMiniGameBG* ball = Balls(OWaterMillWorld::BALL_WAITING).back();
        ball->TravelState = OWaterMillWorld::BALL_READY;
        ball->SetPos({400, 572});
        return ball;
    }
    // The rows of the world's sound table played since the last call.
    std::vector<int> SoundsPlayed() { return harness.SoundRowsPlayed(world->sounds); }
    // The particle starts since the last call, as "Start P @X,Y gG".
    std::vector<std::string> EffectsStarted() {
        auto starts = harness.particles->Calls("Start");
        harness.particles->Clear();
        return starts;
    }

    int savedWater = gProfile.Resources.Water;
    MiniGameHarness harness{{"watermill"}, true};
    std::unique_ptr<OWaterMillWorld> ownWorld = harness.MakeWorld<OWaterMillWorld>();
    OWaterMillWorld* world = ownWorld.get(); // the test's world, or a logic's
};
