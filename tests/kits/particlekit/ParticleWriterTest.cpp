/*
 * Tests the particle writer. A faulty description must throw runtime_error naming the line and the
 * fault, and file: pictures must be read relative to the folder the writer is given. Each shipped
 * example description must write, byte for byte, to its fuzz seed, and must load with one texture
 * made for each shape.
 */
#include "ParticleWriter.h"

#include "CKitFile.h"
#include "RecordingDevice.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ParticleKit;

TEST(ParticleWriter, NamesTheLineOfAFault) {
    // Each case pairs a description with part of the expected message; only a substring is
    // checked, so wording around it may change.
    const std::pair<const char*, const char*> cases[] = {
        {"emitter\nsparkle\n", "line 2: unknown statement sparkle"},
        {"shape id=x\n", "line 1: not a number: x"},
        {"emitter {\n curve nothing 0:1\n}\n", "line 2: no curve or value nothing here"},
        {"emitter {\n curve 19 0:1\n}\n", "line 2: no curve or value 19 here"},
        {"emitter {\n layer {\n value 15 1\n }\n}\n", "line 3: no curve or value 15 here"},
        {"emitter {\n", "a { block is not closed"},
        {"}\n", "line 1: } without {"},
        {"bitmap id=1 colour=2\n", "line 1: bitmap does not take colour=2"},
        {"emitter name=\"open\n", "line 1: a string is not closed"},
        {"bitmap picture=hex:123\n", "line 1: hex needs two digits a byte"},
        {"bitmap picture=file:none.png\n", "line 1: cannot read none.png"},
        {"material {\n texture\n texture\n texture\n}\n",
         "line 4: a material has texture slots 1 and 2"},
        {"emitter {\n layer {\n color 0:1,1,1\n }\n}\n", "line 3: a colour key is TIME:R,G,B,A"},
    };
    TempDir dir;
    // A description that writes without throwing is a failure; an exception of another type
    // escapes the loop and fails the test as well.
    for (auto [description, message] : cases) {
        try {
            WriteParticleFile(description, dir.path());
            ADD_FAILURE() << description << " was written";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
}

TEST(ParticleWriter, ReadsPicturesFromTheDescriptionsFolder) {
    TempDir dir;
    // The picture sits in "sub", and "sub" is the folder passed to the writer, so "file:spark.bin"
    // resolves there and not in the temporary root.
    dir.write("sub/spark.bin", "\x01\x02\x03");
    std::vector<uint8_t> file =
        WriteParticleFile("bitmap id=1 picture=file:spark.bin\n", dir.file("sub"));
    // After the identifier, the version and the bitmap count: id, empty name, size, bytes.
    std::vector<uint8_t> bitmap(file.begin() + 12, file.begin() + 12 + 12);
    // The 12 bytes are a four-byte little-endian id 1, a single 0 for the empty name, a four-byte
    // little-endian size 3 and the three picture bytes.
    EXPECT_EQ(bitmap, (std::vector<uint8_t>{1, 0, 0, 0, 0, 3, 0, 0, 0, 1, 2, 3}));
}

// The example descriptions are the fuzz seeds: each seed is its example as written, and
// every example loads, with a texture for every shape.
TEST(ParticleWriter, ExamplesLoadAndAreTheFuzzSeeds) {
    // The macro and the suffix are adjacent string literals, joined at compile time.
    const std::string examples = VELMARRA_TEST_SOURCE_DIR "/../tools/particles/examples";
    const std::string seeds = VELMARRA_TEST_SOURCE_DIR "/fuzz/corpus/particle";
    for (const char* name : {"empty", "spark", "smoke", "pictures"}) {
        SCOPED_TRACE(name);
        std::string text = TempDir::read(examples + "/" + name + ".txt");
        std::string seed = TempDir::read(seeds + "/" + name + ".pfx");
        ASSERT_FALSE(text.empty());
        // Passing the examples folder lets file: pictures inside an example resolve beside it.
        std::vector<uint8_t> file = WriteParticleFile(text, examples);
        EXPECT_EQ(std::string(file.begin(), file.end()), seed);

        CKitParticleLibrary library;
        CRecordingDevice device;
        library.Init(&device);
        CKitFile kitFile(library, CKitFileData::Read(file.data(), file.size()));
        // CreateTextures must make exactly one texture per shape in the recording device.
        kitFile.CreateTextures();
        EXPECT_EQ(device.textures.size(), kitFile.Data().shapes.size());
        // Every CreateBitmap call is counted, so each texture and each scene bitmap must have
        // taken exactly one bitmap and no more.
        EXPECT_EQ(device.bitmapsMade,
                  int(device.textures.size() + kitFile.Data().scene.bitmaps.size()));
    }
}
