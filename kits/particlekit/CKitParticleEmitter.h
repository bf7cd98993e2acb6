#pragma once
// The particle records of a file: mesh entries, shapes (particle pictures), and emitters with
// their layers and sub-emitters. Curves and values are numbered in file order; what each one
// drives is in KitParticleMapping.h.

#include "CKitParticleParam.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ParticleKit {

class CKitParticleMeshes {
public:
    uint32_t meshId = 0;
    uint32_t geometryId = 0; // names a geometry object of the scene
    uint32_t values[3] = {};
};

class CKitParticleShape {
public:
    uint32_t frameCount = 0;
    uint32_t id = 0;
    // The first frame only: its picture file and its two values. Empty without frames.
    std::vector<uint8_t> picture;
    uint32_t frameValues[2] = {};
    uint32_t values[2] = {};
    uint8_t bytes[2] = {};
};

class CKitParticleLayerMeshSet {
public:
    struct sEntry {
        uint32_t meshId = 0; // names a mesh entry read before
        uint32_t values[3] = {};
    };
    std::vector<sEntry> entries;
};

class CKitParticleEmitter;

class CKitParticleLayer {
public:
    static constexpr int kCurves = 38; // 23, 3, 9 and 3 in the file
    static constexpr int kValues = 15; // 5, 2, 4, 2 and 2 in the file
    bool hasShape = false;
    uint32_t shapeId = 0;
    int shape = -1; // index of the first shape with shapeId; -1 for none
    uint32_t flags = 0;
    CKitParticleColorParam color;
    CKitParticleParam curves[kCurves];
    uint32_t values[kValues] = {};
    std::vector<CKitParticleEmitter> subEmitters;
    CKitParticleLayerMeshSet meshes;
};

class CKitParticleEmitter {
public:
    static constexpr int kCurves = 19; // 15, 1 and 3 in the file
    static constexpr int kValues = 14; // 2, 10, 1 and 1 in the file
    std::string name;
    CKitParticleParam curves[kCurves];
    uint32_t values[kValues] = {};
    std::vector<CKitParticleLayer> layers;
};

} // namespace ParticleKit
