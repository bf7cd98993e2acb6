/*
 * Tests for OMiniGameSound, which loads a minigame's sound table. The table's music goes into the
 * music slot as a stream, and its samples load in row order at the effects volume current at Init.
 * Rows then play and stop by number, and destroying the manager fades the music out. The fixture
 * sets gSound's effects volume to 40 and restores it afterwards, records every call made on
 * gSound, and provides the game's sample data.
 */
#include "OMiniGameSound.h"

#include "GameFolders.h"
#include "MiniGameInfo.h"
#include "OSound.h"
#include "RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The sound manager recorded, at an effects volume of 40, over the game's sample data.
class MiniGameSound : public testing::Test {
protected:
    void SetUp() override {
        // gSound is global, so its volume is saved here and restored in TearDown.
        savedVolume = gSound.effectsVolume;
        gSound.effectsVolume = 40;
    }
    void TearDown() override { gSound.effectsVolume = savedVolume; }

    // What lies after the data folder in a full path.
    static std::string InData(const std::string& path) {
        const size_t at = path.find("/data/");
        // 6 is the length of "/data/", so "/x/data/sounds/a.ogg" becomes "sounds/a.ogg". A path
        // without it is returned whole.
        return at == std::string::npos ? path : path.substr(at + 6);
    }

    ScopedGameFolders folders;
    ScopedSoundRecorder out{gSound};
    float savedVolume = 100;
};

} // namespace

TEST_F(MiniGameSound, TheSawMillHandsItsMusicOnAndLoadsItsSamplesInRowOrder) {
    OMiniGameSound sound;
    ASSERT_TRUE(sound.Init(MINIGAME_SAWMILL));

    const std::vector<sSoundCall> streams = out->Calls("LoadStream");
    ASSERT_EQ(streams.size(), 1u);
    EXPECT_EQ(InData(streams[0].path), "sounds/minigames/sawmill/flk_sawmill.ogg");
    // The stream is loaded into the sound held in the music slot.
    EXPECT_EQ(streams[0].sound, gSound.slots[SOUND_MINIGAME_MUSIC]);

    // These are rows 1 to 9 of the saw mill. Row 10 loads a file from the pizzeria's folder.
    const char* const files[] = {"ambi_sawmill.wav",    "lumbers_few.wav", "lumbers_lot.wav",
                                 "nomoremoves.wav",     "saw_working.wav", "stone_clicked.wav",
                                 "stone_mouseover.wav", "set_in.wav",      "set_out.wav"};
    const std::vector<sSoundCall> samples = out->Calls("LoadSample");
    ASSERT_EQ(samples.size(), 10u);
    // Rows start at 1 because row 0 is the music, so the load call for a row is samples[row - 1].
    for (size_t row = 1; row <= 10; row++) {
        const sSoundCall& call = samples[row - 1];
        const std::string file = row < 10 ? std::string("sawmill/") + files[row - 1]
                                          : std::string("pizzeria/magic_refill.wav");
        EXPECT_EQ(InData(call.path), "sounds/minigames/" + file) << row;
        EXPECT_EQ(call.volume, 40) << row;
        EXPECT_EQ(call.loop, row == 1) << "only the ambient loop loops, row " << row;
        // Each table entry keeps its own row number and the same sound that its load call
        // returned.
        EXPECT_EQ(sound.sounds[int(row)]->index, int(row));
        EXPECT_EQ(sound.sounds[int(row)]->sound, call.sound);
    }
    EXPECT_EQ(sound.sounds[0], nullptr) << "row 0 is the music, not a sample";

    // Rows play by number; the music's row and rows past the table play nothing.
    out->calls.clear();
    // Rows 1 and 3 play samples[0] and samples[2]. Row 0 (the music), 11 (past the ten samples)
    // and -1 record nothing.
    for (int row : {0, 1, 3, 11, -1})
        sound.StartSound(row);
    sound.StopSound(1);
    sound.StopSound(0);
    EXPECT_EQ(out->calls, (std::vector<sSoundCall>{{"PlaySample", samples[0].sound},
                                                   {"PlaySample", samples[2].sound},
                                                   {"StopSample", samples[0].sound}}));
}

TEST_F(MiniGameSound, EveryTableIsLoadedWholeAndItsFilesAreInTheSampleData) {
    folders.Generate({"minigame_sounds"});
    // These counts include the music row. The saw mill's 11 rows are its music plus the ten
    // samples above, which is why there is one LoadSample call fewer than rows.
    const size_t rows[MINIGAME_TYPE_COUNT] = {0, 11, 8, 9, 12, 14, 10, 8};
    for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++) {
        out->calls.clear();
        OMiniGameSound sound;
        ASSERT_TRUE(sound.Init(type));
        EXPECT_EQ(size_t(sound.sounds.live), rows[type]) << type;
        EXPECT_EQ(out->Calls("LoadSample").size(), rows[type] - 1) << type;
        for (const sSoundCall& call : out->calls) {
            if (call.op == "LoadSample" || call.op == "LoadStream") {
                // Every file a table names must exist in the generated data.
                EXPECT_TRUE(std::filesystem::is_regular_file(call.path)) << call.path;
            }
        }
    }
}

TEST_F(MiniGameSound, TypesOutsideTheGamesLoadNothing) {
    // MINIGAME_NONE, the count itself and -1 lie outside the games. Init fails, nothing loads, and
    // playing a row of the empty table records nothing.
    for (int type : {int(MINIGAME_NONE), int(MINIGAME_TYPE_COUNT), -1}) {
        OMiniGameSound sound;
        EXPECT_FALSE(sound.Init(type)) << type;
        EXPECT_EQ(sound.sounds.live, 0);
        sound.StartSound(1);
    }
    EXPECT_TRUE(out->Calls("LoadSample").empty());
    EXPECT_TRUE(out->Calls("LoadStream").empty());
    EXPECT_TRUE(out->Calls("PlaySample").empty());
}

TEST_F(MiniGameSound, ASecondInitReplacesTheTableAndTheEndFadesTheMusicOut) {
    // The tavern loads at volume 0 and the goldmine at 100. The second Init leaves the goldmine's
    // 8 rows.
    gSound.effectsVolume = 0;
    {
        OMiniGameSound sound;
        sound.Init(MINIGAME_TAVERN);
        gSound.effectsVolume = 100;
        sound.Init(MINIGAME_GOLDMINE);
        EXPECT_EQ(sound.sounds.live, 8);
        // The front call is the tavern's first sample and the back call is the goldmine's last, so
        // each load keeps the volume of its own Init.
        EXPECT_EQ(out->Calls("LoadSample").front().volume, 0)
            << "the volume is the one of the moment the game opens";
        EXPECT_EQ(out->Calls("LoadSample").back().volume, 100);
        EXPECT_EQ(InData(out->Calls("LoadStream").back().path),
                  "sounds/minigames/goldmine/flk_goldmine.ogg");
    }
    // Leaving the scope destroys the manager, which hands the music slot to gSound to fade out.
    EXPECT_EQ(gSound.fadeOutStream, gSound.slots[SOUND_MINIGAME_MUSIC]);
}
