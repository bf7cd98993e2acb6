#include "CKitParticleParam.h"

#include <algorithm>
#include <cmath>

namespace ParticleKit {
namespace {

// The segment that holds t: the first key i whose next key's time is not below t, and how far
// t lies along it (0 to 1). Null when no segment follows t (t past the last key, or NaN).
template <class Key> const Key* FindSegment(const std::vector<Key>& keys, float t, float& f) {
    for (size_t i = 0; i + 1 < keys.size(); i++) {
        if (keys[i + 1].time >= t) {
            float span = keys[i + 1].time - keys[i].time;
            // Keys with one time, or a fold landing before the first key: no division by 0.
            f = span > 0 ? std::clamp((t - keys[i].time) / span, 0.0f, 1.0f) : 1.0f;
            return &keys[i];
        }
    }
    return nullptr;
}

float Mix(float a, float b, float f) {
    return a + (b - a) * f;
}

} // namespace

float CKitParticleParam::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    if (keys.size() == 1 || t <= keys.front().time)
        return keys.front().value;
    if (t >= keys.back().time)
        return keys.back().value;
    float f = 0;
    const sKitParamKey* key = FindSegment(keys, t, f);
    if (!key)
        return keys.back().value;
    if (interpolation != 0)
        f = f * f * (3 - 2 * f);
    return Mix(key[0].value, key[1].value, f);
}

sKitColor CKitParticleColorParam::Evaluate(float t) const {
    if (keys.empty())
        return {};
    if (keys.size() == 1 || t <= keys.front().time)
        return keys.front().color;
    if (repeat < 2) {
        if (t >= keys.back().time)
            return keys.back().color;
    } else {
        float span = keys.back().time - keys.front().time;
        if (!(span > 0))
            return keys.back().color;
        t = std::fmod(t * float(repeat), span) + keys.front().time;
    }
    float f = 0;
    const sKitColorKey* key = FindSegment(keys, t, f);
    if (!key)
        return keys.back().color;
    const sKitColor& a = key[0].color;
    const sKitColor& b = key[1].color;
    return {Mix(a.r, b.r, f), Mix(a.g, b.g, f), Mix(a.b, b.b, f), Mix(a.a, b.a, f)};
}

} // namespace ParticleKit
