/*
 * Synthesizes each note as a block of samples at toneRate and appends the blocks in order, so a
 * rest (0 Hz) gives a block of silence.
 */
#include "Tone.h"

#include <algorithm>
#include <cmath>

std::vector<int16_t> synthesize(const std::vector<int>& notes, int noteMs, int volume) {
    const double twoPi = 6.283185307179586;
    // Integer division truncates; 100 ms gives 2205 samples per note.
    const int length = toneRate * noteMs / 1000;
    // 22050 / 200 gives a 110-sample fade, and notes shorter than 440 samples use a quarter of
    // their length instead.
    const int fade = std::min(length / 4, toneRate / 200); // 5 ms, shorter for very short notes
    // The two partials sum to at most 1.0, so at volume 100 the peak is about 26214 and stays
    // clear of int16 clipping.
    const double peak = 32767.0 * 0.8 * volume / 100.0;
    std::vector<int16_t> samples;
    samples.reserve(notes.size() * size_t(length));
    for (int hz : notes)
        for (int i = 0; i < length; i++) {
            double t = double(i) / toneRate;
            double wave = std::sin(twoPi * hz * t) * 0.8 + std::sin(2 * twoPi * hz * t) * 0.2;
            double envelope = 1.0;
            if (i < fade)
                envelope = double(i) / fade;
            else if (i >= length - fade)
                envelope = double(length - 1 - i) / fade;
            samples.push_back(int16_t(std::lround(wave * envelope * peak)));
        }
    return samples;
}
