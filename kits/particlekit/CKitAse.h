#pragma once
// The 3-D scene a particle file carries: embedded bitmaps, materials and geometry objects.
// The simulation does not use it; the loader reads and checks it, and the file makes a device
// bitmap of every scene bitmap.

#include <cstdint>
#include <vector>

namespace ParticleKit {

struct sKitVector3 {
    float x = 0, y = 0, z = 0;
};

struct sKitFace {
    uint32_t a = 0, b = 0, c = 0;
};

class CKitAse {
public:
    class CBitmap {
    public:
        uint32_t id = 0;
        std::vector<uint8_t> picture; // an embedded picture file
    };

    class CTexture {
    public:
        uint32_t values[5] = {};
        uint32_t bitmapId = 0; // names a bitmap read before
    };

    class CMaterial {
    public:
        uint32_t values[14] = {};
        bool hasTexture[2] = {};
        CTexture textures[2];
    };

    class CMeshMappingChannel {
    public:
        struct sCoord {
            float u = 0, v = 0;
        };
        std::vector<sCoord> coords;
        std::vector<sKitFace> faces; // coordinate indices
    };

    class CMesh {
    public:
        static constexpr uint32_t kMaxChannels = 128;
        std::vector<sKitVector3> vertices;
        std::vector<sKitFace> faces; // vertex indices
        std::vector<CMeshMappingChannel> channels;
    };

    class CGeomObject {
    public:
        uint32_t id = 0;
        float transform[12] = {}; // three rows of four
        CMesh mesh;
        uint32_t materialId = 0; // 0 none, else the materialId-th material (from 1)
    };

    std::vector<CBitmap> bitmaps;
    std::vector<CMaterial> materials;
    std::vector<CGeomObject> objects;
};

} // namespace ParticleKit
