/*
 * A render device for kit tests that keeps everything in memory. Textures copy their bitmap's
 * pixels, and vertex buffers are plain byte vectors written through GetBuffer. Each RenderQuads
 * call copies its quads' vertices into an sDraw, together with the texture and blend factors set
 * last. Counters of live textures and bitmaps made let tests check creation and release. Textures
 * and buffers are kept as raw pointers in the order made.
 */
#pragma once
// A render device for kit tests: it keeps every texture's pixels and every quad drawn.

#include "IDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

class CRecordingDevice : public ParticleKit::KitGraphics::IDevice {
public:
    struct sTexture : ParticleKit::KitGraphics::ITexture {
        // Copies width × height × 4 bytes, so the bitmap is read as four bytes a pixel;
        // constructing the texture counts it as live.
        sTexture(CRecordingDevice& device, const ParticleKit::KitGraphics::CBitmap& bitmap)
            : device(device), width(bitmap.width), height(bitmap.height),
              pixels(bitmap.bits, bitmap.bits + size_t(bitmap.width) * bitmap.height * 4) {
            device.liveTextures++;
        }
        // Each texture released lowers the count, so liveTextures is 0 only when every texture
        // made has been deleted.
        ~sTexture() override { device.liveTextures--; }
        // Every call returns 0, which this device uses for success throughout.
        unsigned Restore() override { return 0; }
        unsigned Invalidate() override { return 0; }
        CRecordingDevice& device;
        unsigned width, height;
        std::vector<uint8_t> pixels;
    };
    struct sBuffer : ParticleKit::KitGraphics::IVertexBuffer {
        unsigned Restore() override { return 0; }
        unsigned Invalidate() override { return 0; }
        unsigned Lock() override { return 0; }
        unsigned Unlock() override { return 0; }
        // Lock and Unlock do nothing, so whatever the kit writes through this pointer lands
        // directly in memory, where RenderQuads reads it.
        void* GetBuffer() override { return memory.data(); }
        std::vector<uint8_t> memory;
        unsigned count = 0, stride = 0, format = 0;
    };
    // The layout each vertex is read back with: the first sizeof(sVertex) bytes, 28 here, of each
    // stride step.
    struct sVertex {
        float x, y, z, rhw;
        uint32_t colour;
        float u, v;
    };
    // A snapshot of one RenderQuads call: the texture and blend factors current at that moment,
    // the call's arguments and the copied vertices.
    struct sDraw {
        sTexture* texture;
        unsigned source, destination;
        unsigned first, count, last;
        std::vector<sVertex> vertices;
    };

    bool rgba = false;
    int liveTextures = 0;
    int bitmapsMade = 0;
    std::vector<sTexture*> textures; // in the order made (deleted ones stay listed)
    std::vector<sBuffer*> buffers;
    std::vector<sDraw> draws;

    unsigned SetRenderState(unsigned, unsigned) override { return 0; }
    unsigned SetBlendFunc(unsigned source, unsigned destination) override {
        source_ = source;
        destination_ = destination;
        return 0;
    }
    unsigned CreateVertexBuffer(ParticleKit::KitGraphics::IVertexBuffer** out, unsigned count,
                                unsigned stride, unsigned format, unsigned) override {
        auto* buffer = new sBuffer;
        // Here count is the number of vertices, so the memory is count × stride bytes.
        buffer->memory.resize(size_t(count) * stride);
        buffer->count = count;
        buffer->stride = stride;
        buffer->format = format;
        buffers.push_back(buffer);
        *out = buffer;
        return 0;
    }
    unsigned CreateIndexBuffer(ParticleKit::KitGraphics::IIndexBuffer**, unsigned, unsigned,
                               unsigned) override {
        // Index buffers are refused: a non-zero result and an untouched out pointer.
        return 1;
    }
    unsigned CreateTexture(ParticleKit::KitGraphics::ITexture** out,
                           ParticleKit::KitGraphics::CBitmap* bitmap, unsigned) override {
        auto* texture = new sTexture(*this, *bitmap);
        textures.push_back(texture);
        *out = texture;
        return 0;
    }
    unsigned CreateBitmap(ParticleKit::KitGraphics::CBitmap** out, unsigned char* bits,
                          unsigned width, unsigned height, unsigned fourth) override {
        // Counts every bitmap asked for, including ones later turned into textures.
        bitmapsMade++;
        *out = new ParticleKit::KitGraphics::CBitmap(bits, width, height, fourth);
        return 0;
    }
    unsigned SetWorldMatrix(float[4][4]) override { return 0; }
    unsigned SetTexture(unsigned, ParticleKit::KitGraphics::ITexture* texture) override {
        // The cast assumes the texture came from this device's CreateTexture; null clears the
        // current texture.
        texture_ = static_cast<sTexture*>(texture);
        return 0;
    }
    unsigned RenderQuads(ParticleKit::KitGraphics::IVertexBuffer* buffer, unsigned first,
                         unsigned count, unsigned last) override {
        auto* b = static_cast<sBuffer*>(buffer);
        sDraw draw{texture_, source_, destination_, first, count, last, {}};
        // count is in quads and the buffer's count is in vertices, four to a quad: a buffer of 8
        // vertices holds 2 quads, so a count of 3 needs 12 vertices, fails the test and returns 1.
        if (size_t(count) * 4 > b->count) {
            ADD_FAILURE() << count << " quads do not fit the buffer";
            return 1;
        }
        // Vertices are copied from the start of the buffer; first and last are only recorded.
        draw.vertices.resize(size_t(count) * 4);
        for (size_t i = 0; i < draw.vertices.size(); i++)
            std::memcpy(&draw.vertices[i], b->memory.data() + i * b->stride, sizeof(sVertex));
        draws.push_back(std::move(draw));
        return 0;
    }
    // Tests set rgba to choose which pixel order the kit is told the device uses.
    bool IsRGBA() const override { return rgba; }

    // Quads drawn so far.
    size_t QuadsDrawn() const {
        // Sums each draw's quad count, so a draw of 3 quads followed by one of 2 gives 5.
        size_t n = 0;
        for (const sDraw& d : draws)
            n += d.count;
        return n;
    }

private:
    sTexture* texture_ = nullptr;
    unsigned source_ = 0, destination_ = 0;
};
