#pragma once
// A sound output that records what the sound manager asks of its sound objects instead of
// playing anything. Loads still load (real KSound objects, real files), so a missing file
// fails as in the game.

#include "OSound.h"

#include <set>
#include <string>
#include <vector>

struct sSoundCall {
    std::string op; // "LoadSample", "LoadStream", "SetVolume", "PlaySample", "StopSample",
                    // "PlayStream", "StopStream"
    KSound* sound = nullptr;
    int volume = 0;     // loads of samples, SetVolume
    bool loop = false;  // loads of samples, PlayStream
    std::string path{}; // loads

    bool operator==(const sSoundCall&) const = default;
};

class RecordingSoundOutput : public OSoundOutput {
public:
    bool LoadSample(KSound* sound, const char* path, int volume, bool loop) override;
    bool LoadStream(KSound* sound, const char* path) override;
    void SetVolume(KSound* sound, int volume) override;
    void PlaySample(KSound* sound) override;
    void StopSample(KSound* sound) override;
    void PlayStream(KSound* sound, bool loop) override;
    void StopStream(KSound* sound) override;
    // True from a play until its stop; a test ends a sound by taking it out of playing.
    bool IsPlaying(KSound* sound) override { return playing.count(sound) != 0; }

    // The calls of one operation, oldest first.
    std::vector<sSoundCall> Calls(const std::string& op) const;

    std::vector<sSoundCall> calls;
    std::set<KSound*> playing;
};

// Puts a recording output into a sound manager for the life of the object. The sounds the
// manager makes meanwhile (a mini-game's music, say) are deleted when it goes, while the test's
// platform still exists: a later test's platform could not release them. The fades and volumes
// are put back as they were found, so that no later test starts with a fade of a sound that is
// gone.
class ScopedSoundRecorder {
public:
    explicit ScopedSoundRecorder(OSound& sound);
    ~ScopedSoundRecorder();
    RecordingSoundOutput* operator->() { return &recorder; }

    RecordingSoundOutput recorder;

private:
    OSound& sound;
    OSoundOutput* saved;
    KSound* savedSlots[SOUND_SLOT_COUNT];
    KSound* savedFadeOut;
    float savedFadeOutVolume;
    KSound* savedFadeIn;
    float savedFadeInVolume;
    float savedMusicVolume;
    float savedEffectsVolume;
};
