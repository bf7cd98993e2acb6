#pragma once
// The render device the kit draws through. The program supplies it; the kit creates its
// textures and its one vertex buffer through it and hands it quads to draw.
//
// Every operation answers 0 on success. The kit draws without index buffers and without
// render states or a world matrix; those operations are part of the device for its own sake.

namespace ParticleKit::KitGraphics {

// A picture the device turns into a texture: width × height pixels of 4 bytes, red, green,
// blue, alpha in memory order, rows from the top. The bits are not owned by the bitmap; the
// kit deletes the bitmap it was given and frees the bits itself.
class CBitmap {
public:
    CBitmap(unsigned char* bits, unsigned width, unsigned height, unsigned fourth)
        : bits(bits), width(width), height(height), fourth(fourth) {}
    unsigned char* bits;
    unsigned width;
    unsigned height;
    unsigned fourth; // the kit passes 0; nothing reads it
};

class IDeviceObject {
public:
    virtual unsigned Restore() = 0;
    virtual unsigned Invalidate() = 0;
    virtual ~IDeviceObject() = default;
};

class ITexture : public IDeviceObject {};

class IIndexBuffer : public IDeviceObject {};

// Vertex memory of count × stride bytes as created; the kit writes between Lock and Unlock.
class IVertexBuffer : public IDeviceObject {
public:
    virtual unsigned Lock() = 0;
    virtual unsigned Unlock() = 0;
    virtual void* GetBuffer() = 0;
};

// The vertex the kit writes: 28 bytes.
//   0  x, float, screen pixels       4  y, float, screen pixels, y down
//   8  z, float, 0                  12  rhw, float, 1
//  16  colour, u32: ARGB (alpha in bits 24-31) when IsRGBA() is false, else the bytes
//      red, green, blue, alpha in memory order
//  20  u, float, 0 left to 1 right  24  v, float, 0 top to 1 bottom
// Four consecutive vertices make one quad, corners in drawing order around the quad.
inline constexpr unsigned kVertexStride = 28;
inline constexpr unsigned kVertexFormat = 0x1000d;
// The kit's one vertex buffer holds this many vertices (512 quads).
inline constexpr unsigned kVertexBufferSize = 2048;

class IDevice {
public:
    virtual unsigned SetRenderState(unsigned state, unsigned value) = 0;
    // Blend values 0 to 8 are the engine's blend factors (zero, one, destination colour, one
    // minus destination colour, source alpha, one minus source alpha, destination alpha, one
    // minus destination alpha, source alpha saturate).
    virtual unsigned SetBlendFunc(unsigned source, unsigned destination) = 0;
    virtual unsigned CreateVertexBuffer(IVertexBuffer** out, unsigned count, unsigned stride,
                                        unsigned format, unsigned flags) = 0;
    virtual unsigned CreateIndexBuffer(IIndexBuffer** out, unsigned count, unsigned format,
                                       unsigned flags) = 0;
    virtual unsigned CreateTexture(ITexture** out, CBitmap* bitmap, unsigned flags) = 0;
    virtual unsigned CreateBitmap(CBitmap** out, unsigned char* bits, unsigned width,
                                  unsigned height, unsigned fourth) = 0;
    virtual unsigned SetWorldMatrix(float matrix[4][4]) = 0;
    virtual unsigned SetTexture(unsigned stage, ITexture* texture) = 0;
    // Draws count quads read from the start of the buffer's memory; first and last are the
    // first quad (always 0) and the last vertex (4 × count - 1).
    virtual unsigned RenderQuads(IVertexBuffer* buffer, unsigned first, unsigned count,
                                 unsigned last) = 0;
    // False: pack vertex colours as ARGB.
    virtual bool IsRGBA() const = 0;
    virtual ~IDevice() = default;
};

} // namespace ParticleKit::KitGraphics
