#pragma once
// Ogg Vorbis encoding (libvorbisenc, variable bit rate), mono. The stream's serial number is
// the caller's, so the same input always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; empty when the encoder refuses the rate.
std::string encodeOgg(const std::vector<int16_t>& samples, int rate, int serial);
