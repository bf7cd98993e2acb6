#include "ZADA.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}
} // namespace

TEST(ZADALog, BeginLineOnceMessagesAndExit) {
    TempDir dir;
    std::string path = dir.file("engine.log");
    ZADA::enableLog(path.c_str(), "Velmarra", "Dec 14 2026, 10:00:00");
    ZADA::enableLog(dir.file("other.log").c_str(), "Other", "2");
    ZADA::log("Resource: Add QRX%d resource archive \"%s\"", 3, "x.qrx");
    ZADA::closeLogFile();
    ZADA::log("after close");
    ZADA::closeLogFile();

    std::vector<std::string> l = lines(TempDir::read(path));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_NE(l[0].find("Begin Velmarra version Dec 14 2026, 10:00:00 (Linux"), std::string::npos);
    EXPECT_EQ(l[0][2], ':');
    EXPECT_EQ(l[0].substr(8, 2), ": ");
    EXPECT_EQ(l[1].substr(10), "Resource: Add QRX3 resource archive \"x.qrx\"");
    EXPECT_EQ(l[2].substr(10), "Exit");
    EXPECT_EQ(TempDir::read(dir.file("other.log")), "");
}

TEST(ZADALog, LongMessageIsCutButKeepsItsNewline) {
    TempDir dir;
    std::string path = dir.file("engine.log");
    ZADA::enableLog(path.c_str(), "V", "1");
    ZADA::log("%s", std::string(2000, 'x').c_str());
    ZADA::closeLogFile();
    std::string text = TempDir::read(path);
    std::vector<std::string> l = lines(text);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].size() + 1, 1022u);
    EXPECT_EQ(text.back(), '\n');
}

TEST(ZADALog, UncreatablePathLogsNothing) {
    ZADA::enableLog("/nonexistent-folder/engine.log", "V", "1");
    EXPECT_FALSE(ZADA::isLogEnabled());
    ZADA::log("nothing");
    ZADA::closeLogFile();
}
