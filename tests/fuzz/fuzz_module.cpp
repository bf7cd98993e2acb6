// A tracker module (IT, XM, S3M or MOD) on arbitrary bytes, loaded by the engine's sound object
// as music is, then played looping and once through the mixer, moved to an order the input
// names, paused, continued and stopped.

#include "FuzzFile.h"
#include "KSound.h"
#include "KSoundMixer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No audio device: the fuzzer drives the mixer itself.
    setenv("SDL_AUDIODRIVER", "none", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KSound* music = new KSound;
    if (!music->loadModule(writeFuzzFile(data, size).c_str()))
        return 0;
    int16_t out[2 * 4096];
    for (bool loop : {true, false}) {
        music->playModule(loop);
        for (int i = 0; i < 3; i++)
            KSoundMixer::render(out, 4096);
    }
    music->setModulePosition(size > 0 ? data[size - 1] : 0);
    music->pauseModule();
    KSoundMixer::render(out, 1024);
    music->continueModule();
    KSoundMixer::render(out, 4096);
    music->stopModule();
    return 0;
}
