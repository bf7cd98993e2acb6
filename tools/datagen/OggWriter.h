#pragma once
// Ogg Vorbis encoding (libvorbisenc, variable bit rate), mono unless told otherwise. The
// stream's serial number is the caller's, so the same input always gives the same bytes.

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes; empty when the encoder refuses the rate. Several channels come interleaved.
std::string encodeOgg(const std::vector<int16_t>& samples, int rate, int serial, int channels = 1);
