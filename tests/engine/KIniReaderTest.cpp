/*
 * Tests KIniReader, which loads ini text from a buffer or a file and answers lookups by section
 * and key as strings, integers or floats. A table of cases fixes how strictly lines are parsed:
 * any line ending, no trimming or comments, case-sensitive exact names, the first match winning,
 * and a cut at 255 characters that turns the remainder into a line of its own. Other tests cover
 * the caller's output size, number conversion with clamping, file loading and what a failed load
 * leaves behind. The last test checks that every key in a very large section is found.
 */
#include "KIniReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {
// The load result is checked with EXPECT rather than ASSERT, so a failed load is reported while
// the lookup checks still run against the empty reader.
KIniReader loaded(const std::string& text) {
    KIniReader ini;
    EXPECT_TRUE(ini.setIni(text.data(), long(text.size())));
    return ini;
}
} // namespace

TEST(KIniReader, Lookups) {
    // a253 plus "w=" makes a line of "v=" and 253 characters, exactly 255. The reader takes that
    // as the line, and the following "w=" plus 43 'c' is read as a separate line. The same cut
    // lets "[" start a new section, or a header "[A]" appear after 255 'x'.
    const std::string a253(253, 'a'), c43(43, 'c'), k254(254, 'k');
    const std::string a257 = a253 + "tail"; // "[%s]" keeps "[" and its first 253 characters
    // When a case expects no match, the output is expected to be an empty string. A string built
    // with an explicit length keeps the embedded NUL, and the text after that NUL is not read.
    struct Case {
        const char* what;
        std::string text;
        const char* section;
        const char* key;
        bool found;
        std::string value;
    } cases[] = {
        {"CR LF, first section", "[A]\r\nx=1\r\n[B]\r\nx=2\r\n", "A", "x", true, "1"},
        {"CR LF, second section", "[A]\r\nx=1\r\n[B]\r\nx=2\r\n", "B", "x", true, "2"},
        {"LF", "[A]\nx=1\n[B]\nx=2\n", "B", "x", true, "2"},
        {"CR", "[A]\rx=1\r[B]\rx=2", "B", "x", true, "2"},
        {"blank lines", "\r\n\n[A]\n\n\r\nx=1\n\r\n\n[B]\n\nx=2\n", "B", "x", true, "2"},
        {"no final line end", "[A]\nx=last", "A", "x", true, "last"},
        {"key before the header", "x=5\n[A]\ny=1\n", "A", "x", false, ""},
        {"key after the header", "x=5\n[A]\ny=1\n", "A", "y", true, "1"},
        {"only the first section", "[A]\nx=1\n[A]\nz=3\n", "A", "z", false, ""},
        {"a later section ends it", "[A]\n[B]\nx=1\n", "A", "x", false, ""},
        {"spaces around '='", "[A]\nx = 1\n", "A", "x", false, ""},
        {"empty value", "[A]\nx=\n", "A", "x", true, ""},
        {"whole rest of the line", "[A]\nx=12abc\n", "A", "x", true, "12abc"},
        {"nothing trimmed", "[A]\nx= 7 ; note  \r\n", "A", "x", true, " 7 ; note  "},
        {"indented key", "[A]\n x=1\n", "A", "x", false, ""},
        {"key is a prefix", "[A]\nVolume=3\n", "A", "Vol", false, ""},
        {"key matches whole", "[A]\nVolume=3\n", "A", "Volume", true, "3"},
        {"keys are case-sensitive", "[A]\nX=1\n", "A", "x", false, ""},
        {"first key wins", "[A]\nx=1\nx=2\n", "A", "x", true, "1"},
        {"no comments", "[A]\n;x=1\n#x=2\nx=3\n", "A", "x", true, "3"},
        {"a key may start with ';'", "[A]\n;x=1\n", "A", ";x", true, "1"},
        {"header with a remark", "[Sound] ; music\nv=1\n", "Sound", "v", true, "1"},
        {"indented header", " [Sound]\nv=1\n", "Sound", "v", false, ""},
        {"sections are case-sensitive", "[sound]\nv=1\n", "Sound", "v", false, ""},
        {"space before the bracket", "[Sound ]\nv=1\n", "Sound", "v", false, ""},
        {"signature stays", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", false, ""},
        {"NUL ends the text", std::string("[A]\nx=1\0\ny=2\n", 13), "A", "y", false, ""},
        {"long line cut at 255", "[A]\nv=" + a253 + "w=" + c43 + "\n", "A", "v", true, a253},
        {"its rest is a line", "[A]\nv=" + a253 + "w=" + c43 + "\n", "A", "w", true, c43},
        {"a rest starting with '[' ends the section",
         "[A]\nv=" + a253 + "[" + std::string(44, 'b') + "\nw=1\n", "A", "w", false, ""},
        {"a header in a rest", std::string(255, 'x') + "[A]\nk=1\n", "A", "k", true, "1"},
        {"a key holding '='", "[A]\na=b=c\n", "A", "a=b", true, "c"},
        {"its first part is a key too", "[A]\na=b=c\n", "A", "a", true, "b=c"},
        {"a section holding ']'", "[a]b]\nx=1\n", "a]b", "x", true, "1"},
        {"its first part is a section too", "[a]b]\nx=1\n", "a", "x", true, "1"},
        {"an empty key", "[A]\n=1\n", "A", "", true, "1"},
        {"an empty section", "[]\nx=1\n", "", "x", true, "1"},
        {"an overlong section is cut", "[" + a253 + "]\nx=1\n", a257.c_str(), "x", true, "1"},
        {"an overlong key is cut", "[A]\n" + k254 + "=5\n", "A", k254.c_str(), true, "="},
    };
    for (const Case& c : cases) {
        KIniReader ini = loaded(c.text);
        char out[300];
        // The buffer is filled with '#' first, so a missing terminator or stray bytes show up in
        // the compared string.
        memset(out, '#', sizeof out);
        EXPECT_EQ(ini.getString(c.section, c.key, out, sizeof out), c.found) << c.what;
        EXPECT_EQ(std::string(out), c.value) << c.what;
    }
}

// The value "12345" needs 6 bytes with its terminator. A size of 4 gives "123" plus the
// terminator, and a size of 1 has no room for any character, so the lookup reports failure.
TEST(KIniReader, OutputSize) {
    KIniReader ini = loaded("[A]\nx=12345\n");
    struct Case {
        long size;
        bool found;
        std::string value;
    } cases[] = {
        {1, false, ""}, {2, true, "1"}, {4, true, "123"}, {6, true, "12345"}, {50, true, "12345"}};
    for (const Case& c : cases) {
        char out[64];
        memset(out, '#', sizeof out);
        EXPECT_EQ(ini.getString("A", "x", out, c.size), c.found) << c.size;
        EXPECT_EQ(std::string(out), c.value) << c.size;
        // This byte is the first one outside the allowed size, so it must still hold the fill
        // byte.
        EXPECT_EQ(out[c.size], '#') << "nothing written past outSize " << c.size;
    }
    // A size of zero or below fails without writing anything, not even a terminator.
    char untouched[4] = "abc";
    EXPECT_FALSE(ini.getString("A", "x", untouched, 0));
    EXPECT_FALSE(ini.getString("A", "x", untouched, -3));
    EXPECT_STREQ(untouched, "abc");
}

TEST(KIniReader, Numbers) {
    KIniReader ini =
        loaded("[N]\nint=12abc\nneg=  -5\nplus=+7\nempty=\nword=abc\nhuge=99999999999\n"
               "tiny=-99999999999\nf=1.5\ne=2e3\nfrac=-.25x\n");
    // getValue reads a leading integer and clamps overflow to INT_MAX or INT_MIN; "1.5" gives 1
    // and "2e3" gives 2. getFloatValue reads "2e3" as 2000 and "-.25x" as -0.25. A present but
    // empty or non-numeric value gives 0, and only a missing key gives the default.
    struct Case {
        const char* key;
        long value;
        float floatValue;
    } cases[] = {
        {"int", 12, 12.0f},
        {"neg", -5, -5.0f},
        {"plus", 7, 7.0f},
        {"empty", 0, 0.0f},
        {"word", 0, 0.0f},
        {"huge", INT_MAX, 99999999999.0f},
        {"tiny", INT_MIN, -99999999999.0f},
        {"f", 1, 1.5f},
        {"e", 2, 2000.0f},
        {"frac", 0, -0.25f},
        {"missing", -1, -1.5f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ini.getValue("N", c.key, -1), c.value) << c.key;
        EXPECT_EQ(ini.getFloatValue("N", c.key, -1.5f), c.floatValue) << c.key;
    }
}

TEST(KIniReader, LoadingFiles) {
    TempDir dir;
    dir.write("Settings/Global.ini", "[User]\r\nVolume=80\r\n");
    dir.write("empty.ini", "");
    KIniReader ini;
    char out[16];

    // The file is opened through a path whose case differs from the one written, and the load
    // still succeeds.
    ASSERT_TRUE(ini.setIni(dir.file("settings/global.INI").c_str()));
    EXPECT_EQ(ini.getValue("User", "Volume", 7), 80);
    EXPECT_EQ(ini.getValue("User", "Missing", 7), 7);

    // A failed load leaves nothing loaded: numbers are 0 whatever the default.
    for (const char* name : {"empty.ini", "missing.ini"}) {
        // Both an empty file and a missing one fail to load, and either failure discards the text
        // loaded earlier.
        EXPECT_FALSE(ini.setIni(dir.file(name).c_str())) << name;
        EXPECT_EQ(ini.getValue("User", "Volume", 7), 0) << name;
        EXPECT_EQ(ini.getFloatValue("User", "Volume", 7.5f), 0.0f) << name;
        memset(out, '#', sizeof out);
        EXPECT_FALSE(ini.getString("User", "Volume", out, sizeof out)) << name;
        EXPECT_STREQ(out, "") << name;
    }
    // A null file name fails as well.
    EXPECT_FALSE(ini.setIni(nullptr));

    // A reader that has never been loaded also returns 0, not the default.
    KIniReader never;
    EXPECT_EQ(never.getValue("A", "x", 7), 0);
    EXPECT_FALSE(never.setIni(nullptr, 4));
    EXPECT_FALSE(never.setIni("x", -1));

    // Given text with length 0 is loaded: a missing key gives the default.
    EXPECT_TRUE(never.setIni("", 0));
    // Zero-length text counts as loaded, so unlike the failed loads above, a missing key falls
    // back to the default of 7.
    EXPECT_EQ(never.getValue("A", "x", 7), 7);
}

// A list of many numbered keys, like a long "entities.dat": every key found with its own value.
// Looked up by scanning, the 60000 look-ups below would read the 2 MB text 60000 times over.
TEST(KIniReader, ManyKeysAreEachFoundOnce) {
    constexpr int kKeys = 60000;
    std::string text = "[Entities]\nNum=60000\n";
    for (int i = 0; i < kKeys; i++)
        text += "Name" + std::to_string(i) + "=entities/building_" + std::to_string(i) + ".ent\n";
    // An identical key in the following section checks that lookups stay inside the section asked
    // for.
    text += "[Other]\nName7=elsewhere\n";
    KIniReader ini = loaded(text);
    char out[64];
    for (int i = 0; i < kKeys; i++) {
        ASSERT_TRUE(ini.getString("Entities", ("Name" + std::to_string(i)).c_str(), out, 64)) << i;
        ASSERT_EQ(std::string(out), "entities/building_" + std::to_string(i) + ".ent") << i;
    }
    // Name60000 is one past the last key written, so it must be missing.
    EXPECT_FALSE(ini.getString("Entities", ("Name" + std::to_string(kKeys)).c_str(), out, 64));
    EXPECT_EQ(ini.getValue("Entities", "Num", 0), kKeys);
    ASSERT_TRUE(ini.getString("Other", "Name7", out, 64));
    EXPECT_STREQ(out, "elsewhere");
}
