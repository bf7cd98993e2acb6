#include "CGraphics_K.h"

#include "KPictureDecoder.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace ParticleKit {
namespace {

// The part of the kit's 28-byte vertex the device reads.
struct sQuadVertex {
    float x, y;
    uint32_t colour; // alpha, red, green, blue from the top byte down
    float u, v;
};

sQuadVertex ReadVertex(const unsigned char* at) {
    sQuadVertex vertex;
    std::memcpy(&vertex.x, at, 4);
    std::memcpy(&vertex.y, at + 4, 4);
    std::memcpy(&vertex.colour, at + 16, 4);
    std::memcpy(&vertex.u, at + 20, 4);
    std::memcpy(&vertex.v, at + 24, 4);
    return vertex;
}

constexpr unsigned kMaxBlend = K_BLEND_SRC_ALPHA_SATURATE;
constexpr float kByteToUnit = 1.0f / 255.0f;

} // namespace

unsigned CGraphics_K::SetBlendFunc(unsigned source, unsigned destination) {
    if (source > kMaxBlend)
        return 0;
    source_ = source;
    if (destination <= kMaxBlend)
        destination_ = destination;
    return 0;
}

unsigned CGraphics_K::CreateVertexBuffer(KitGraphics::IVertexBuffer** out, unsigned count,
                                         unsigned stride, unsigned, unsigned) {
    auto* memory = new (std::nothrow) unsigned char[size_t(count) * stride];
    if (!memory)
        return 1;
    *out = new CVertexBuffer_K(memory, count, stride);
    return 0;
}

unsigned CGraphics_K::CreateTexture(KitGraphics::ITexture** out, KitGraphics::CBitmap* bitmap,
                                    unsigned) {
    KGraphic* picture = ZADA::createKGraphic();
    picture->setTextureQuality(true);
    // The kit frees its bitmap right after this call, and nothing polls the array: the picture
    // is made from a copy that goes when it is made. A bitmap the picture cannot be made from
    // gives a texture that shows nothing.
    std::vector<uint32_t> pixels;
    const long width = long(bitmap->width), height = long(bitmap->height);
    if (bitmap->bits && KPictureDecoder::sizeAllowed(width, height)) {
        pixels.resize(size_t(width) * size_t(height));
        memcpy(pixels.data(), bitmap->bits, pixels.size() * sizeof(uint32_t));
    }
    picture->makePictureFromArray(pixels.empty() ? nullptr : pixels.data(), width, height, true,
                                  false);
    picture->forgetArray();
    *out = new CTexture_K(picture);
    return 0;
}

unsigned CGraphics_K::CreateBitmap(KitGraphics::CBitmap** out, unsigned char* bits, unsigned width,
                                   unsigned height, unsigned fourth) {
    *out = new KitGraphics::CBitmap(bits, width, height, fourth);
    return 0;
}

unsigned CGraphics_K::SetTexture(unsigned, KitGraphics::ITexture* texture) {
    // Every texture the kit holds was made by CreateTexture above.
    texture_ = static_cast<CTexture_K*>(texture);
    return 0;
}

unsigned CGraphics_K::RenderQuads(KitGraphics::IVertexBuffer* buffer, unsigned, unsigned count,
                                  unsigned) {
    if (!texture_ || !buffer)
        return 0;
    // Every buffer the kit holds was made by CreateVertexBuffer above.
    const auto* vertices = static_cast<const CVertexBuffer_K*>(buffer);
    const size_t stride = vertices->Stride();
    // Whole quads of whole vertices inside the buffer, however many the caller asks for.
    const unsigned quads =
        stride < KitGraphics::kVertexStride ? 0 : std::min(count, vertices->Count() / 4);
    const auto* memory = static_cast<const unsigned char*>(buffer->GetBuffer());

    KGraphic* picture = texture_->Picture();
    const float w = picture->getWidth();
    const float h = picture->getHeight();
    picture->setBlend(eKBlend(source_), eKBlend(destination_));
    for (unsigned q = 0; q < quads; q++) {
        const unsigned char* at = memory + size_t(q) * 4 * stride;
        const sQuadVertex v[4] = {ReadVertex(at), ReadVertex(at + stride),
                                  ReadVertex(at + 2 * stride), ReadVertex(at + 3 * stride)};
        const uint32_t colour = v[0].colour;
        picture->setBlitColor(
            float((colour >> 16) & 0xFF) * kByteToUnit, float((colour >> 8) & 0xFF) * kByteToUnit,
            float(colour & 0xFF) * kByteToUnit, float(colour >> 24) * kByteToUnit);
        picture->blitArbitraryQuad(w * v[0].u, h * v[0].v, w * v[1].u, h * v[1].v, w * v[2].u,
                                   h * v[2].v, w * v[3].u, h * v[3].v, v[0].x, v[0].y, v[1].x,
                                   v[1].y, v[2].x, v[2].y, v[3].x, v[3].y);
    }
    return 0;
}

} // namespace ParticleKit
