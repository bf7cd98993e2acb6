#pragma once
// Short generated tones for the sample sounds and music.

#include <cstdint>
#include <vector>

constexpr int toneRate = 22050; // samples per second, mono

// A melody of notes (frequencies in Hz, 0 a rest), each noteMs long, at volume 1 to 100:
// a sine with a soft second harmonic and short fades at both ends of each note.
std::vector<int16_t> synthesize(const std::vector<int>& notes, int noteMs, int volume);
