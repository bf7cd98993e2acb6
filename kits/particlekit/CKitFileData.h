#pragma once
// Everything a ".pfx" particle file holds, and its loader. A file loads completely or is
// refused with CKitException; nothing is kept from a refused file.

#include "CKitAse.h"
#include "CKitParticleEmitter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ParticleKit {

class CKitFileData {
public:
    static constexpr int32_t kVersion = 0x24000;
    // Sub-emitters nest at most this deep below a file's emitter.
    static constexpr unsigned kMaxNesting = 16;

    CKitAse scene;
    std::vector<CKitParticleMeshes> meshes;
    std::vector<CKitParticleShape> shapes;
    std::vector<CKitParticleEmitter> emitters; // emitter 0 is the one the game starts
    uint32_t tail[13] = {};

    // Reads a whole file held in memory.
    static CKitFileData Read(const uint8_t* data, size_t size);
    // Reads the file at path ('\' taken as '/', letter case resolved like every data file).
    static CKitFileData ReadFile(const char* path);
};

} // namespace ParticleKit
