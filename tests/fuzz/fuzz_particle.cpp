// The particle kit on any bytes: a ".pfx" file loads whole or is refused with CKitException.
// One that loads has its embedded pictures decoded through a device that keeps nothing, and
// its first emitter run for a second and drawn. Seeds: corpus/particle/, written by pfxwrite
// from tools/particles/examples/.

#include "CKitException.h"
#include "CKitFile.h"

#include <cstdlib>
#include <memory>
#include <vector>

using namespace ParticleKit;
using namespace ParticleKit::KitGraphics;

namespace {

class CNullDevice : public IDevice {
public:
    struct sObject : ITexture, IVertexBuffer {
        unsigned Restore() override { return 0; }
        unsigned Invalidate() override { return 0; }
        unsigned Lock() override { return 0; }
        unsigned Unlock() override { return 0; }
        void* GetBuffer() override { return memory.data(); }
        std::vector<uint8_t> memory;
    };

    unsigned SetRenderState(unsigned, unsigned) override { return 0; }
    unsigned SetBlendFunc(unsigned, unsigned) override { return 0; }
    unsigned CreateVertexBuffer(IVertexBuffer** out, unsigned count, unsigned stride, unsigned,
                                unsigned) override {
        auto* buffer = new sObject;
        buffer->memory.resize(size_t(count) * stride);
        capacity_ = count;
        *out = buffer;
        return 0;
    }
    unsigned CreateIndexBuffer(IIndexBuffer**, unsigned, unsigned, unsigned) override { return 1; }
    unsigned CreateTexture(ITexture** out, CBitmap* bitmap, unsigned) override {
        // Touch every pixel, as a real device copying them would.
        volatile uint8_t sum = 0;
        for (size_t i = 0; i < size_t(bitmap->width) * bitmap->height * 4; i++)
            sum = uint8_t(sum + bitmap->bits[i]);
        *out = new sObject;
        return 0;
    }
    unsigned CreateBitmap(CBitmap** out, unsigned char* bits, unsigned width, unsigned height,
                          unsigned fourth) override {
        *out = new CBitmap(bits, width, height, fourth);
        return 0;
    }
    unsigned SetWorldMatrix(float[4][4]) override { return 0; }
    unsigned SetTexture(unsigned, ITexture*) override { return 0; }
    unsigned RenderQuads(IVertexBuffer*, unsigned first, unsigned count, unsigned) override {
        if (first != 0 || size_t(count) * 4 > capacity_)
            std::abort(); // the kit must never ask for more than its buffer holds
        return 0;
    }
    bool IsRGBA() const override { return false; }

private:
    size_t capacity_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNullDevice device;
    CKitParticleLibrary library;
    library.Init(&device);
    try {
        CKitFile file(library, CKitFileData::Read(data, size));
        file.CreateTextures();
        if (IKitParticleEmitter* first = file.GetFileEmitter(0)) {
            std::unique_ptr<IKitParticleEmitter> emitter(file.CreateEmitter(first->GetName()));
            float time = 0;
            for (int step = 0; step < 50; step++, time += 0.02f) {
                emitter->Move(time, 0.02f);
                emitter->Prepare(time, 0.02f, 400, 300, 0, step < 40);
                if (step % 10 == 9)
                    emitter->Render();
            }
            emitter->HasParticles();
        }
    } catch (const CKitException&) {
    }
    return 0;
}
