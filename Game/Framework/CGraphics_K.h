#pragma once
// The render device the particle kit draws through: every particle texture is an engine picture
// made from the kit's pixels, and every particle quad is one blitArbitraryQuad of that picture in
// the colour of the quad's first vertex and the current blend factors.

#include "IDevice.h"
#include "KGraphic.h"

#include <memory>

namespace ParticleKit {

class CTexture_K : public KitGraphics::ITexture {
public:
    explicit CTexture_K(KGraphic* picture) : picture_(picture) {}
    unsigned Restore() override { return 0; }
    unsigned Invalidate() override { return 0; }

    KGraphic* Picture() const { return picture_.get(); }

private:
    std::unique_ptr<KGraphic> picture_;
};

// Vertex memory of count × stride bytes, left uninitialised: the kit writes what it draws.
class CVertexBuffer_K : public KitGraphics::IVertexBuffer {
public:
    CVertexBuffer_K(unsigned char* memory, unsigned count, unsigned stride)
        : memory_(memory), count_(count), stride_(stride) {}
    unsigned Restore() override { return 0; }
    unsigned Invalidate() override { return 0; }
    unsigned Lock() override { return 0; }
    unsigned Unlock() override { return 0; }
    void* GetBuffer() override { return memory_.get(); }

    unsigned Count() const { return count_; }
    unsigned Stride() const { return stride_; }

private:
    std::unique_ptr<unsigned char[]> memory_;
    unsigned count_;
    unsigned stride_;
};

class CGraphics_K : public KitGraphics::IDevice {
public:
    unsigned SetRenderState(unsigned, unsigned) override { return 0; }
    // A value above 8 leaves its factor (and, for the source, both factors) as they were.
    unsigned SetBlendFunc(unsigned source, unsigned destination) override;
    unsigned CreateVertexBuffer(KitGraphics::IVertexBuffer** out, unsigned count, unsigned stride,
                                unsigned format, unsigned flags) override;
    // Not supported: the kit then draws without index buffers.
    unsigned CreateIndexBuffer(KitGraphics::IIndexBuffer**, unsigned, unsigned, unsigned) override {
        return 1;
    }
    unsigned CreateTexture(KitGraphics::ITexture** out, KitGraphics::CBitmap* bitmap,
                           unsigned flags) override;
    unsigned CreateBitmap(KitGraphics::CBitmap** out, unsigned char* bits, unsigned width,
                          unsigned height, unsigned fourth) override;
    unsigned SetWorldMatrix(float[4][4]) override { return 0; }
    unsigned SetTexture(unsigned stage, KitGraphics::ITexture* texture) override;
    // Quads are read from the start of the buffer whatever first says, and never more than the
    // buffer holds.
    unsigned RenderQuads(KitGraphics::IVertexBuffer* buffer, unsigned first, unsigned count,
                         unsigned last) override;
    // Vertex colours come packed as ARGB.
    bool IsRGBA() const override { return false; }

    CTexture_K* CurrentTexture() const { return texture_; }

private:
    CTexture_K* texture_ = nullptr; // set by the kit, owned by it
    unsigned source_ = K_BLEND_SRC_ALPHA;
    unsigned destination_ = K_BLEND_ONE;
};

} // namespace ParticleKit
