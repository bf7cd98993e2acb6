// Files that are missing, refused or damaged: one line in the log each, naming the file and why,
// however often the game asks for them.
#include "KGraphicHeadless.h"
#include "KIniReader.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "KPlatformFake.h"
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

    auto picture = [](const std::string& path) {
        KGraphicHeadless graphic;
        return graphic.loadPicture(path.c_str(), true, true, false, 0, nullptr);
    };
    auto sample = [](const std::string& path) {
        KSound sound;
        return sound.loadSample(path.c_str(), 100, false, 1);
    };
    auto stream = [](const std::string& path) {
        KSound sound;
        return sound.loadStream(path.c_str());
    };
    auto ini = [](const std::string& path) {
        KIniReader reader;
        return reader.setIni(path.c_str());
    };
    // A file that may well not exist: only one that stands there and fails is reported.
    auto optionalIni = [](const std::string& path) {
        KIniReader reader;
        return reader.setIni(path.c_str(), KFileNeed::Optional);
    };
    auto module = [](const std::string& path) {
        KSound sound;
        return sound.loadModule(path.c_str());
    };
    auto font = [](const std::string& path) {
        KTrueText text(path.c_str());
        return text.getStringWidth("x", 0) > 0;
    };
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
