#pragma once
// The saw mill's tests: its sample data on "NULL" sheets, a board written as rows of cells, the
// world over it, and the sound rows and effects it plays.

#include "MiniGameHarness.h"
#include "OMiniGameIni.h"
#include "OMiniGameSound.h"
#include "OMiniGameStoneBG.h"
#include "OProfile.h"
#include "OSawMillWorld.h"
#include "SawMillBoard.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// Sets a layer from seven rows of eight cells: '.' empty, 1 to 9, A for 10.
inline void SetLayer(sSawMillBoard& board, int index, std::initializer_list<const char*> rows,
                     int offsetX = 0, int offsetY = 0, bool skip = false) {
    sLayer& layer = board.Layers[index];
    layer.Clear();
    layer.Skip = skip;
    layer.OffsetX = offsetX;
    layer.OffsetY = offsetY;
    int row = 0;
    for (const char* cells : rows) {
        for (int column = 0; column < SAWMILL_COLUMNS && cells[column]; column++) {
            const char c = cells[column];
            layer.Cells[SAWMILL_COLUMNS * row + column] = uint8_t(c == '.'   ? 0
                                                                  : c == 'A' ? 10
                                                                             : c - '0');
        }
        row++;
    }
}

// The screen point in the middle of a cell of a layer without offsets.
inline pos2 CellCentre(int column, int row) {
    return {float(SAWMILL_LEFT + 40 * column + 20), float(SAWMILL_TOP + 40 * row + 20)};
}

// The sample data, and what a saw-mill world plays.
class SawMillHarness : public testing::Test {
protected:
    SawMillHarness() { gProfile.Resources.Wood = 0; }
    ~SawMillHarness() override { gProfile.Resources.Wood = 0; }

    // The rows of the world's sound table played since the last call.
    std::vector<int> Played(OSawMillWorld& from) {
        const auto& calls = harness.widgets.sound.recorder.calls;
        std::vector<int> rows;
        for (; seenSounds < calls.size(); seenSounds++) {
            if (calls[seenSounds].op != "PlaySample")
                continue;
            for (int row = 0; row < from.sounds.sounds.count; row++) {
                sSound* sound = from.sounds.sounds[row];
                if (sound && sound->sound == calls[seenSounds].sound)
                    rows.push_back(row);
            }
        }
        return rows;
    }
    // The effects of the world started since the last call, as "number group" ("7 g3").
    std::vector<std::string> Effects(OSawMillWorld& from) {
        std::vector<std::string> started;
        const auto& calls = harness.particles->calls;
        for (; seenParticles < calls.size(); seenParticles++) {
            const sParticleCall& call = calls[seenParticles];
            if (call.op != "Start")
                continue;
            // The effect whose particle prototype and place this start has.
            for (int i = 0; i < from.effects.effects.count; i++) {
                const auto* effect = from.effects.effects[i];
                if (effect->prototype == call.handle && effect->x == int(call.position.x) &&
                    effect->y == int(call.position.y)) {
                    started.push_back(std::to_string(effect->id) + " g" +
                                      std::to_string(call.group));
                    break;
                }
            }
        }
        return started;
    }

    MiniGameHarness harness{{"sawmill"}, true};
    size_t seenSounds = 0, seenParticles = 0;
};

// A world over a board of the test's.
class SawMillTest : public SawMillHarness {
protected:
    SawMillTest() { world = harness.MakeWorld<OSawMillWorld>(board); }

    // Shows every layer, as a new board does.
    void Show() {
        for (sLayer& layer : board.Layers)
            world->ShowLayer(&layer);
    }
    void Refresh(int steps = 1) {
        for (int i = 0; i < steps; i++)
            world->GameRefresh();
    }
    OMiniGameStoneBG* Stone(int layer, int cell) {
        const int id = board.Layers[layer].StoneIds[cell];
        ODim<OEntity*>& stones = world->List(world->stones);
        return stones.IsValid(id) ? static_cast<OMiniGameStoneBG*>(stones[id]) : nullptr;
    }
    std::vector<int> Played() { return SawMillHarness::Played(*world); }
    std::vector<std::string> Effects() { return SawMillHarness::Effects(*world); }

    sSawMillBoard board;
    std::unique_ptr<OSawMillWorld> world;
};
