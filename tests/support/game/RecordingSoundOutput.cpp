/*
 * Records every call the sound manager makes on its output as an sSoundCall, while loads still go
 * through the base output. Play calls add the sound to playing and stop calls remove it, so
 * IsPlaying follows the recorded calls. ScopedSoundRecorder saves an OSound's output, slots, fades
 * and volumes, installs the recorder, and restores them all when it goes.
 */
#include "RecordingSoundOutput.h"

#include "KSound.h"

#include <algorithm>
#include <iterator>

bool RecordingSoundOutput::LoadSample(KSound* sound, const char* path, int volume, bool loop) {
    // The call is recorded before the base load, so a load that fails still appears in calls.
    calls.push_back({"LoadSample", sound, volume, loop, path});
    return OSoundOutput::LoadSample(sound, path, volume, loop);
}

bool RecordingSoundOutput::LoadStream(KSound* sound, const char* path) {
    calls.push_back({"LoadStream", sound, 0, false, path});
    return OSoundOutput::LoadStream(sound, path);
}

// Volume changes are only recorded; they are not passed on to the base output.
void RecordingSoundOutput::SetVolume(KSound* sound, int volume) {
    calls.push_back({"SetVolume", sound, volume});
}

void RecordingSoundOutput::PlaySample(KSound* sound) {
    calls.push_back({"PlaySample", sound});
    // A set, so two plays and one stop leave the sound not playing.
    playing.insert(sound);
}

void RecordingSoundOutput::StopSample(KSound* sound) {
    calls.push_back({"StopSample", sound});
    playing.erase(sound);
}

void RecordingSoundOutput::PlayStream(KSound* sound, bool loop) {
    calls.push_back({"PlayStream", sound, 0, loop});
    playing.insert(sound);
}

void RecordingSoundOutput::StopStream(KSound* sound) {
    calls.push_back({"StopStream", sound});
    playing.erase(sound);
}

// Filters by the op text. After two plays and a stop, Calls("PlaySample") returns two entries,
// oldest first.
std::vector<sSoundCall> RecordingSoundOutput::Calls(const std::string& op) const {
    std::vector<sSoundCall> out;
    for (const sSoundCall& call : calls) {
        if (call.op == op)
            out.push_back(call);
    }
    return out;
}

ScopedSoundRecorder::ScopedSoundRecorder(OSound& sound)
    : sound(sound), saved(sound.output), savedFadeOut(sound.fadeOutStream),
      savedFadeOutVolume(sound.fadeOutVolume), savedFadeIn(sound.fadeInStream),
      savedFadeInVolume(sound.fadeInVolume), savedMusicVolume(sound.musicVolume),
      savedEffectsVolume(sound.effectsVolume) {
    // The slot pointers are copied so that the destructor can tell which slots were replaced
    // meanwhile.
    std::copy(std::begin(sound.slots), std::end(sound.slots), std::begin(savedSlots));
    sound.output = &recorder;
}

ScopedSoundRecorder::~ScopedSoundRecorder() {
    for (int slot = 0; slot < SOUND_SLOT_COUNT; slot++) {
        KSound* made = sound.slots[slot];
        // A slot that still holds its original pointer is left alone. A changed slot's object is
        // deleted and the slot is set to null, not back to the saved pointer.
        if (made == savedSlots[slot])
            continue;
        delete made;
        sound.slots[slot] = nullptr;
    }
    sound.fadeOutStream = savedFadeOut;
    sound.fadeOutVolume = savedFadeOutVolume;
    sound.fadeInStream = savedFadeIn;
    sound.fadeInVolume = savedFadeInVolume;
    sound.musicVolume = savedMusicVolume;
    sound.effectsVolume = savedEffectsVolume;
    sound.output = saved;
}
