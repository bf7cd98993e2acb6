#pragma once
// Buildings for tests: the sample people and buildings (sprites on "NULL" sheets unless asked
// for real ones; more areas when asked), an 800 × 600 world with every cell free, a fake
// running game attached to it that logs the script events, the particle front end with the
// sample effects, and the sounds of the people, the buildings and the wizard recorded instead
// of played.

#include "FakeRunningGame.h"
#include "KSound.h"
#include "KingdomHarness.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OParticleFrame.h"
#include "OSound.h"
#include "OWorld.h"
#include "RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class BuildingKit : public testing::Test {
protected:
    static constexpr int FIRST_SLOT = SOUND_BABY;
    static constexpr int SLOTS = SOUND_FIREWORK - FIRST_SLOT + 1;

    explicit BuildingKit(bool nullSheets = true,
                         const std::vector<std::string>& areas = {"people", "buildings"})
        : kingdom(areas, nullSheets) {
        world.width = 800;
        world.height = 600;
        std::fill(std::begin(world.blockMap), std::end(world.blockMap), uint8_t(0));
        game.AttachWorld(world);
        gParticleFrame.Create();
        for (int slot = FIRST_SLOT; slot <= SOUND_FIREWORK; slot++) {
            savedSlots[slot - FIRST_SLOT] = gSound.slots[slot];
            gSound.slots[slot] = &sounds[slot - FIRST_SLOT];
        }
        gProfile.RenderThisStep = true;
        gProfile.Mission = 3; // no mission's own rules
    }
    ~BuildingKit() override {
        world.RemoveAllEntities();
        // The recorder deletes the sounds it finds in the slots: these belong to the test.
        for (int slot = FIRST_SLOT; slot <= SOUND_FIREWORK; slot++)
            gSound.slots[slot] = savedSlots[slot - FIRST_SLOT];
        gParticleFrame.ClearRunningParticles();
        gParticleFrame.UnloadPrototypes();
    }

    // A building of the sample prototype, placed with its picture's top-left at windowPos.
    OBuilding* Place(const char* proto, const char* scriptName = "Site", unsigned number = 1,
                     pos2 windowPos = {300, 300}) {
        auto desc = gEntityProtoRegistry->CreateDefaultBuildingDesc(proto);
        EXPECT_NE(desc->proto, nullptr) << proto;
        desc->ScriptName = scriptName;
        desc->BuildingNumber = number;
        desc->WindowPos = windowPos;
        return static_cast<OBuilding*>(desc->CreateEntity(&world));
    }
    // An order: the site is unfrozen and set going at the start percent.
    OBuilding* Order(const char* proto, float start = 0, const char* scriptName = "Site",
                     unsigned number = 1) {
        OBuilding* building = Place(proto, scriptName, number);
        building->Freeze(false);
        building->SetConstructionPercent(start);
        return building;
    }
    // One world tick as the kingdom's clock runs it.
    void Tick() {
        game.tick++;
        world.GameRefresh();
    }
    // How often a sound slot was played.
    size_t Played(int slot) const {
        size_t count = 0;
        for (const sSoundCall& call : sound.recorder.Calls("PlaySample"))
            count += call.sound == &sounds[slot - FIRST_SLOT] ? 1 : 0;
        return count;
    }
    // The script events logged since the last call, which clears them.
    std::vector<std::string> Events() {
        std::vector<std::string> events;
        for (const std::string& line : log) {
            if (line.rfind("event ", 0) == 0 || line.rfind("strip ", 0) == 0)
                events.push_back(line);
        }
        log.clear();
        return events;
    }

    KingdomHarness kingdom;
    OWorld world;
    std::vector<std::string> log;
    FakeRunningGame game{&log};
    ScopedSoundRecorder sound{gSound};
    KSound sounds[SLOTS];
    KSound* savedSlots[SLOTS];
};
