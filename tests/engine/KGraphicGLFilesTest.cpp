/*
 * Exercises how KGraphicGL reads picture files against a fake platform that records alerts, a
 * temporary folder and a captured log. It covers LoadTGA's tag stripping and its handling of
 * empty, missing, non-regular and oversized files, and LoadQuicktimeBitmap decoding into a decode
 * surface without making a texture. It also covers failed loads, that every load releases its
 * decode surface, and that a picture stands on the live list once. Log lines are matched by the
 * file's path, and BytesReadSoFar shows that a refused file is never read.
 */
#include "KGraphicGL.h"

#include "KPlatformFake.h"
#include "KReadCaps.h"
#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "PictureFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Each test gets its own fake platform and folder, so alerts and files never carry over from
// another test.
class KGraphicGLFilesTest : public testing::Test {
protected:
    // The alert shown last, "first | second"; empty when none was.
    std::string lastAlert() {
        // Cases that expect no alert compare against this empty string.
        if (platform->alerts.empty())
            return "";
        // Joined with " | ", so an empty second text still leaves the separator, as the null-path
        // case at the end of the failure test expects.
        return platform->alerts.back().first + " | " + platform->alerts.back().second;
    }

    // Reached through ->, its alerts hold one (first, second) pair per alert, in the order shown.
    ScopedFakePlatform platform;
    TempDir dir;
};

} // namespace

TEST_F(KGraphicGLFilesTest, LoadTGAReadsTheWholeFileWithoutItsTag) {
    struct Case {
        const char* name;
        std::string contents; // nothing is written for a null name's case below
        bool loads;
        std::string bytes;
        std::string alert; // the start of the message box's first text
    };
    // Only a leading "KTGA" is cut: "KTGA\0\x02pix" keeps the 5 bytes after it, NUL included,
    // while "KTG" is too short and "xKTGA" has the tag too late, so both are kept whole.
    const Case cases[] = {
        {"tagged.tga", std::string("KTGA") + '\0' + "\x02pix", true, std::string("\0\x02pix", 5),
         ""},
        {"plain.tga", "abcdef", true, "abcdef", ""},
        {"short.tga", "KTG", true, "KTG", ""},
        {"tag-only.tga", "KTGA", true, "", ""},
        {"tag-later.tga", "xKTGA", true, "xKTGA", ""},
        {"empty.tga", "", false, "", "LoadTGA: the file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that lastAlert reports this case's alert alone.
        platform->alerts.clear();
        const std::string path = dir.write(c.name, c.contents);
        // Starts as "old" so each case shows the vector is replaced, not appended to.
        std::vector<unsigned char> bytes{'o', 'l', 'd'};
        EXPECT_EQ(KGraphicGL::LoadTGA(path.c_str(), bytes), c.loads);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        // A failure's alert carries its message first and the file's path second.
        EXPECT_EQ(lastAlert(), c.alert.empty() ? "" : c.alert + " | " + path);
    }
    // Nothing to read: no message, nothing kept.
    std::filesystem::create_directory(dir.file("folder.tga"));
    platform->alerts.clear();
    // A missing file and a folder both fail, empty the vector and, unlike an empty file, raise no
    // alert.
    for (const std::string& path : {dir.file("missing.tga"), dir.file("folder.tga")}) {
        std::vector<unsigned char> bytes{'o'};
        EXPECT_FALSE(KGraphicGL::LoadTGA(path.c_str(), bytes)) << path;
        EXPECT_TRUE(bytes.empty()) << path;
    }
    std::vector<unsigned char> bytes;
    // A null path fails the same quiet way.
    EXPECT_FALSE(KGraphicGL::LoadTGA(nullptr, bytes));
    EXPECT_TRUE(platform->alerts.empty());
    // Letter case of the name does not matter, as for every data file.
    dir.write("Upper.TGA", "KTGAxy");
    // Written as "Upper.TGA" and asked for as "upper.tga".
    ASSERT_TRUE(KGraphicGL::LoadTGA(dir.file("upper.tga").c_str(), bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "xy");
}

// Opening a pipe for reading would wait for a writer, /dev/zero never ends, and the sparse files
// would be read in full; each must be refused before any byte is read.
TEST_F(KGraphicGLFilesTest, LoadTGARefusesPipesDevicesAndHugeFilesUnreadWithOneLogLine) {
    NamedPipe pipe(dir.file("pipe.tga"));
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.tga"));
    // Sparse: a terabyte on paper, nothing on the disk.
    std::filesystem::resize_file(dir.write("huge.tga", ""), uint64_t(1) << 40);
    // Just beyond the cap of picture files.
    std::filesystem::resize_file(dir.write("big.tga", ""), KReadCaps::kPictureBytes + 1);
    struct Case {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe.tga", "not a regular file"},
        {"zero.tga", "not a regular file"},
        {"huge.tga", "larger than"},
        {"big.tga", "larger than"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file(c.name);
        const uint64_t before = BytesReadSoFar();
        // Loaded twice: the single log line checked below shows that a path's refusal is logged
        // only once.
        for (int load = 0; load < 2; load++) {
            std::vector<unsigned char> bytes{'o'};
            EXPECT_FALSE(KGraphicGL::LoadTGA(path.c_str(), bytes));
            EXPECT_TRUE(bytes.empty());
        }
        // The byte counter does not move, so the size or kind was checked before any read.
        EXPECT_EQ(BytesReadSoFar() - before, 0u) << "refused unread";
        const std::vector<std::string> lines = log.messagesWith(path);
        ASSERT_EQ(lines.size(), 1u);
        // rfind at position 0 returns 0 only when the line begins with the file's prefix and the
        // reason.
        EXPECT_EQ(lines[0].rfind("File \"" + path + "\": " + c.reason, 0), 0u) << lines[0];
    }
    // The refusal never opened the pipe, so no reader was waiting on it.
    EXPECT_FALSE(pipe.unblockedAReader()) << "the open waited for a writer";
    EXPECT_TRUE(platform->alerts.empty());
}

// Decoding stops at the surface: PNG, TGA and JPEG are read, and a name with no known format is
// read by its first bytes.
TEST_F(KGraphicGLFilesTest, LoadQuicktimeBitmapDecodesPicturesIntoTheDecodeSurface) {
    const TestPicture pattern = patternPicture(9, 5);
    const TestPicture halves = halvesPicture(16, 8);
    struct Case {
        std::string path;
        const TestPicture& picture;
        bool exact; // JPEG is lossy: its size and colours only
    } cases[] = {
        {dir.write("p.png", encodePNG(pattern)), pattern, true},
        {dir.write("p.tga", encodeTGA(pattern, true, 32, false)), pattern, true},
        {dir.write("p.jpg", encodeJPEG(halves)), halves, false},
        // A name that names no format is read by its first bytes.
        {dir.write("p.picture", encodePNG(pattern)), pattern, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        KGraphicGL picture;
        ASSERT_TRUE(picture.LoadQuicktimeBitmap(c.path.c_str()));
        const KDecodedPicture& surface = picture.decodeSurface();
        ASSERT_EQ(surface.width, c.picture.width);
        ASSERT_EQ(surface.height, c.picture.height);
        if (c.exact) {
            EXPECT_EQ(bytesOf(surface.pixels), c.picture.rgba);
        } else {
            // Row 4, columns 1 and 14, lie away from the middle where JPEG blurs the two halves:
            // red must dominate on the left and green on the right.
            const unsigned char* left = surface.pixels.data() + (4 * 16 + 1) * 4;
            const unsigned char* right = surface.pixels.data() + (4 * 16 + 14) * 4;
            EXPECT_GT(left[0], 200);
            EXPECT_LT(left[1], 60);
            EXPECT_GT(right[1], 200);
            EXPECT_LT(right[0], 60);
        }
        EXPECT_EQ(picture.getWidth(), 0) << "no texture is made";
        picture.QTDeleteBitmap();
        EXPECT_FALSE(picture.hasDecodeSurface());
    }
    // On success no alert with the load's failure text was shown.
    for (const auto& alert : platform->alerts)
        EXPECT_NE(alert.first, " hImageDF == 0 ");
}

TEST_F(KGraphicGLFilesTest, LoadQuicktimeBitmapFailsWithItsMessageAndOneLogLineForTheFile) {
    const std::string png = encodePNG(patternPicture(9, 5));
    // Sparse: far beyond any picture's file, nothing on the disk.
    std::filesystem::resize_file(dir.write("huge.png", ""), uint64_t(1) << 40);
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.file("missing.png"), "missing"},
        {dir.write("cut.png", png.substr(0, png.size() / 2)), "damaged"},
        {dir.write("noise.tga", std::string(300, '\x5a')), "damaged"},
        {dir.write("empty.jpg", ""), "empty"},
        {dir.file("huge.png"), "larger than"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        KGraphicGL picture;
        // What an earlier load left is released too.
        ASSERT_TRUE(picture.LoadQuicktimeBitmap(dir.write("before.png", png).c_str()));
        platform->alerts.clear();
        const uint64_t before = BytesReadSoFar();
        EXPECT_FALSE(picture.LoadQuicktimeBitmap(c.path.c_str()));
        // Even the 1 TiB sparse file is left after less than 1 MiB.
        EXPECT_LT(BytesReadSoFar() - before, uint64_t(1) << 20) << "read no further than a cap";
        EXPECT_EQ(lastAlert(), " hImageDF == 0  | " + c.path);
        EXPECT_FALSE(picture.hasDecodeSurface());
        // The file's one line, then the alert's.
        const std::vector<std::string> lines = log.messagesWith(c.path);
        // Two lines per failed file: the reason first, then the alert's echo in the log.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind("File \"" + c.path + "\": " + c.reason, 0), 0u) << lines[0];
        EXPECT_EQ(lines[1], "Alert:  hImageDF == 0 : " + c.path);
    }
    KGraphicGL picture;
    platform->alerts.clear();
    // A null path gives the same alert with an empty second text.
    EXPECT_FALSE(picture.LoadQuicktimeBitmap(nullptr));
    EXPECT_EQ(lastAlert(), " hImageDF == 0  | ");
}

TEST_F(KGraphicGLFilesTest, EveryLoadReleasesItsDecodeSurface) {
    // Decoding alone (step 1) needs no OpenGL. A spliced picture's pixels are copied into its
    // textures' buffers, so only the release empties the surface; a splice that fails after the
    // decoding must release it too.
    const std::string plain = dir.write("plain.png", encodePNG(patternPicture(20, 10)));
    const std::string screen = dir.write("screen.png", encodePNG(patternPicture(800, 600)));
    const std::string odd = dir.write("odd.png", encodePNG(patternPicture(640, 480)));
    struct Case {
        std::string path;
        bool splice;
        bool loads;
    };
    // The 800 x 600 splice loads while the 640 x 480 one fails after decoding, yet neither keeps a
    // decode surface.
    const Case cases[] = {{plain, false, true}, {screen, true, true}, {odd, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        KGraphicGL picture;
        EXPECT_EQ(picture.loadPicture(c.path.c_str(), true, true, c.splice, 1, nullptr), c.loads);
        EXPECT_FALSE(picture.hasDecodeSurface());
        picture.QTDeleteBitmap(); // nothing left to release
        EXPECT_FALSE(picture.hasDecodeSurface());
    }
}

TEST_F(KGraphicGLFilesTest, APictureStandsOnTheLiveListOnce) {
    // Counted relative to before, since the list is shared with any other picture alive in the
    // program.
    const size_t before = KGraphicGL::liveSurfaces();
    auto picture = std::make_unique<KGraphicGL>();
    EXPECT_EQ(KGraphicGL::liveSurfaces(), before + 1);
    // Adding a picture that is already listed leaves the count at one entry.
    picture->addSurfaceToList();
    picture->addSurfaceToList();
    EXPECT_EQ(KGraphicGL::liveSurfaces(), before + 1);
    // Destroying the picture takes its entry off the list.
    picture.reset();
    EXPECT_EQ(KGraphicGL::liveSurfaces(), before);
    // No stale entry is left for freeAll to reach.
    KGraphicGL::freeAll();
}
