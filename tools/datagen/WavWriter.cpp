/*
 * Builds the fixed 44-byte WAV header, then appends the samples, all little-endian, into one
 * string.
 */
#include "WavWriter.h"

namespace {

// Low byte first, as RIFF requires; only the low 16 bits of v are written.
void put16(std::string& out, uint32_t v) {
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::string encodeWav(const std::vector<int16_t>& samples, int rate) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string out = "RIFF";
    // The RIFF size counts everything after this field: 36 more header bytes plus the data, so
    // 2205 samples give 4410 + 36 = 4446.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);                 // format chunk size
    put16(out, 1);                  // PCM
    put16(out, 1);                  // channels
    put32(out, uint32_t(rate));     // samples per second
    put32(out, uint32_t(rate) * 2); // bytes per second
    put16(out, 2);                  // block alignment
    put16(out, 16);                 // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (int16_t s : samples)
        put16(out, uint16_t(s));
    return out;
}
