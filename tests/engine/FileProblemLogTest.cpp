// Files that are missing, refused, damaged or over their kind's cap: one line in the log each,
// naming the file and why, however often the game asks for them.
#include "K3D.h"
#include "KGraphicHeadless.h"
#include "KIniReader.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "KPlatformFake.h"
#include "KReadCaps.h"
#include "KSound.h"
#include "KSoundDecoder.h"
#include "KTrueText.h"
#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {
// Pictures and sounds that cannot be loaded: a folder, an empty file, damaged ones and a sound
// at two billion samples a second.
void WriteBadPicturesAndSounds(const TempDir& dir) {
    std::filesystem::create_directory(dir.file("folder.png"));
    dir.write("empty.png", "");
    dir.write("broken.png", "\x89PNG not really");
    dir.write("broken.wav", "RIFF....WAVEdata");
    dir.write("fast.wav", waveFile(1, 2000000000, 16, std::string(200, '\0')));
    dir.write("broken.ogg", "OggS and nothing");
}

// The engine's loaders of each kind of file, each asked for a file by its path; true when it
// loaded.
bool LoadPictureFile(const std::string& path) {
    KGraphicHeadless graphic;
    return graphic.loadPicture(path.c_str(), true, true, false, 0, nullptr);
}
bool LoadSampleFile(const std::string& path) {
    KSound sound;
    return sound.loadSample(path.c_str(), 100, false, 1);
}
bool LoadStreamFile(const std::string& path) {
    KSound sound;
    return sound.loadStream(path.c_str());
}
bool LoadModuleFile(const std::string& path) {
    KSound sound;
    return sound.loadModule(path.c_str());
}
bool LoadFontFile(const std::string& path) {
    KTrueText text(path.c_str());
    return text.getStringWidth("x", 0) > 0;
}
bool LoadIniFile(const std::string& path) {
    KIniReader reader;
    return reader.setIni(path.c_str());
}
// A file that may well not exist: only one that stands there and fails is reported.
bool LoadOptionalIniFile(const std::string& path) {
    KIniReader reader;
    return reader.setIni(path.c_str(), KFileNeed::Optional);
}

// Three gigabytes on paper and nothing on the disk: a file beyond every cap.
constexpr uint64_t kGiantFileBytes = uint64_t(3) << 30;

std::string SparseFileOf(const TempDir& dir, const std::string& name, uint64_t bytes) {
    const std::string path = dir.write(name, "");
    std::filesystem::resize_file(path, bytes);
    return path;
}
} // namespace

TEST(FileProblemLog, EachBadFileIsLoggedOnceWithItsReason) {
    ScopedFakePlatform platform;
    ZADA::setHeadlessGraphics(true);
    TempDir dir;
    WriteBadPicturesAndSounds(dir);
    dir.write("empty.ini", "");
    dir.write("broken.ttf", "not a font at all");
    dir.write("module.xm", "Extended Module: but nothing more");
    std::filesystem::create_symlink("/dev/zero", dir.file("zero.png"));
    NamedPipe pipeIni(dir.file("pipe.ini"));
    NamedPipe pipeFont(dir.file("pipe.ttf"));
    NamedPipe pipeModule(dir.file("pipe.xm"));

    const auto picture = LoadPictureFile, sample = LoadSampleFile, stream = LoadStreamFile,
               ini = LoadIniFile, optionalIni = LoadOptionalIniFile, module = LoadModuleFile,
               font = LoadFontFile;
    struct Case {
        const char* name;
        std::function<bool(const std::string&)> load;
        const char* reason; // null: nothing logged
    } cases[] = {
        {"missing.png", picture, "missing"},
        {"folder.png", picture, "a folder, not a file"},
        {"empty.png", picture, "empty"},
        {"broken.png", picture, "damaged"},
        {"missing.wav", sample, "missing"},
        {"broken.wav", sample, "damaged or unplayable"},
        {"fast.wav", sample, "damaged or unplayable"},
        {"broken.ogg", stream, "damaged or unplayable"},
        {"missing.ini", ini, "missing"},
        {"empty.ini", ini, "empty"},
        {"missing.ttf", font, "missing"},
        {"broken.ttf", font, "damaged"},
        // Never opened in a way that waits, never read without end.
        {"zero.png", picture, "not a regular file"},
        {"pipe.ini", ini, "not a regular file"},
        {"pipe.ttf", font, "not a regular file"},
        {"pipe.xm", module, "not a regular file"},
        {"module.xm", module, "damaged"},
        {"absent.ini", optionalIni, nullptr},
        {"empty.ini", optionalIni, "empty"},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const std::string path = dir.file(c.name);
        for (int frame = 0; frame < 3; frame++)
            EXPECT_FALSE(c.load(path)) << c.name;
        const std::vector<std::string> lines = log.messagesWith(path);
        ASSERT_EQ(lines.size(), c.reason ? 1u : 0u) << c.name;
        if (!c.reason)
            continue;
        EXPECT_EQ(lines[0].rfind("File \"" + path + "\": " + c.reason, 0), 0u) << lines[0];
    }
    for (const NamedPipe* pipe : {&pipeIni, &pipeFont, &pipeModule})
        EXPECT_FALSE(pipe->unblockedAReader());
    ZADA::setHeadlessGraphics(false);
}

TEST(FileProblemLog, ANewLogReportsAFileAgainAndNoLogReportsNothing) {
    TempDir dir;
    const std::string path = dir.file("missing.ini");
    KIniReader reader;
    reader.setIni(path.c_str()); // no log open: nothing to write, nothing remembered
    for (int run = 0; run < 2; run++) {
        LogCapture log;
        reader.setIni(path.c_str());
        reader.setIni(path.c_str());
        EXPECT_EQ(log.messagesWith(path).size(), 1u) << run;
    }
}

TEST(FileProblemLog, FilesReadAheadOnWorkersAreRefusedAsWhenReadByTheLoad) {
    ScopedFakePlatform platform;
    ZADA::setHeadlessGraphics(true);
    TempDir dir;
    WriteBadPicturesAndSounds(dir);
    // A TGA header of 9000 x 9000 pixels: refused before anything is allocated.
    std::string huge(18, '\0');
    huge[2] = 2;
    huge[12] = huge[14] = char(9000 & 0xFF);
    huge[13] = huge[15] = char(9000 >> 8);
    huge[16] = 32;
    dir.write("huge.tga", huge + std::string(64, 'x'));

    enum Kind { PICTURE, SAMPLE, STREAM };
    const struct Case {
        const char* name;
        Kind kind;
    } cases[] = {
        {"missing.png", PICTURE}, {"folder.png", PICTURE}, {"empty.png", PICTURE},
        {"broken.png", PICTURE},  {"huge.tga", PICTURE},   {"missing.wav", SAMPLE},
        {"broken.wav", SAMPLE},   {"fast.wav", SAMPLE},    {"broken.ogg", SAMPLE},
        {"missing.ogg", STREAM},  {"broken.ogg", STREAM},
    };
    auto load = [](const Case& c, const std::string& path) {
        KGraphicHeadless graphic;
        KSound sound;
        switch (c.kind) {
        case PICTURE:
            return graphic.loadPicture(path.c_str(), true, true, false, 0, nullptr);
        case SAMPLE:
            return sound.loadSample(path.c_str(), 100, false, 1);
        case STREAM:
            return sound.loadStream(path.c_str());
        }
        return true;
    };
    // The lines a load writes, read by itself and then read ahead by a pool (each pass with a
    // log of its own, so that both report).
    std::vector<std::string> lines[2];
    for (int ahead = 0; ahead < 2; ahead++) {
        LogCapture log;
        KLoadPool pool(2, 1 << 20);
        for (const Case& c : cases) {
            const std::string path = dir.file(c.name);
            if (ahead && c.kind == PICTURE)
                KPictureDecoder::prefetch(path, 0);
            else if (ahead)
                (c.kind == SAMPLE ? KSoundDecoder::prefetchSample
                                  : KSoundDecoder::prefetchStream)(path, 0);
        }
        for (const Case& c : cases) {
            const std::string path = dir.file(c.name);
            EXPECT_FALSE(load(c, path)) << c.name;
            EXPECT_FALSE(load(c, path)) << c.name;
            const std::vector<std::string> logged = log.messagesWith(path);
            EXPECT_EQ(logged.size(), 1u) << c.name;
        }
        if (ahead) {
            EXPECT_EQ(pool.counts().taken, std::size(cases));
        }
        lines[ahead] = log.messages();
    }
    EXPECT_EQ(lines[1], lines[0]);
    ZADA::setHeadlessGraphics(false);
}

TEST(FileProblemLog, EachKindOfFileOverItsCapIsRefusedUnreadWithOneLine) {
    ScopedFakePlatform platform;
    ZADA::setHeadlessGraphics(true);
    TempDir dir;
    // Read ahead by a load pool's worker, as the loading screen reads them.
    auto pictureAhead = [](const std::string& path) {
        KLoadPool pool(2, 1 << 20);
        KPictureDecoder::prefetch(path, 0);
        return LoadPictureFile(path);
    };
    auto sampleAhead = [](const std::string& path) {
        KLoadPool pool(2, 1 << 20);
        KSoundDecoder::prefetchSample(path, 0);
        return LoadSampleFile(path);
    };
    const struct {
        const char* name;
        std::function<bool(const std::string&)> load;
        uint64_t cap;
    } kinds[] = {
        {"picture.png", LoadPictureFile, KReadCaps::kPictureBytes},
        {"picture.jpg", pictureAhead, KReadCaps::kPictureBytes},
        {"effect.wav", LoadSampleFile, KReadCaps::kSoundFileBytes},
        {"effect.ogg", sampleAhead, KReadCaps::kSoundFileBytes},
        {"music.ogg", LoadStreamFile, KReadCaps::kMusicBytes},
        {"music.xm", LoadModuleFile, KReadCaps::kMusicBytes},
        {"text.ttf", LoadFontFile, KReadCaps::kFontBytes},
        {"options.dat", LoadOptionalIniFile, KReadCaps::kIniBytes},
    };
    LogCapture log;
    for (const auto& kind : kinds) {
        for (const uint64_t bytes : {kind.cap + 1, kGiantFileBytes}) {
            const std::string path =
                SparseFileOf(dir, std::to_string(bytes) + "-" + kind.name, bytes);
            SCOPED_TRACE(path);
            const uint64_t before = BytesReadSoFar();
            EXPECT_FALSE(kind.load(path));
            EXPECT_FALSE(kind.load(path));
            EXPECT_EQ(BytesReadSoFar() - before, 0u) << "refused by its size, unread";
            const std::vector<std::string> lines = log.messagesWith(path);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0], "File \"" + path + "\": larger than " + std::to_string(kind.cap) +
                                    " bytes: refused");
        }
    }
    ZADA::setHeadlessGraphics(false);
}

// The meshes' loads say what went wrong in an alert, as for a missing file.
TEST(FileProblemLog, AMeshOverItsCapIsRefusedUnread) {
    ScopedFakePlatform platform;
    TempDir dir;
    const std::string path = SparseFileOf(dir, "giant.ase", kGiantFileBytes);
    const uint64_t before = BytesReadSoFar();
    K3D mesh;
    EXPECT_FALSE(mesh.load(path.c_str(), 1, false));
    EXPECT_FALSE(mesh.loadK3D(path.c_str(), false));
    EXPECT_EQ(BytesReadSoFar() - before, 0u);
}
