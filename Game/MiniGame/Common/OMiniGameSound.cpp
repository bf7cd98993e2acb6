/*
 * Maps each mini-game type to a fixed table of sound rows and loads them into the sounds list.
 * Init clears any earlier load, sends row 0 to the sound manager as music and loads the other rows
 * as samples. StartSound and StopSound look a row up by the index stored in its record.
 * RemoveAllSound, which Init and the destructor both call, deletes everything Init created.
 */
#include "OMiniGameSound.h"

#include "KSound.h"
#include "MiniGameInfo.h"
#include "OFHelper.h"
#include "OSound.h"

#include <span>
#include <string>

namespace {

// One row of a game's table. Its position in the table is the row number the games pass to
// StartSound and StopSound, so inserting a row shifts every later one.
struct sSoundRow {
    const char* file; // below "sounds/minigames/"
    int volume;       // percent of the effects volume
    bool loop;
};

// Row 0 of every table is a looped .ogg music file, and row 1 is a looped ambient file.
const sSoundRow kSawMill[] = {
    {"sawmill/flk_sawmill.ogg", 100, true},    {"sawmill/ambi_sawmill.wav", 100, true},
    {"sawmill/lumbers_few.wav", 100, false},   {"sawmill/lumbers_lot.wav", 100, false},
    {"sawmill/nomoremoves.wav", 100, false},   {"sawmill/saw_working.wav", 100, false},
    {"sawmill/stone_clicked.wav", 100, false}, {"sawmill/stone_mouseover.wav", 100, false},
    {"sawmill/set_in.wav", 100, false},        {"sawmill/set_out.wav", 100, false},
    {"pizzeria/magic_refill.wav", 100, false},
};
const sSoundRow kGoldMine[] = {
    {"goldmine/flk_goldmine.ogg", 100, true},      {"goldmine/ambi_goldmine.wav", 100, true},
    {"goldmine/pieces_on_belt_a.wav", 100, false}, {"goldmine/pieces_on_belt_b.wav", 100, false},
    {"goldmine/pieces_on_belt_c.wav", 100, false}, {"goldmine/pieces_on_belt_d.wav", 100, false},
    {"goldmine/add_gold_dose_b.wav", 100, false},  {"pizzeria/magic_refill.wav", 100, false},
};
const sSoundRow kFarm[] = {
    {"pp/flk_pp.ogg", 100, true},
    {"pp/ambi_pp.wav", 100, true},
    {"pp/pickup_product.wav", 100, false},
    {"pp/putdown_product.wav", 100, false},
    {"pp/bonuses.wav", 100, false},
    {"pp/box_top.wav", 100, false},
    {"pp/putdown_ear_farm.wav", 100, false},
    {"pp/servo_speed_loop.wav", 100, true},
    {"pizzeria/magic_refill.wav", 100, false},
};
const sSoundRow kWaterMill[] = {
    {"watermill/flk_watermill.ogg", 100, true},   {"watermill/ambi_watermill.wav", 100, true},
    {"watermill/bubble_burst01.wav", 100, false}, {"watermill/bubble_burst02.wav", 100, false},
    {"watermill/bubble_burst03.wav", 100, false}, {"watermill/bubble_stick_a.wav", 100, false},
    {"watermill/bubble_stick_b.wav", 100, false}, {"watermill/frog_talks.wav", 100, false},
    {"watermill/ball_collosion.wav", 100, false}, {"watermill/wm_ball_shootout.wav", 100, false},
    {"watermill/wm_well_full.wav", 100, false},   {"pizzeria/magic_refill.wav", 100, false},
};
const sSoundRow kTavern[] = {
    {"pizzeria/flk_pizza.ogg", 100, true},
    {"pizzeria/ambi_pizza.wav", 100, true},
    {"pizzeria/magic_refill.wav", 100, false},
    {"pizzeria/magic_refill_b.wav", 100, false},
    {"pizzeria/male_blabla_02.wav", 100, false},
    {"pizzeria/male_blabla_08.wav", 100, false},
    {"pizzeria/pickup_ingredients_a.wav", 100, false},
    {"pizzeria/pickup_ingredients_b.wav", 100, false},
    {"pizzeria/pizza_bell.wav", 100, false},
    {"pizzeria/pizza_cooks.wav", 100, false},
    {"pizzeria/spread_ingredients_a.wav", 100, false},
    {"pizzeria/spread_ingredients_b.wav", 100, false},
    {"sawmill/nomoremoves.wav", 100, false},
    {"pizzeria/zezoze_refill.wav", 100, false},
};
const sSoundRow kStoneMine[] = {
    {"quarry/flk_quarry.ogg", 100, true},        {"quarry/ambi_quarry_normal.wav", 100, true},
    {"quarry/ball_shoot_f.wav", 100, false},     {"quarry/grind_stone.wav", 100, false},
    {"quarry/rock_blast.wav", 100, false},       {"quarry/rock_tumbling.wav", 100, false},
    {"quarry/sm_couch_damaged.wav", 100, false}, {"quarry/sm_couch_killed.wav", 100, false},
    {"quarry/bonus_landing.wav", 100, false},    {"quarry/rock_landing.wav", 100, false},
};
const sSoundRow kWindMill[] = {
    {"windmill/flk_windmill.ogg", 100, true},   {"windmill/ambi_windmill.wav", 100, true},
    {"windmill/pickup_ear.wav", 100, false},    {"windmill/putdown_ear.wav", 100, false},
    {"windmill/bag_full.wav", 100, false},      {"pp/bonuses.wav", 100, false},
    {"windmill/putdown_trash.wav", 100, false}, {"pizzeria/magic_refill.wav", 100, false},
};

// The table of each type, by type; type 0 has none.
const std::span<const sSoundRow> kTables[MINIGAME_TYPE_COUNT] = {
    {}, kSawMill, kGoldMine, kFarm, kWaterMill, kTavern, kStoneMine, kWindMill,
};

} // namespace

OMiniGameSound::~OMiniGameSound() {
    RemoveAllSound();
    gSound.StopMiniGameMusic();
}

bool OMiniGameSound::Init(int type) {
    // Clearing first makes a second Init replace the earlier table rather than add to it, and
    // leaves nothing loaded when the type is rejected.
    RemoveAllSound();
    // Types outside this range have no entry in kTables.
    if (type <= MINIGAME_NONE || type >= MINIGAME_TYPE_COUNT)
        return false;
    const std::span<const sSoundRow> table = kTables[type];
    for (size_t row = 0; row < table.size(); row++) {
        const std::string path =
            gFH.MakeFullPath(("sounds/minigames/" + std::string(table[row].file)).c_str());
        // If the list cannot grow, loading stops with the rows loaded so far, and Init still
        // returns true.
        const int slot = sounds.Add();
        if (slot < 0)
            break;
        // Row 0 takes a slot holding null, which keeps slots in row order. Find skips null slots,
        // so row 0 can never be played as a sample.
        if (row == 0) {
            gSound.StartMiniGameMusic(path.c_str());
            sounds[slot] = nullptr;
            continue;
        }
        auto* record = new sSound;
        record->sound = new KSound;
        // The row is stored so that Find matches by row number and not by slot position.
        record->index = int(row);
        // The effects volume's share of the row's volume, multiplied first so that whole
        // volumes stay whole.
        const int volume = int(gSound.effectsVolume * float(table[row].volume) / 100.0f);
        // With effectsVolume 80, a row of volume 100 loads at 80, and a row of 50 would load at
        // 40.
        gSound.output->LoadSample(record->sound, path.c_str(), volume, table[row].loop);
        sounds[slot] = record;
    }
    return true;
}

sSound* OMiniGameSound::Find(int row) {
    // A linear search over the valid, non-null slots that returns the first record whose index
    // equals row. Row 0 and rows past the table give null.
    for (int i = 0; i < sounds.count; i++)
        if (sounds.IsValid(i) && sounds[i] && sounds[i]->index == row)
            return sounds[i];
    return nullptr;
}

void OMiniGameSound::StartSound(int row) {
    if (sSound* record = Find(row))
        gSound.output->PlaySample(record->sound);
}

void OMiniGameSound::StopSound(int row) {
    if (sSound* record = Find(row))
        gSound.output->StopSample(record->sound);
}

void OMiniGameSound::RemoveAllSound() {
    // Each non-null slot owns its record and the KSound inside it. The KSound is deleted before
    // the record that points to it.
    for (int i = 0; i < sounds.count; i++) {
        if (sounds.IsValid(i) && sounds[i]) {
            delete sounds[i]->sound;
            delete sounds[i];
        }
    }
    // Clear empties the list, so Find finds nothing until the next Init fills it.
    sounds.Clear();
}
