// The fuzz seeds for the archive readers are made by the test writers. This test keeps the
// committed files in step with them (and so with the QRX format constants); run it with
// VELMARRA_UPDATE_SEEDS=1 to write the files anew.

#include "ArchiveWriter.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

TEST(ArchiveSeeds, CommittedSeedsAreWhatTheWritersMake) {
    const std::vector<QrxMember> members = {
        {"a.txt", "alpha\n"},
        {"Sprites/Hero.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"b.ini", "[A]\r\nx=1\r\n"},
    };
    struct Seed {
        std::string file;
        std::string contents;
    } seeds[] = {
        {"tar/members.tar", makeTar({
                                {"a.txt", "alpha\n", '0'},
                                {"docs", "", '5'},
                                {"link.txt", "", '2'},
                                {"Data/Readme.txt", "read me", '0'},
                                {"old.txt", "nul type", '\0'},
                            })},
        {"tar/unterminated.tar", makeTar({{"a.txt", "x", '0'}}, false)},
        {"qrx/v1.qrx", makeQrx(1, members)},
        {"qrx/v2.qrx", makeQrx(2, members)},
        {"qrx/v3.qrx", makeQrx(3, members)},
    };
    const bool update = getenv("VELMARRA_UPDATE_SEEDS") != nullptr;
    for (const Seed& s : seeds) {
        const std::string path = std::string(VELMARRA_TEST_SOURCE_DIR) + "/fuzz/corpus/" + s.file;
        if (update)
            std::ofstream(path, std::ios::binary) << s.contents;
        EXPECT_EQ(TempDir::read(path), s.contents) << path;
    }
}
