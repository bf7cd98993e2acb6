/*
 * Tests OIniReader over files written to a temporary folder, mostly through the Ini helper, which
 * expects the load to succeed. Cases cover the loaded path, raw strings, X and Y key pairs, strict
 * boolean spellings, values read in thousandths and integer lookups with defaults.
 */
#include "OIniReader.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

// A reader over a file written for the test.
struct Ini {
    TempDir dir;
    OIniReader reader;
    explicit Ini(const std::string& text) {
        EXPECT_TRUE(reader.SetIni(dir.write("t.ini", text).c_str()));
    }
};

} // namespace

TEST(OIniReader, SetIniKeepsThePathAndFailsOnAMissingFile) {
    TempDir dir;
    OIniReader reader;
    std::string path = dir.write("a.ini", "[A]\nx=1\n");
    EXPECT_TRUE(reader.SetIni(path.c_str()));
    EXPECT_EQ(reader.path, path);
    // A failed SetIni leaves the reader with nothing loaded.
    EXPECT_FALSE(reader.SetIni(dir.file("missing.ini").c_str()));
    // Nothing loaded: the engine reader gives 0 rather than the defaults.
    EXPECT_EQ(reader.GetFloat("A", "x", 0.6f), 0.0f);
    EXPECT_EQ(reader.GetPos("A", "Pos").x, 0.0f);
    EXPECT_EQ(reader.GetString("A", "x"), "");
    EXPECT_FALSE(reader.GetBool("A", "x"));
}

TEST(OIniReader, GetStringGivesTheRawValue) {
    std::string longValue(400, 'v');
    // Values are returned raw, trailing space included, and a 250-character value is read whole.
    Ini ini("[A]\nname=Big Tree \nempty=\nlong=" + longValue.substr(0, 250) + "\n");
    EXPECT_EQ(ini.reader.GetString("A", "name"), "Big Tree ");
    EXPECT_EQ(ini.reader.GetString("A", "empty"), "");
    EXPECT_EQ(ini.reader.GetString("A", "missing"), "");
    EXPECT_EQ(ini.reader.GetString("A", "long"), longValue.substr(0, 250));
}

TEST(OIniReader, GetPosReadsTheKeyPair) {
    Ini ini("[S]\nPosX=120\nPosY=-35\nIngameX=7\n");
    // GetPos reads the keys named by the prefix plus X and plus Y; a missing key gives 0.
    pos2 pos = ini.reader.GetPos("S", "Pos");
    EXPECT_EQ(pos.x, 120.0f);
    EXPECT_EQ(pos.y, -35.0f);
    pos2 half = ini.reader.GetPos("S", "Ingame");
    EXPECT_EQ(half.x, 7.0f);
    EXPECT_EQ(half.y, 0.0f) << "missing key";
}

TEST(OIniReader, GetBoolTable) {
    Ini ini("[B]\na=TRUE\nb=true\nc=1\nd=yes\ne=false\nf=0\ng=\nh=True \ni=10\n");
    struct Case {
        const char* key;
        bool value;
    } cases[] = {{"a", true},  {"b", true},  {"c", true},  {"d", false}, {"e", false},
                 {"f", false}, {"g", false}, {"h", false}, {"i", false}, {"missing", false}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.reader.GetBool("B", c.key), c.value) << c.key;
}

TEST(OIniReader, GetFloatTableInThousandths) {
    Ini ini("[F]\na=250\nb=1500\nc=-75\nd=abc\ne=12.9\n");
    struct Case {
        const char* key;
        float defaultValue;
        float value;
    } cases[] = {{"a", 9, 0.25f},  {"b", 9, 1.5f},          {"c", 9, -0.075f},      {"d", 9, 0.0f},
                 {"e", 9, 0.012f}, {"missing", 0.6f, 0.6f}, {"missing", 2.0f, 2.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ini.reader.GetFloat("F", c.key, c.defaultValue), c.value) << c.key;
}

TEST(OIniReader, IntegersComeFromTheEngineReader) {
    Ini ini("[I]\nn=42\n");
    EXPECT_EQ(ini.reader.getValue("I", "n", 0), 42);
    // A missing key returns the given default, here 7.
    EXPECT_EQ(ini.reader.getValue("I", "m", 7), 7);
}
