#pragma once
// The kit's library: the render device it draws through, its one vertex buffer, and the seeds
// of its emitter instances.

#include "IKitParticleLibrary.h"

#include <cstdint>
#include <memory>

namespace ParticleKit {

class CKitParticleLibrary : public IKitParticleLibrary {
public:
    ~CKitParticleLibrary() override { Done(); }

    unsigned Init(KitGraphics::IDevice* device) override;
    IKitFile* LoadKitFile(const char* path) override;
    void Done() override;

    // Null before Init and after Done.
    KitGraphics::IDevice* Device() const { return device_; }
    KitGraphics::IVertexBuffer* VertexBuffer() const { return vertices_.get(); }
    // Instances are seeded in creation order from one fixed start.
    uint64_t NextSeed() { return kFirstSeed + seeds_++; }

private:
    static constexpr uint64_t kFirstSeed = 0x5EED0F9A27C1E5ULL;
    KitGraphics::IDevice* device_ = nullptr;
    std::unique_ptr<KitGraphics::IVertexBuffer> vertices_;
    uint64_t seeds_ = 0;
};

} // namespace ParticleKit
