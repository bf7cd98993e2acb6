#pragma once
// RIFF WAV encoding: 16-bit signed PCM, mono, a 44-byte header.

#include <cstdint>
#include <string>
#include <vector>

std::string encodeWav(const std::vector<int16_t>& samples, int rate);
