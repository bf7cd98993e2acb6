/*
 * Checks the binary particle file reader. Write turns a text description into file bytes and can
 * also report where each record starts. Load parses bytes into CKitFileData and throws
 * CKitException on anything it refuses. The tests pin the exact size of minimal files, the single
 * accepted version and identifier, and the length prefixes of strings. They also cover which shape
 * frame is kept, textures made from pictures, references by id, limits on nesting and counts, and
 * truncation at every record start. A round trip through DumpParticleFile rounds them off.
 */
#include "CKitException.h"
#include "CKitFile.h"
#include "CKitFileData.h"
#include "JpegWriter.h"
#include "ParticleDump.h"
#include "ParticleFiles.h"
#include "PngWriter.h"
#include "RecordingDevice.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace ParticleKit;

namespace {

// A file with nothing in it: identifier, version, three empty scene lists, no meshes, shapes
// or emitters, and the 13 values of the tail.
constexpr size_t kEmptyFileSize = 4 + 4 + 3 * 4 + 4 + 4 + 4 + 13 * 4;
// An emitter with nothing in it: 19 empty curves (key count and interpolation), 14 values, no
// layers and the empty name.
constexpr size_t kEmptyEmitterSize = 19 * 8 + 14 * 4 + 4 + 1;
// Where an emitter's name stands when it has no layers.
constexpr size_t kNameInEmitter = 15 * 8 + 2 * 4 + 8 + 4;

// Any refusal must come as CKitException, not some other failure.
void ExpectRefused(const Bytes& file) {
    EXPECT_THROW(Load(file), CKitException);
}

} // namespace

TEST(KitLoader, TheSmallestFilesHaveExactlyTheirFields) {
    Bytes empty = Write("");
    ASSERT_EQ(empty.size(), kEmptyFileSize);
    // The first eight bytes are the identifier PTFX and then the version 0x24000, stored low byte
    // first.
    EXPECT_EQ(Bytes(empty.begin(), empty.begin() + 8),
              (Bytes{'P', 'T', 'F', 'X', 0, 0x40, 0x02, 0}));
    CKitFileData data = Load(empty);
    EXPECT_TRUE(data.emitters.empty());

    Bytes one = Write("emitter\n");
    // An emitter with no content adds exactly 213 bytes.
    EXPECT_EQ(one.size(), kEmptyFileSize + kEmptyEmitterSize);
    EXPECT_EQ(Load(one).emitters.size(), 1u);
}

TEST(KitLoader, OnlyVersion0x24000IsRead) {
    const std::pair<const char*, bool> versions[] = {
        {"0x24000", true}, {"0x23FFF", false}, {"0x24001", false}, {"0", false}, {"-1", false}};
    for (auto [version, loads] : versions) {
        Bytes file = Write(std::string("version ") + version + "\nemitter name=\"a\"\n");
        if (loads)
            EXPECT_EQ(Load(file).emitters.at(0).name, "a");
        else
            ExpectRefused(file);
    }
    Bytes wrongId = Write("");
    // Byte 3 is the last letter of the identifier.
    wrongId[3] = 'Y';
    ExpectRefused(wrongId);
}

// A single trailing byte, or one byte missing, is enough for a refusal.
TEST(KitLoader, OneByteMoreOrLessIsRefused) {
    Bytes file = Write(RichDescription());
    EXPECT_NO_THROW(Load(file));
    Bytes longer = file;
    longer.push_back(0);
    ExpectRefused(longer);
    ExpectRefused(Bytes(file.begin(), file.end() - 1));
}

// Lengths up to 254 take one byte. 255 announces a 16-bit length, stored low byte first (300 is 2C
// 01). 65535 in those two bytes announces a 32-bit length (70000 is 70 11 01 00).
TEST(KitLoader, StringsTakeOneThreeOrSevenLengthBytes) {
    struct {
        size_t length;
        Bytes prefix;
    } cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {255, 255, 0}},
        {300, {255, 0x2C, 0x01}},
        {65533, {255, 0xFD, 0xFF}},
        {65534, {255, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0}},
        {70000, {255, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0}},
    };
    for (const auto& c : cases) {
        std::string name(c.length, 'n');
        Bytes file = Write("emitter name=\"" + name + "\"\n");
        // The one emitter starts where the 52-byte tail would, 32 bytes into the file, and its
        // name lies kNameInEmitter bytes further on.
        size_t at = kEmptyFileSize - 13 * 4 + kNameInEmitter;
        EXPECT_EQ(Bytes(file.begin() + long(at), file.begin() + long(at + c.prefix.size())),
                  c.prefix)
            << c.length;
        EXPECT_EQ(Load(file).emitters.at(0).name, name);
    }
    // A u16 length of 65534 also announces a u32 length.
    Bytes file = Write("emitter name=\"" + std::string(70000, 'n') + "\"\n");
    // Byte 1 of the prefix is the low byte of the 16-bit length, so 0xFE turns 0xFFFF into 0xFFFE.
    file[kEmptyFileSize - 13 * 4 + kNameInEmitter + 1] = 0xFE;
    EXPECT_EQ(Load(file).emitters.at(0).name.size(), 70000u);
}

TEST(KitLoader, AShapeKeepsOnlyItsFirstFrame) {
    const Bytes first = MakeTga32(1, 1, {10, 20, 30, 40});
    const Bytes other = MakeTga32(2, 1, {1, 1, 1, 1, 2, 2, 2, 2});
    Bytes file = Write("shape id=5 {\n frame picture=" + HexPicture(first) +
                       " values=7,8\n frame picture=" + HexPicture(other) +
                       " values=1,1\n frame picture=hex:00\n}\n");
    CKitFileData data = Load(file);
    ASSERT_EQ(data.shapes.size(), 1u);
    const CKitParticleShape& shape = data.shapes[0];
    EXPECT_EQ(shape.frameCount, 3u);
    EXPECT_EQ(shape.picture, first);
    EXPECT_EQ(shape.frameValues[0], 7u);
    EXPECT_EQ(shape.frameValues[1], 8u);

    CKitParticleLibrary library;
    CRecordingDevice device;
    library.Init(&device);
    CKitFile kitFile(library, std::move(data));
    kitFile.CreateTextures();
    ASSERT_EQ(device.textures.size(), 1u);
    // The texture holds the first frame's pixels, not the second frame's 2 × 1 picture.
    EXPECT_EQ(device.textures[0]->pixels, (Bytes{10, 20, 30, 40}));
    kitFile.CreateTextures(); // a shape with a texture is left alone
    EXPECT_EQ(device.textures.size(), 1u);
}

TEST(KitLoader, PicturesTheKitCannotReadGiveNoTextureAndTheFileStillLoads) {
    const Bytes good = MakeTga32(1, 1, {1, 2, 3, 4});
    Bytes exif = ToBytes(encodeJpeg(ToImage(1, 1, {1, 2, 3, 255})));
    // A JPEG's fourth byte names its first segment. Changing it from E0 to E1 marks the file as
    // Exif.
    ASSERT_EQ(exif[3], 0xE0);
    exif[3] = 0xE1; // an Exif JPEG
    Bytes cut = ToBytes(encodePng(ToImage(1, 1, {1, 2, 3, 4})));
    // Half a PNG cannot be decoded.
    cut.resize(cut.size() / 2);
    std::string description =
        "bitmap id=1 picture=hex:00112233\nbitmap id=2 picture=" + HexPicture(good) + "\n";
    for (const Bytes* picture : std::initializer_list<const Bytes*>{&exif, &cut, &good})
        description += "shape {\n frame picture=" + HexPicture(*picture) + "\n}\n";
    CKitParticleLibrary library;
    CRecordingDevice device;
    library.Init(&device);
    CKitFile file(library, Load(Write(description)));
    file.CreateTextures();
    ASSERT_EQ(device.textures.size(), 1u); // the TGA shape's only
    EXPECT_EQ(device.textures[0]->pixels, (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(device.bitmapsMade, 2); // and the TGA scene bitmap's
}

TEST(KitLoader, IdsMustNameRecordsReadBefore) {
    const std::string bitmap = "bitmap id=3\n";
    const std::string object = "object id=6 {\n vertex 0 0 0\n}\n";
    const std::string mesh = "mesh id=2 geometry=6\n";
    struct {
        const char* what;
        std::string description;
        bool loads;
    } cases[] = {
        {"texture of a known bitmap", bitmap + "material {\n texture bitmap=3\n}\n", true},
        {"texture of an unknown bitmap", bitmap + "material {\n texture bitmap=4\n}\n", false},
        {"second texture of an unknown bitmap",
         bitmap + "material {\n texture slot=2 bitmap=5\n}\n", false},
        {"no material", "material\nobject id=1 material=0\n", true},
        {"the first material", "material\nobject id=1 material=1\n", true},
        {"a material past the last", "material\nobject id=1 material=2\n", false},
        {"layer mesh known", object + mesh + "emitter {\n layer {\n mesh id=2\n }\n}\n", true},
        {"layer mesh unknown", object + mesh + "emitter {\n layer {\n mesh id=3\n }\n}\n", false},
    };
    for (const auto& c : cases) {
        Bytes file = Write(c.description);
        if (c.loads)
            EXPECT_NO_THROW(Load(file)) << c.what;
        else
            EXPECT_THROW(Load(file), CKitException) << c.what;
    }
}

TEST(KitLoader, AMeshHasAtMost128MappingChannels) {
    // 128 channels load; one more is refused.
    for (int channels : {128, 129}) {
        std::string description = "object id=1 {\n";
        for (int i = 0; i < channels; i++)
            description += " channel\n";
        Bytes file = Write(description + "}\n");
        if (channels == 128)
            EXPECT_EQ(Load(file).scene.objects.at(0).mesh.channels.size(), 128u);
        else
            ExpectRefused(file);
    }
}

TEST(KitLoader, ObjectAndMeshListsEndEarlyWhereTheFileSaysSo) {
    // An object of type 2 ends the object list; the mesh entry naming it ends the mesh list
    // before its three values.
    Bytes file = Write("object id=1\nobject type=2\nmesh id=1 geometry=1 values=5,5,5\n"
                       "mesh id=2 geometry=2\nshape id=4\n");
    CKitFileData data = Load(file);
    EXPECT_EQ(data.scene.objects.size(), 1u);
    ASSERT_EQ(data.meshes.size(), 1u);
    EXPECT_EQ(data.meshes[0].values[2], 5u);
    ASSERT_EQ(data.shapes.size(), 1u);
    // The shape record after both lists ended early is still read.
    EXPECT_EQ(data.shapes[0].id, 4u);
}

TEST(KitLoader, LayersFindTheirShapeByIdOrHaveNone) {
    CKitFileData data = Load(Write(RichDescription()));
    const CKitParticleEmitter& burst = data.emitters.at(0);
    EXPECT_EQ(burst.layers.at(0).shape, 0);
    EXPECT_TRUE(burst.layers.at(1).hasShape);
    EXPECT_EQ(burst.layers.at(1).shape, -1);
    // The sub-emitter's layer names no shape, so hasShape is false.
    EXPECT_FALSE(burst.layers.at(0).subEmitters.at(0).layers.at(0).hasShape);
}

TEST(KitLoader, SubEmittersNestAtMost16Deep) {
    // Depth counts the layer and emitter pairs below the top emitter: 16 loads, 17 is refused.
    for (int depth : {16, 17}) {
        std::string description = "emitter {\n";
        for (int i = 0; i < depth; i++)
            description += "layer {\nemitter {\n";
        for (int i = 0; i < depth; i++)
            description += "}\n}\n";
        Bytes file = Write(description + "}\n");
        if (depth == 16)
            EXPECT_NO_THROW(Load(file));
        else
            ExpectRefused(file);
    }
}

TEST(KitLoader, CountsBeyondTheBytesLeftAreRefusedBeforeAllocating) {
    Bytes file = Write("shape id=1\n");
    // The shape count sits after the identifier, the version, the three scene list counts and the
    // mesh count, which is byte 24. Every patched count asks for more shapes than the bytes that
    // follow could hold.
    size_t shapeCount = 4 + 4 + 3 * 4 + 4;
    for (uint32_t count : {2u, 1000u, 0xFFFFFFFFu}) {
        Bytes patched = file;
        std::copy_n(reinterpret_cast<const uint8_t*>(&count), 4,
                    patched.begin() + long(shapeCount));
        ExpectRefused(patched);
    }
    Bytes curve = Write("emitter {\n curve offset_x 0:1\n}\n");
    // The first curve's key count starts where the emitter does. Setting its low and high bytes to
    // 0xFF asks for billions of keys.
    curve[kEmptyFileSize - 13 * 4] = 0xFF; // the first curve's key count, low byte
    curve[kEmptyFileSize - 13 * 4 + 3] = 0xFF;
    ExpectRefused(curve);
}

TEST(KitLoader, LoadsByPathWithBackslashesAndRefusesMissingFiles) {
    TempDir dir;
    Bytes bytes = Write("emitter name=\"fx\"\n");
    std::string path = dir.write("effects/spark.pfx", std::string(bytes.begin(), bytes.end()));
    std::string windows = path;
    // The loader must take a path written with backslashes.
    std::replace(windows.begin(), windows.end(), '/', '\\');
    EXPECT_EQ(CKitFileData::ReadFile(windows.c_str()).emitters.at(0).name, "fx");
    EXPECT_THROW(CKitFileData::ReadFile(dir.file("effects/none.pfx").c_str()), CKitException);
    // A directory is refused just like a missing file.
    EXPECT_THROW(CKitFileData::ReadFile(dir.file("effects").c_str()), CKitException);
}

TEST(KitLoader, WriterAndDumpAgreeWithTheLoaderFieldByField) {
    Bytes file = Write(RichDescription());
    std::string dump = DumpParticleFile(Load(file));
    // Names of skipped records are not kept; everything else comes back byte for byte.
    Bytes again = Write(dump);
    std::string named = RichDescription();
    // These names belong to skipped records, which the dump cannot bring back, so they are removed
    // before comparing.
    for (const char* name :
         {" name=\"sky\"", " name=\"box\"", " name=\"spark\"", " name=\"sparks\""})
        named.erase(named.find(name), std::string(name).size());
    EXPECT_EQ(again, Write(named));
    EXPECT_EQ(DumpParticleFile(Load(again)), dump);
}

// The parameter is how many leading bytes of the rich file are kept.
class KitLoaderTruncation : public testing::TestWithParam<size_t> {};

TEST_P(KitLoaderTruncation, AFileCutAtARecordBoundaryIsRefused) {
    Bytes file = Write(RichDescription());
    ExpectRefused(Bytes(file.begin(), file.begin() + long(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, KitLoaderTruncation, testing::ValuesIn([] {
                             std::vector<size_t> starts;
                             // Write reports the byte where each record starts; cutting there
                             // drops that record and everything after it.
                             Write(RichDescription(), &starts);
                             return starts;
                         }()));
