// The WAV reader, and the mixer playing whatever the reader accepts as the format describes it.

#include "KSoundDecoder.h"
#include "KSoundMixer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KWaveFormat format;
    const unsigned char* pcm = nullptr;
    size_t bytes = 0;
    if (!KSoundDecoder::readWave(data, size, format, pcm, bytes) ||
        !KSoundDecoder::isPlayable(format))
        return 0;
    KSoundChannel channel([](KSoundChannel*, void*) {});
    channel.play({pcm, bytes, format.channels, format.bitsPerSample, format.samplesPerSec});
    int16_t out[2 * 4096];
    KSoundMixer::render(out, 4096);
    return 0;
}
