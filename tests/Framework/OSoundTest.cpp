/*
 * Tests OSound through a recorder that logs, in order, each call made on a KSound: loads, plays,
 * stops and volume changes. Music fades advance only in GameRefresh, and each step moves the
 * volume by one hundredth of musicVolume. A fading-out stream is left playing at volume 0 rather
 * than stopped, and a new fade-in starts rising in the same step that the fade-out reaches 0.
 * Other tests cover effects played at effectsVolume, the slots that CreateSounds fills from the
 * data folders and the profile's locale, the choice of an ambient loop by island number, and the
 * menu and mini-game music streams.
 */
#include "OSound.h"
#include "GameFolders.h"
#include "KSound.h"
#include "OProfile.h"
#include "RecordingSoundOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The volumes set on one sound, oldest first.
std::vector<int> Volumes(const RecordingSoundOutput& out, KSound* sound) {
    // Keeps only the SetVolume calls made on that one sound, in the order they were recorded.
    std::vector<int> volumes;
    for (const sSoundCall& call : out.Calls("SetVolume")) {
        if (call.sound == sound)
            volumes.push_back(call.volume);
    }
    return volumes;
}

} // namespace

TEST(OSound, AtMusicVolume50TheOldMusicFadesOutThenTheNewFadesIn) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound menu, kingdom;
    sound.musicVolume = 50;
    sound.PlayStream(&menu, false);
    sound.StopStream(&menu, true);
    sound.PlayStream(&kingdom, true);
    // A stream played with a fade starts at once at volume 0. The menu stream, played without a
    // fade, is set straight to musicVolume 50. Stopping with a fade records no call yet.
    EXPECT_EQ(out->calls, (std::vector<sSoundCall>{{"PlayStream", &menu, 0, true},
                                                   {"SetVolume", &menu, 50},
                                                   {"PlayStream", &kingdom, 0, true},
                                                   {"SetVolume", &kingdom, 0}}));
    out->calls.clear();

    std::vector<int> fadeOut, fadeIn;
    // At musicVolume 50 each step moves the volume by 0.5, so the old stream needs 100 steps to
    // fall from 50 to 0.
    for (int step = 1; step <= 200; step++) {
        sound.GameRefresh();
        if (step <= 100) {
            EXPECT_EQ(sound.fadeOutVolume, 50 - 0.5f * float(step)) << step;
        }
    }
    // SetVolume gets the whole part of the fading value, so step 1 gives int(49.5) = 49.
    for (int step = 1; step <= 100; step++)
        fadeOut.push_back(int(50 - 0.5f * float(step)));
    // The new music starts rising in the step in which the old one reaches 0.
    for (int step = 1; step <= 100; step++)
        fadeIn.push_back(int(0.5f * float(step)));
    // Exactly 100 values each: once a stream reaches its end volume of 0 or 50, later steps set
    // its volume no more.
    EXPECT_EQ(Volumes(out.recorder, &menu), fadeOut);
    EXPECT_EQ(Volumes(out.recorder, &kingdom), fadeIn);
    EXPECT_EQ(sound.fadeInVolume, 50);
    // The old stream is never stopped and stays as fadeOutStream at volume 0.
    EXPECT_TRUE(out->Calls("StopStream").empty()) << "a silent stream plays on";
    EXPECT_EQ(sound.fadeOutStream, &menu);
    EXPECT_EQ(sound.fadeInStream, &kingdom);
}

TEST(OSound, FadingInWithoutAFadeOutStartsOnTheSameStep) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound music;
    sound.PlayStream(&music, true);
    sound.GameRefresh();
    // No fade-out is running, so the first refresh already raises the volume; 1 per step matches a
    // music volume of 100.
    EXPECT_EQ(Volumes(out.recorder, &music), (std::vector<int>{0, 1}));
}

TEST(OSound, PlayingTheStreamThatFadesOutRestartsItAtFullVolume) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound music;
    sound.PlayStream(&music, false);
    sound.StopStream(&music, true);
    for (int i = 0; i < 10; i++)
        sound.GameRefresh();
    out->calls.clear();
    // Playing the stream that is fading out cancels that fade and sets it straight to full volume.
    // The refresh that follows records nothing more.
    sound.PlayStream(&music, false);
    sound.GameRefresh();
    EXPECT_EQ(sound.fadeOutStream, nullptr);
    EXPECT_EQ(sound.fadeOutVolume, 0);
    EXPECT_EQ(out->calls, (std::vector<sSoundCall>{{"PlayStream", &music, 0, true},
                                                   {"SetVolume", &music, 100}}));
}

TEST(OSound, ASecondFadeOutStopsTheFirstStreamAtOnce) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound first, second;
    // A fade-out begins at volume 100 even for a stream that was never played. Starting a second
    // fade-out before the first ends stops the first at once.
    sound.StopStream(&first, true);
    sound.GameRefresh();
    sound.StopStream(&second, true);
    EXPECT_EQ(out->Calls("StopStream"), (std::vector<sSoundCall>{{"StopStream", &first}}));
    EXPECT_EQ(sound.fadeOutStream, &second);
    EXPECT_EQ(sound.fadeOutVolume, 100);

    // Stopping at once ends the fade without touching the other stream.
    sound.StopStream(&second, false);
    EXPECT_EQ(sound.fadeOutStream, nullptr);
    EXPECT_EQ(out->Calls("StopStream").back(), (sSoundCall{"StopStream", &second}));
}

TEST(OSound, AStreamStillFadingInIsSetToFullVolumeWhenTheNextStarts) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound first, second;
    sound.musicVolume = 80;
    sound.PlayStream(&first, true);
    sound.GameRefresh();
    sound.PlayStream(&second, true);
    // 0 at the start, 0 after one step (0.8 truncates to 0), then 80 as soon as the second stream
    // starts.
    EXPECT_EQ(Volumes(out.recorder, &first), (std::vector<int>{0, 0, 80}));
    EXPECT_EQ(sound.fadeInStream, &second);
    EXPECT_EQ(sound.fadeInVolume, 0);
}

TEST(OSound, EffectsPlayAtTheEffectsVolumeUnlessSilenced) {
    OSound sound;
    ScopedSoundRecorder out(sound);
    KSound click;
    sound.effectsVolume = 42.7f;
    // The volume passed on is truncated, so 42.7 becomes 42.
    sound.Play(&click, false);
    sound.effectsVolume = 10;
    sound.Play(&click, false);
    sound.Play(&click, true);
    sound.Play(nullptr, false);
    sound.effectsMuted = true;
    sound.Play(&click, false);
    sound.effectsMuted = false;
    sound.Play(&click, false);
    sound.Stop(&click, true);
    sound.Stop(nullptr, false);
    sound.Stop(&click, false);
    // The expected list holds three plays and one stop, all on click; the null sound records no
    // call.
    EXPECT_EQ(out->calls, (std::vector<sSoundCall>{{"SetVolume", &click, 42},
                                                   {"PlaySample", &click},
                                                   {"SetVolume", &click, 10},
                                                   {"PlaySample", &click},
                                                   {"SetVolume", &click, 10},
                                                   {"PlaySample", &click},
                                                   {"StopSample", &click}}));
}

TEST(OSound, SoundsLoadFromTheirSlotsPaths) {
    ScopedGameFolders folders;
    folders.Generate({"sounds"});
    std::string savedLocale = gProfile.Locale;
    // The locale is restored right after CreateSounds, so the second OSound below loads in the
    // sample data's language.
    gProfile.Locale = "KLINGON"; // no voice files in this language
    OSound sound;
    ScopedSoundRecorder out(sound);
    sound.effectsVolume = 60;
    sound.musicVolume = 70;
    sound.CreateSounds();
    gProfile.Locale = savedLocale;

    // The voices of a language without them are not even asked for (so nothing is logged).
    std::vector<sSoundCall> loads = out->Calls("LoadSample");
    // Every sample is loaded at effectsVolume 60 without looping; the only stream loaded is the
    // kingdom music.
    ASSERT_EQ(loads.size(), 29u);
    EXPECT_EQ(loads[0].path, folders.Data("sounds/everywhere/button_click.wav"));
    EXPECT_EQ(loads[1].path, folders.Data("sounds/everywhere/obj_complete.wav"));
    EXPECT_EQ(loads[27].path, folders.Data("sounds/global/locked.wav"));
    EXPECT_EQ(loads[28].path, folders.Data("sounds/global/firework_start.wav"));
    for (const sSoundCall& load : loads) {
        EXPECT_EQ(load.volume, 60) << load.path;
        EXPECT_FALSE(load.loop) << load.path;
    }
    EXPECT_EQ(out->Calls("LoadStream"),
              (std::vector<sSoundCall>{{"LoadStream", sound.slots[SOUND_KINGDOM_MUSIC], 0, false,
                                        folders.Data("sounds/IngameMain.ogg")}}));
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        // The slots counted as loaded are the kingdom music and every slot from SOUND_BUTTON_CLICK
        // on, except the ambient slot and the voice slots SOUND_WIZARD_01 through 34.
        bool loaded = slot == SOUND_KINGDOM_MUSIC ||
                      (slot >= SOUND_BUTTON_CLICK && slot != SOUND_AMBI_ISLAND &&
                       (slot < SOUND_WIZARD_01 || slot > 34));
        EXPECT_EQ(sound.slots[slot] != nullptr, loaded) << slot;
    }
    out->calls.clear();
    // The voice slot is null here, so Play records nothing.
    sound.Play(sound.slots[SOUND_WIZARD_01], false);
    EXPECT_TRUE(out->calls.empty());

    // In the sample data's language the voices are there.
    OSound english;
    english.CreateSounds();
    EXPECT_NE(english.slots[SOUND_WIZARD_01 + 2], nullptr);
}

TEST(OSound, TheAmbientLoopFollowsTheIslandNumber) {
    ScopedGameFolders folders;
    OSound sound;
    ScopedSoundRecorder out(sound);
    struct Case {
        unsigned island;
        const char* file;
    } cases[] = {{1, "ambi_island_01.wav"},
                 {4, "ambi_island_04.wav"},
                 {5, "ambi_island_01.wav"},
                 {15, "ambi_island_03.wav"}};
    for (const Case& c : cases) {
        out->calls.clear();
        // Island 5 maps to 01 and 15 maps to 03; the cases fit the rule (island - 1) mod 4 + 1.
        sound.LoadAmbiIslandSound(c.island);
        ASSERT_EQ(out->calls.size(), 1u);
        EXPECT_EQ(out->calls[0].path, folders.Data("sounds/global/") + c.file);
        EXPECT_TRUE(out->calls[0].loop);
        // The slot is filled even when the file is missing, so later calls never find it null.
        EXPECT_NE(sound.slots[SOUND_AMBI_ISLAND], nullptr) << "a silent sound when missing";
    }
}

TEST(OSound, MenuAndMiniGameMusic) {
    ScopedGameFolders folders;
    OSound sound;
    ScopedSoundRecorder out(sound);
    sound.musicVolume = 60;
    sound.StartMenuMusicFirstTime();
    KSound* menu = sound.slots[SOUND_MENU_MUSIC];
    // The menu music is loaded, set to 60, played without a fade and then set to 60 again.
    EXPECT_EQ(out->calls, (std::vector<sSoundCall>{
                              {"LoadStream", menu, 0, false, folders.Data("sounds/MainMenu.ogg")},
                              {"SetVolume", menu, 60},
                              {"PlayStream", menu, 0, true},
                              {"SetVolume", menu, 60}}));

    sound.StartMiniGameMusic("farm.ogg");
    KSound* farm = sound.slots[SOUND_MINIGAME_MUSIC];
    EXPECT_EQ(sound.fadeInStream, farm);
    // Stopping the mini-game music fades out the farm stream and clears the fade-in.
    sound.StopMiniGameMusic();
    EXPECT_EQ(sound.fadeOutStream, farm);
    EXPECT_EQ(sound.fadeInStream, nullptr);

    // The next mini-game's music replaces the stream that still fades out: no fade touches the
    // deleted one.
    out->calls.clear();
    // Loading mill replaces the farm stream in its slot; the fade-out is cleared, so the refresh
    // below only makes calls on mill.
    sound.StartMiniGameMusic("mill.ogg");
    KSound* mill = sound.slots[SOUND_MINIGAME_MUSIC];
    EXPECT_EQ(sound.fadeOutStream, nullptr);
    EXPECT_EQ(sound.fadeInStream, mill);
    sound.GameRefresh();
    for (const sSoundCall& call : out->calls) {
        EXPECT_EQ(call.sound, mill) << call.op;
        if (call.op == "LoadStream") {
            EXPECT_TRUE(call.path.ends_with("mill.ogg"));
        }
    }
}
