#pragma once
// Particle effects for the front-end tests, written by the particle tools into the data folder's
// "effects/" below a test folder.

#include "ParticleWriter.h"
#include "TempDir.h"

#include <string>
#include <vector>

// One layer of particles drawn with a 1 x 1 white TGA picture (32 bits, top-down): 50 a second,
// living 1 s, rising at 40 pixels a second, 6 pixels wide, opaque white.
inline std::string ParticleEffect(const std::string& emitterLines) {
    return "shape id=1 {\n"
           "    frame picture=hex:000002000000000000000000010001002028ffffffff\n"
           "}\n"
           "emitter name=\"fx\" {\n" +
           emitterLines +
           "\n"
           "    layer shape=1 {\n"
           "        value blend 1\n"
           "        curve rate 0:50\n"
           "        curve life 0:1\n"
           "        curve speed 0:40\n"
           "        curve size 0:6\n"
           "        color 0:1,1,1,1\n"
           "    }\n"
           "}\n";
}

// Emits for 0.2 s; its last particle dies about 1.2 s after the start.
inline const std::string kOneShotEffect =
    ParticleEffect("    value mode 1\n    value duration 200");
// Emits for as long as it is let.
inline const std::string kEndlessEffect = ParticleEffect("");

inline void WriteEffect(const TempDir& dir, const std::string& name,
                        const std::string& description) {
    const std::vector<uint8_t> bytes = WriteParticleFile(description);
    dir.write("data/effects/" + name + ".pfx", std::string(bytes.begin(), bytes.end()));
}
