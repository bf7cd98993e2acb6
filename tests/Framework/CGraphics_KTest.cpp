#include "CGraphics_K.h"

#include "GLTestContext.h"
#include "KGraphicHeadless.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace ParticleKit;
using namespace ParticleKit::KitGraphics;

namespace {

// The device on headless pictures, which record what they are asked to draw; one 64 x 32
// texture made current and one vertex buffer of the kit's size.
class CGraphics_KTest : public testing::Test {
protected:
    void SetUp() override {
        ZADA::setHeadlessGraphics(true);
        CBitmap* bitmap = nullptr;
        ASSERT_EQ(device.CreateBitmap(&bitmap, pixels.data(), 64, 32, 0), 0u);
        ITexture* made = nullptr;
        ASSERT_EQ(device.CreateTexture(&made, bitmap, 0), 0u);
        delete bitmap; // as the kit does: the texture keeps nothing of it
        texture.reset(made);
        IVertexBuffer* vertices = nullptr;
        ASSERT_EQ(device.CreateVertexBuffer(&vertices, kVertexBufferSize, kVertexStride,
                                            kVertexFormat, 0),
                  0u);
        buffer.reset(vertices);
        device.SetTexture(0, texture.get());
    }
    void TearDown() override { ZADA::setHeadlessGraphics(false); }

    KGraphicHeadless& Picture() {
        return *static_cast<KGraphicHeadless*>(static_cast<CTexture_K*>(texture.get())->Picture());
    }

    // Writes quad i: corners (x + dx, y + dy) for the unit square's corners in drawing order,
    // u and v over the whole picture, the colour on every vertex (only the first counts).
    void WriteQuad(unsigned i, float x, float y, uint32_t colour, uint32_t otherColour = 0) {
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (unsigned c = 0; c < 4; c++) {
            unsigned char* at =
                static_cast<unsigned char*>(buffer->GetBuffer()) + (i * 4 + c) * kVertexStride;
            const float vertex[4] = {x + 10 * corners[c][0], y + 10 * corners[c][1], 0, 1};
            const uint32_t argb = c == 0 ? colour : otherColour;
            std::memcpy(at, vertex, 16);
            std::memcpy(at + 16, &argb, 4);
            std::memcpy(at + 20, corners[c], 8);
        }
    }

    std::vector<KDrawCall> Calls(const char* op) {
        std::vector<KDrawCall> out;
        for (const KDrawCall& call : Picture().drawCalls())
            if (call.op == op)
                out.push_back(call);
        return out;
    }

    std::vector<unsigned char> pixels = std::vector<unsigned char>(64 * 32 * 4, 255);
    CGraphics_K device;
    std::unique_ptr<ITexture> texture;
    std::unique_ptr<IVertexBuffer> buffer;
};

} // namespace

TEST_F(CGraphics_KTest, TexturesArePicturesOfTheBitmapWithLinearFiltering) {
    EXPECT_EQ(Picture().getWidth(), 64);
    EXPECT_EQ(Picture().getHeight(), 32);
    ASSERT_EQ(Calls("setTextureQuality").size(), 1u);
    EXPECT_EQ(Calls("setTextureQuality")[0].args, std::vector<float>{1});
    EXPECT_FALSE(device.IsRGBA());
    IIndexBuffer* index = reinterpret_cast<IIndexBuffer*>(&device);
    EXPECT_EQ(device.CreateIndexBuffer(&index, 6, 0, 0), 1u);
    EXPECT_EQ(index, reinterpret_cast<IIndexBuffer*>(&device)); // untouched

    // A bitmap no picture can be made from gives a texture that shows nothing.
    CBitmap empty(pixels.data(), 0, 0, 0);
    ITexture* made = nullptr;
    ASSERT_EQ(device.CreateTexture(&made, &empty, 0), 0u);
    std::unique_ptr<ITexture> nothing(made);
    EXPECT_EQ(static_cast<CTexture_K*>(made)->Picture()->getWidth(), 0);
}

TEST_F(CGraphics_KTest, EachQuadIsOneBlitInItsFirstVertexColourFromTheBufferStart) {
    WriteQuad(0, 100, 50, 0x80FF0000, 0xFF00FF00); // alpha 128, red 255
    WriteQuad(1, 300, 60, 0xFF336699);
    Picture().clearDrawCalls();
    // The first-quad number is not 0, yet the quads come from the start of the buffer.
    EXPECT_EQ(device.RenderQuads(buffer.get(), 5, 2, 7), 0u);

    const std::vector<KDrawCall> colours = Calls("setBlitColor");
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_FLOAT_EQ(colours[0].args[0], 1);
    EXPECT_FLOAT_EQ(colours[0].args[1], 0);
    EXPECT_FLOAT_EQ(colours[0].args[2], 0);
    EXPECT_NEAR(colours[0].args[3], 0.502, 0.0005);
    EXPECT_NEAR(colours[1].args[0], 0x33 / 255.0, 1e-6);
    EXPECT_NEAR(colours[1].args[1], 0x66 / 255.0, 1e-6);
    EXPECT_NEAR(colours[1].args[2], 0x99 / 255.0, 1e-6);
    EXPECT_FLOAT_EQ(colours[1].args[3], 1);

    // Source corners span the picture (64 x 32), destination corners follow the vertices.
    const std::vector<KDrawCall> blits = Calls("blitArbitraryQuad");
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0].args,
              (std::vector<float>{0, 0, 64, 0, 64, 32, 0, 32, 100, 50, 110, 50, 110, 60, 100, 60}));
    EXPECT_EQ(blits[1].args[8], 300);
    EXPECT_EQ(blits[1].args[9], 60);
}

TEST_F(CGraphics_KTest, BlendValuesGoToThePictureUnchangedAndAboveEightChangeNothing) {
    struct Case {
        unsigned source, destination;
        float expectSource, expectDestination;
    };
    // Each case follows the one before it; the device starts at (4, 1).
    const Case cases[] = {
        {9, 0, 4, 1},               // source above 8: nothing changes
        {2, 3, 2, 3}, {5, 9, 5, 3}, // destination above 8: only the source
        {0, 8, 0, 8}, {8, 0, 8, 0},
    };
    WriteQuad(0, 0, 0, 0xFFFFFFFF);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source << ", " << c.destination);
        Picture().clearDrawCalls();
        EXPECT_EQ(device.SetBlendFunc(c.source, c.destination), 0u);
        device.RenderQuads(buffer.get(), 0, 1, 3);
        const std::vector<KDrawCall> blends = Calls("setBlend");
        ASSERT_EQ(blends.size(), 1u);
        EXPECT_EQ(blends[0].args, (std::vector<float>{c.expectSource, c.expectDestination}));
    }
}

TEST_F(CGraphics_KTest, NeverDrawsMoreThanTheBufferHoldsNorWithoutATexture) {
    IVertexBuffer* made = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(&made, 9, kVertexStride, kVertexFormat, 0), 0u);
    std::unique_ptr<IVertexBuffer> small(made); // two whole quads and one vertex
    std::memset(small->GetBuffer(), 0, 9 * kVertexStride);
    Picture().clearDrawCalls();
    device.RenderQuads(small.get(), 0, 100, 399);
    EXPECT_EQ(Calls("blitArbitraryQuad").size(), 2u);

    ASSERT_EQ(device.CreateVertexBuffer(&made, 8, kVertexStride - 4, kVertexFormat, 0), 0u);
    std::unique_ptr<IVertexBuffer> narrow(made); // vertices too short to read
    Picture().clearDrawCalls();
    device.RenderQuads(narrow.get(), 0, 2, 7);
    EXPECT_TRUE(Calls("blitArbitraryQuad").empty());

    device.SetTexture(0, nullptr);
    Picture().clearDrawCalls();
    EXPECT_EQ(device.RenderQuads(buffer.get(), 0, 1, 3), 0u);
    EXPECT_TRUE(Picture().drawCalls().empty());
}

TEST(CGraphics_KGL, PollingATextureAfterTheKitFreedItsBitmapLeavesItAsMade) {
    GLTestContext gl;
    ASSERT_TRUE(gl.ok());
    CGraphics_K device;
    // Opaque blue, in a buffer of the kit's own, freed right after the texture is made.
    auto bits = std::make_unique<unsigned char[]>(16 * 16 * 4);
    for (int i = 0; i < 16 * 16; i++)
        std::memcpy(&bits[size_t(i) * 4], "\x00\x00\xff\xff", 4);
    CBitmap* bitmap = nullptr;
    ASSERT_EQ(device.CreateBitmap(&bitmap, bits.get(), 16, 16, 0), 0u);
    ITexture* made = nullptr;
    ASSERT_EQ(device.CreateTexture(&made, bitmap, 0), 0u);
    std::unique_ptr<ITexture> texture(made);
    delete bitmap;
    bits.reset();
    // Memory freed meanwhile is taken again and overwritten.
    std::vector<std::vector<uint32_t>> churn;
    for (int i = 0; i < 8; i++)
        churn.emplace_back(16 * 16, 0xff00ff00u);

    KGraphic* picture = static_cast<CTexture_K*>(made)->Picture();
    picture->pollArray();
    picture->blitAlphaRect(0, 0, 16, 16, 20, 20, false, false);
    EXPECT_EQ(gl.boxNot({0, 0, 0, 0}), (GLBox{20, 20, 35, 35}));
    EXPECT_TRUE(near(gl.pixel(27, 27), 0, 0, 255));
}
