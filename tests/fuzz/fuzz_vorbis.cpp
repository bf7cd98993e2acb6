// Ogg Vorbis: the whole-sample decoder, and a looping stream refilling its buffers through
// the mixer.

#include "KSound.h"
#include "KSoundDecoder.h"
#include "KSoundMixer.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No audio device: the fuzzer drives the mixer itself.
    setenv("SDL_AUDIODRIVER", "none", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KWaveFormat format;
    std::vector<unsigned char> pcm;
    KSoundDecoder::decodeVorbis(data, size, format, pcm);

    static KSound* stream = new KSound;
    if (stream->loadStreamFromPtr(reinterpret_cast<const char*>(data), size)) {
        stream->playStream(true);
        int16_t out[2 * 4096];
        for (int i = 0; i < 4; i++)
            KSoundMixer::render(out, 4096);
    }
    return 0;
}
