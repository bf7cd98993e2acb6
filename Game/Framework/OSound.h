#pragma once
// The sound manager (gSound): the program's fixed sounds in 36 slots, the music and effect
// volumes of the options, effects played at the effect volume, and music streams that cross-fade:
// a stream being stopped fades out over 2 s, and a stream being started fades in over the next
// 2 s once the fade-out is over. The main loop advances the fades once per step.

class KSound;

// The slots. Callers name a sound by its slot's KSound.
enum eSoundSlot {
    SOUND_MENU_MUSIC = 0,
    SOUND_KINGDOM_MUSIC = 1,
    SOUND_MINIGAME_MUSIC = 2,
    SOUND_BUTTON_CLICK = 3,
    SOUND_DIARY_OPEN = 4,
    SOUND_DIARY_PAGE = 5,
    SOUND_OBJECTIVE_COMPLETE = 6,
    SOUND_AMBI_ISLAND = 7, // the one looping sample
    SOUND_BABY = 8,
    SOUND_DIG = 9,
    SOUND_HAMMER = 10,
    SOUND_KID_LAUGH_01 = 11, // to 16
    SOUND_OUCH_01 = 17,      // to 22
    SOUND_PICKAXE = 23,
    SOUND_BUILD_START = 24,
    SOUND_BUILD_FINISHED = 25,
    SOUND_PALACE_FINISHED = 26,
    SOUND_SPECIAL_USED = 27,
    SOUND_PIRATE_SHOOT = 28,
    SOUND_PIRATE_REACH_BUILDING = 29,
    SOUND_PIRATE_CURE_WITH_POTION = 30,
    SOUND_LOCKED = 31,
    SOUND_WIZARD_01 = 32, // to 34, in the profile's language
    SOUND_FIREWORK = 35,
    SOUND_SLOT_COUNT = 36,
};

// What the sound manager asks of a sound object. This one hands every call to the KSound;
// tests put a recording one in its place.
class OSoundOutput {
public:
    virtual ~OSoundOutput() = default;
    virtual bool LoadSample(KSound* sound, const char* path, int volume, bool loop);
    virtual bool LoadStream(KSound* sound, const char* path);
    virtual void SetVolume(KSound* sound, int volume);
    virtual void PlaySample(KSound* sound);
    virtual void StopSample(KSound* sound);
    virtual void PlayStream(KSound* sound, bool loop);
    virtual void StopStream(KSound* sound);
    virtual bool IsPlaying(KSound* sound);
};

class OSound {
public:
    OSound();
    // Deletes every sound.
    ~OSound();
    OSound(const OSound&) = delete;
    OSound& operator=(const OSound&) = delete;

    // Loads the kingdom music and every effect (once, from the loading screen).
    void CreateSounds();
    // Loads the menu music and starts it at once.
    void StartMenuMusicFirstTime();
    // Has the files of CreateSounds, or of StartMenuMusicFirstTime, read ahead on the engine's
    // load pool (KLoadPool) in group, when one is installed; the loads then take them from it.
    void PrefetchSounds(int group);
    void PrefetchMenuMusic(int group);
    // Plays an effect at the effects volume; nothing for a null sound, while effects are muted,
    // or when skip is set.
    void Play(KSound* sound, bool skip);
    void Stop(KSound* sound, bool skip);
    // Starts a music stream from its beginning, at once or fading in after any fade-out.
    void PlayStream(KSound* stream, bool fade);
    // Stops a music stream at once or fading out.
    void StopStream(KSound* stream, bool fade);
    // Replaces the mini-game music with the stream at path and fades it in.
    void StartMiniGameMusic(const char* path);
    void StopMiniGameMusic();
    // Replaces the ambient loop with the one of this island (mission number).
    void LoadAmbiIslandSound(unsigned int island);
    // Advances the fades by one 20 ms step.
    void GameRefresh();

    // Effects are silent while this is set: a mini-game view sets it while it is on screen
    // (OMiniGameView), the game then playing its own sounds.
    bool effectsMuted = false;

    KSound* slots[SOUND_SLOT_COUNT] = {};
    KSound* fadeOutStream = nullptr;
    float fadeOutVolume = 0; // 0 to 100
    KSound* fadeInStream = nullptr;
    float fadeInVolume = 0;
    float musicVolume = 100;   // option "MusicVolume", 0 to 100
    float effectsVolume = 100; // option "SFXVolume", 0 to 100
    // Where the calls on the sound objects go.
    OSoundOutput* output;

private:
    // Takes a stream out of the fade-out (its volume back to 0) and the fade-in.
    void LeaveFades(KSound* stream);
    // Deletes the sound of a slot after taking it out of any fade.
    void DeleteSlot(int slot);
    // A new sample in a slot at the effects volume; the slot stays null when it cannot be loaded
    // and keepFailed is false.
    void LoadSampleSlot(int slot, const char* path, bool loop, bool keepFailed);
};

extern OSound gSound;
