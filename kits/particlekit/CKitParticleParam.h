#pragma once
// The curves of a particle file: parameter curves (a value over time) and colour curves.

#include <cstdint>
#include <vector>

namespace ParticleKit {

// One key: time and value, and five further values kept for the file's sake.
struct sKitParamKey {
    float time = 0;
    float value = 0;
    uint32_t extra[5] = {};
};

class CKitParticleParam {
public:
    std::vector<sKitParamKey> keys; // times ascending
    uint32_t interpolation = 0;     // 0 linear, anything else smooth

    // The curve at t, clamped to the first and last key; 0 with no keys.
    float Evaluate(float t) const;
};

struct sKitColor {
    float r = 0, g = 0, b = 0, a = 0;
};

struct sKitColorKey {
    float time = 0;
    sKitColor color;
};

class CKitParticleColorParam {
public:
    std::vector<sKitColorKey> keys; // times ascending
    uint32_t repeat = 0;            // 2 or more: the curve repeats that many times over its span
    uint32_t extra = 0;             // kept for the file's sake

    // The colour at t, each channel interpolated linearly; 0 with no keys.
    sKitColor Evaluate(float t) const;
};

} // namespace ParticleKit
