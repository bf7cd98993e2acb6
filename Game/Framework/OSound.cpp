/*
 * Owns the game's sounds in an array of KSound slots. It loads effects, music streams and island
 * ambience into these slots and plays them through an OSoundOutput, which passes each call
 * straight on to KSound. DeleteSlot is the only way a slot's sound is freed, and it first clears
 * that sound from the fade state. A faded start or stop only records the stream, so GameRefresh
 * must run each tick. It lowers the fade-out stream first, then raises the fade-in stream once the
 * fade-out is silent, each by a hundredth of musicVolume.
 */
#include "OSound.h"

#include "KResource.h"
#include "KSound.h"
#include "KSoundDecoder.h"
#include "OFHelper.h"
#include "OProfile.h"

#include <algorithm>
#include <string>

namespace {

// The effects loaded by CreateSounds, in loading order; slots 32 to 34 take the locale.
struct sEffect {
    // Index into OSound's slots, one of the SOUND_ slot constants.
    int slot;
    // Relative path, made full with gFH; the three wizard voice paths hold a %s that takes the
    // profile's locale.
    const char* path;
};
const sEffect kEffects[] = {
    {SOUND_BUTTON_CLICK, "sounds/everywhere/button_click.wav"},
    {SOUND_OBJECTIVE_COMPLETE, "sounds/everywhere/obj_complete.wav"},
    {SOUND_DIARY_OPEN, "sounds/diary/open_book.wav"},
    {SOUND_DIARY_PAGE, "sounds/diary/page.wav"},
    {SOUND_BABY, "sounds/global/baby_weep_03.wav"},
    {SOUND_DIG, "sounds/global/dig.wav"},
    {SOUND_HAMMER, "sounds/global/hammer.wav"},
    {SOUND_KID_LAUGH_01, "sounds/global/kid_laugh01.wav"},
    {SOUND_KID_LAUGH_01 + 1, "sounds/global/kid_laugh02.wav"},
    {SOUND_KID_LAUGH_01 + 2, "sounds/global/kid_laugh03.wav"},
    {SOUND_KID_LAUGH_01 + 3, "sounds/global/kid_laugh04.wav"},
    {SOUND_KID_LAUGH_01 + 4, "sounds/global/kid_laugh05.wav"},
    {SOUND_KID_LAUGH_01 + 5, "sounds/global/kid_laugh06.wav"},
    {SOUND_OUCH_01, "sounds/global/ouch_01.wav"},
    {SOUND_OUCH_01 + 1, "sounds/global/ouch_02.wav"},
    {SOUND_OUCH_01 + 2, "sounds/global/ouch_03.wav"},
    {SOUND_OUCH_01 + 3, "sounds/global/ouch_04.wav"},
    {SOUND_OUCH_01 + 4, "sounds/global/ouch_05.wav"},
    {SOUND_OUCH_01 + 5, "sounds/global/ouch_06.wav"},
    {SOUND_PICKAXE, "sounds/global/pickaxe.wav"},
    {SOUND_BUILD_START, "sounds/global/build_start.wav"},
    {SOUND_BUILD_FINISHED, "sounds/global/build_finished.wav"},
    {SOUND_PALACE_FINISHED, "sounds/global/palace_finished.wav"},
    {SOUND_SPECIAL_USED, "sounds/everywhere/special_used.wav"},
    {SOUND_PIRATE_SHOOT, "sounds/global/pirate_shoot.wav"},
    {SOUND_PIRATE_REACH_BUILDING, "sounds/global/pirate_effect_reach_building.wav"},
    {SOUND_PIRATE_CURE_WITH_POTION, "sounds/global/pirate_effect_cure_with_potion.wav"},
    {SOUND_LOCKED, "sounds/global/locked.wav"},
    {SOUND_WIZARD_01, "sounds/global/wizard_itsamazing_%s.wav"},
    {SOUND_WIZARD_01 + 1, "sounds/global/wizard_itswonderful_%s.wav"},
    {SOUND_WIZARD_01 + 2, "sounds/global/wizard_thatsgreat_%s.wav"},
    {SOUND_FIREWORK, "sounds/global/firework_start.wav"},
};

// The ambient loop of each island, by island number modulo 4.
const char* const kAmbiIsland[] = {
    "sounds/global/ambi_island_04.wav",
    "sounds/global/ambi_island_01.wav",
    "sounds/global/ambi_island_02.wav",
    "sounds/global/ambi_island_03.wav",
};

// A fade changes the volume by 1 % of the music volume per step, so it takes 100 steps.
constexpr float FADE_STEPS = 100;

// The output each OSound is given by its constructor.
OSoundOutput gSoundObjects;

} // namespace

bool OSoundOutput::LoadSample(KSound* sound, const char* path, int volume, bool loop) {
    return sound->loadSample(path, volume, loop, 1);
}

bool OSoundOutput::LoadStream(KSound* sound, const char* path) {
    return sound->loadStream(path);
}

void OSoundOutput::SetVolume(KSound* sound, int volume) {
    sound->setVolume(volume);
}

void OSoundOutput::PlaySample(KSound* sound) {
    sound->playSample();
}

void OSoundOutput::StopSample(KSound* sound) {
    sound->stopSample();
}

void OSoundOutput::PlayStream(KSound* sound, bool loop) {
    sound->playStream(loop);
}

void OSoundOutput::StopStream(KSound* sound) {
    sound->stopStream();
}

bool OSoundOutput::IsPlaying(KSound* sound) {
    return sound->isPlaying();
}

OSound::OSound() : output(&gSoundObjects) {}

OSound::~OSound() {
    // Going through DeleteSlot also clears any fade that points at one of these sounds.
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++)
        DeleteSlot(slot);
}

void OSound::LeaveFades(KSound* stream) {
    // The fade-out volume is zeroed with the stream, so a waiting fade-in can proceed in
    // GameRefresh.
    if (stream == fadeOutStream) {
        fadeOutStream = nullptr;
        fadeOutVolume = 0;
    }
    if (stream == fadeInStream)
        fadeInStream = nullptr;
}

void OSound::DeleteSlot(int slot) {
    // A reference, so the slot itself is set to null after the delete.
    KSound*& sound = slots[slot];
    if (!sound)
        return;
    LeaveFades(sound);
    delete sound;
    sound = nullptr;
}

void OSound::LoadSampleSlot(int slot, const char* path, bool loop, bool keepFailed) {
    DeleteSlot(slot);
    KSound* sound = new KSound;
    // With keepFailed, a sound whose load failed still fills the slot. Without it the slot stays
    // null, and Play ignores a null sound.
    if (!output->LoadSample(sound, path, int(effectsVolume), loop) && !keepFailed) {
        delete sound;
        return;
    }
    slots[slot] = sound;
}

namespace {
bool IsVoice(const sEffect& effect) {
    // Slots SOUND_WIZARD_01 to SOUND_WIZARD_01 + 2 are the voices that depend on the locale.
    return effect.slot >= SOUND_WIZARD_01 && effect.slot < SOUND_WIZARD_01 + 3;
}

std::string EffectPath(const sEffect& effect) {
    // Only voice paths go through Format, since only they hold a %s.
    const std::string name =
        IsVoice(effect) ? Format(effect.path, gProfile.Locale.c_str()) : effect.path;
    return gFH.MakeFullPath(name.c_str());
}

const char* const KINGDOM_MUSIC_FILE = "sounds/IngameMain.ogg";
const char* const MENU_MUSIC_FILE = "sounds/MainMenu.ogg";
} // namespace

void OSound::CreateSounds() {
    DeleteSlot(SOUND_KINGDOM_MUSIC);
    slots[SOUND_KINGDOM_MUSIC] = new KSound;
    // Whether or not the stream loads, the slot holds a KSound, so later calls on it are not
    // skipped for null.
    output->LoadStream(slots[SOUND_KINGDOM_MUSIC], gFH.MakeFullPath(KINGDOM_MUSIC_FILE));
    output->SetVolume(slots[SOUND_KINGDOM_MUSIC], int(musicVolume));
    for (const sEffect& effect : kEffects) {
        // A missing voice of the profile's language leaves its slot empty, unreported (a
        // language may have none); any other missing file leaves a sound that plays nothing.
        const std::string path = EffectPath(effect);
        if (IsVoice(effect) && !KResource::exists(path.c_str()))
            DeleteSlot(effect.slot);
        else
            LoadSampleSlot(effect.slot, path.c_str(), false, !IsVoice(effect));
    }
}

void OSound::PrefetchSounds(int group) {
    KSoundDecoder::prefetchStream(gFH.MakeFullPath(KINGDOM_MUSIC_FILE), group);
    for (const sEffect& effect : kEffects) {
        const std::string path = EffectPath(effect);
        // The same files CreateSounds loads, skipping the same missing voices.
        if (!IsVoice(effect) || KResource::exists(path.c_str()))
            KSoundDecoder::prefetchSample(path, group);
    }
}

void OSound::PrefetchMenuMusic(int group) {
    KSoundDecoder::prefetchStream(gFH.MakeFullPath(MENU_MUSIC_FILE), group);
}

void OSound::StartMenuMusicFirstTime() {
    DeleteSlot(SOUND_MENU_MUSIC);
    KSound* music = slots[SOUND_MENU_MUSIC] = new KSound;
    output->LoadStream(music, gFH.MakeFullPath(MENU_MUSIC_FILE));
    output->SetVolume(music, int(musicVolume));
    // Without a fade the stream starts looping at once at musicVolume.
    PlayStream(music, false);
}

void OSound::Play(KSound* sound, bool skip) {
    // A null sound, a set skip flag or muted effects play nothing.
    if (!sound || skip || effectsMuted)
        return;
    // Set on every play, so a changed effects volume applies from the next play on.
    output->SetVolume(sound, int(effectsVolume));
    output->PlaySample(sound);
}

void OSound::Stop(KSound* sound, bool skip) {
    if (sound && !skip)
        output->StopSample(sound);
}

void OSound::PlayStream(KSound* stream, bool fade) {
    if (!stream)
        return;
    // Leaving the fades first means a stream restarted while fading out is no longer turned down
    // by GameRefresh.
    LeaveFades(stream);
    if (!fade) {
        output->PlayStream(stream, true);
        output->SetVolume(stream, int(musicVolume));
        return;
    }
    // A stream still fading in is heard at the full music volume at once.
    if (fadeInStream)
        output->SetVolume(fadeInStream, int(musicVolume));
    output->PlayStream(stream, true);
    // Started silent; with musicVolume 80, GameRefresh raises it by 0.8 a tick and reaches 80
    // after 100 ticks with no fade-out audible.
    output->SetVolume(stream, 0);
    fadeInStream = stream;
    fadeInVolume = 0;
}

void OSound::StopStream(KSound* stream, bool fade) {
    if (!stream)
        return;
    LeaveFades(stream);
    if (!fade) {
        output->StopStream(stream);
        return;
    }
    // A stream still fading out is stopped at once.
    if (fadeOutStream)
        output->StopStream(fadeOutStream);
    fadeOutStream = stream;
    // The fade-out always starts from the full music volume, whatever level the stream had.
    fadeOutVolume = musicVolume;
}

void OSound::StartMiniGameMusic(const char* path) {
    // The old mini-game stream leaves any fade before it is deleted, so the new one can take the
    // fade-in.
    DeleteSlot(SOUND_MINIGAME_MUSIC);
    KSound* music = slots[SOUND_MINIGAME_MUSIC] = new KSound;
    output->LoadStream(music, path);
    output->SetVolume(music, int(musicVolume));
    PlayStream(music, true);
}

void OSound::StopMiniGameMusic() {
    StopStream(slots[SOUND_MINIGAME_MUSIC], true);
}

void OSound::LoadAmbiIslandSound(unsigned int island) {
    // Island 5 plays ambi_island_01, and islands 0, 4 and 8 play ambi_island_04; the sample loops
    // and is kept even if loading fails.
    LoadSampleSlot(SOUND_AMBI_ISLAND, gFH.MakeFullPath(kAmbiIsland[island % 4]), true, true);
}

void OSound::GameRefresh() {
    // A stream that has faded out to 0 stays the fade-out stream and plays on silently until
    // the next stream fades out, it is stopped, or it is started again.
    if (fadeOutStream && fadeOutVolume > 0) {
        // Clamped at 0 so the last step lands on exactly 0, which the fade-in below waits for.
        fadeOutVolume = std::max(fadeOutVolume - musicVolume / FADE_STEPS, 0.0f);
        output->SetVolume(fadeOutStream, int(fadeOutVolume));
    }
    // The new music waits until the old one is silent.
    if (fadeInStream && fadeInVolume < musicVolume && fadeOutVolume == 0) {
        // Clamped at musicVolume, which ends the fade-in; KSound gets the volume truncated to int.
        fadeInVolume = std::min(fadeInVolume + musicVolume / FADE_STEPS, musicVolume);
        output->SetVolume(fadeInStream, int(fadeInVolume));
    }
}
