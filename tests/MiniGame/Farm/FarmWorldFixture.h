#pragma once
// A farm world for one test on the "farm" sample data with NULL sheets (pictures keep their
// sizes and draw nothing), recorded particles and sounds, a fake clock and the game's random
// generator seeded; a script of draws left over is dropped afterwards.

#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OFarmWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class FarmWorldFixture : public testing::Test {
protected:
    FarmWorldFixture() { KRandom::seed(29); }
    ~FarmWorldFixture() override { KRandom::script({}); }

    // A product of a catalogue index with its pivot at a point.
    OMiniGameBG* Product(int index, pos2 at) {
        return world->CreateStandardBG(ProductionName[size_t(index)].c_str(), {at.x, at.y, 0});
    }
    // A crate of a code 1..9 at a point, of a complex, with its shadows drawn from the script.
    int Crate(int code, pos2 at, int complexId, const sBoxComplex* layout = &BoxComplex[0]) {
        const int handle = world->CreateBox(code, &at, unsigned(complexId), layout);
        if (handle >= 0)
            world->CreateBoxShadow(code, at, unsigned(complexId), handle);
        return handle;
    }
    // The shadows of a crate, in the order they were made.
    std::vector<OMiniGameBoxBG*> Shadows(int crate) {
        std::vector<OMiniGameBoxBG*> found;
        world->EachBox([&](OMiniGameBoxBG* box) {
            if (OwnerOf(box) == crate)
                found.push_back(box);
        });
        return found;
    }
    std::vector<OMiniGameBG*> Products() {
        std::vector<OMiniGameBG*> found;
        world->EachProduct([&](OMiniGameBG* product) { found.push_back(product); });
        return found;
    }
    // The entities of the crate list with a prototype name.
    int CountBoxes(const std::string& name) {
        int count = 0;
        world->EachBox([&](OMiniGameBoxBG* box) { count += box->proto->name == name; });
        return count;
    }
    // How often the sound of a row of the farm's table was started.
    int Played(int row) {
        const KSound* sound = world->sounds.sounds[row]->sound;
        const auto calls = harness.widgets.sound.recorder.Calls("PlaySample");
        return int(std::count_if(calls.begin(), calls.end(),
                                 [sound](const auto& call) { return call.sound == sound; }));
    }
    void Refresh(int steps = 1) {
        for (int i = 0; i < steps; i++)
            world->GameRefresh();
    }

    MiniGameHarness harness{{"farm"}, true};
    std::unique_ptr<OFarmWorld> world = harness.MakeWorld<OFarmWorld>();
};
