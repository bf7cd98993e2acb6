/*
 * Builds sound test data as byte strings: little-endian PCM from interleaved samples, RIFF chunks
 * assembled into WAV files, and Ogg Vorbis from the encoder, with an exception when the encoder
 * returns nothing.
 */
#include "SoundFixtures.h"

#include "OggWriter.h"

#include <cmath>
#include <stdexcept>

namespace {
void putLe32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; i++)
        out += char((v >> (8 * i)) & 0xff);
}

void putLe16(std::string& out, uint16_t v) {
    out += char(v & 0xff);
    out += char(v >> 8);
}
} // namespace

std::string pcm16Bytes(const std::vector<int16_t>& samples) {
    std::string out;
    // Negative samples keep their two's-complement bits through uint16_t, so -1 becomes ff ff.
    for (int16_t s : samples)
        putLe16(out, uint16_t(s));
    return out;
}

std::vector<int16_t> constantSamples(size_t frames, int channels, int16_t value) {
    return std::vector<int16_t>(frames * size_t(channels), value);
}

std::vector<int16_t> sineSamples(size_t frames, int channels, long rate, double frequency,
                                 double amplitude) {
    std::vector<int16_t> out;
    for (size_t i = 0; i < frames; i++) {
        // Frame i lies at time i / rate: at 8000 Hz with a 1000 Hz tone, frame 2 is a quarter
        // cycle, the peak.
        auto v = int16_t(
            std::lround(amplitude * std::sin(2 * M_PI * frequency * double(i) / double(rate))));
        for (int c = 0; c < channels; c++)
            out.push_back(v);
    }
    return out;
}

std::string riffChunk(const char* id, const std::string& body, int64_t declaredSize) {
    std::string out(id, 4);
    putLe32(out, uint32_t(declaredSize >= 0 ? uint64_t(declaredSize) : body.size()));
    out += body;
    // The pad byte follows only the body's own size, so a chunk with a declared size is never
    // padded.
    if (body.size() % 2 && declaredSize < 0)
        out += '\0';
    return out;
}

std::string waveFormatBody(int channels, long rate, int bits) {
    std::string out;
    putLe16(out, 1);
    putLe16(out, uint16_t(channels));
    putLe32(out, uint32_t(rate));
    // Byte rate and block align for PCM: 2 channels at 44100 Hz and 16 bits give 176400 and 4.
    putLe32(out, uint32_t(rate * channels * bits / 8));
    putLe16(out, uint16_t(channels * bits / 8));
    putLe16(out, uint16_t(bits));
    return out;
}

std::string riffWave(const std::string& chunks) {
    std::string out = "RIFF";
    // The RIFF size counts "WAVE" and the chunks but not the first eight bytes.
    putLe32(out, uint32_t(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

std::string waveFile(int channels, long rate, int bits, const std::string& pcm) {
    return riffWave(riffChunk("fmt ", waveFormatBody(channels, rate, bits)) +
                    riffChunk("data", pcm));
}

std::string oggVorbisFile(const std::vector<int16_t>& samples, int channels, long rate) {
    std::string ogg = encodeOgg(samples, int(rate), 1, channels);
    if (ogg.empty())
        throw std::runtime_error("the Vorbis encoder refused the format");
    return ogg;
}
