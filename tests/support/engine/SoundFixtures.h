#pragma once
// Sound files made by the tests: RIFF WAV pieces and Ogg Vorbis encoded with vorbisenc.

#include <cstdint>
#include <string>
#include <vector>

// Interleaved 16-bit samples as little-endian bytes.
std::string pcm16Bytes(const std::vector<int16_t>& samples);
// frames × channels copies of one value.
std::vector<int16_t> constantSamples(size_t frames, int channels, int16_t value);
// A sine of the given frequency and amplitude on every channel.
std::vector<int16_t> sineSamples(size_t frames, int channels, long rate, double frequency,
                                 double amplitude);

// One RIFF chunk: id, little-endian size, body, pad byte when the size is odd. A declared
// size replaces the body's own size in the header (a chunk that claims more than it holds).
std::string riffChunk(const char* id, const std::string& body, int64_t declaredSize = -1);
// A "fmt " chunk body for PCM.
std::string waveFormatBody(int channels, long rate, int bits);
// "RIFF" size "WAVE" followed by the chunks.
std::string riffWave(const std::string& chunks);
// A plain WAV file: format, then data.
std::string waveFile(int channels, long rate, int bits, const std::string& pcm);

// An Ogg Vorbis file of interleaved 16-bit samples.
std::string oggVorbisFile(const std::vector<int16_t>& samples, int channels, long rate);
