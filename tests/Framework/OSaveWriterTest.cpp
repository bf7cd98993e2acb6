// The writer of "mission.save" blocks: the exact text of each value, and a block described once
// (a function template over the archive) that the checked reader takes back whole, value for
// value, so that writing it again gives the same bytes.

#include "OSaveFields.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

// What write put into a file, as text.
std::string Written(const std::function<bool(OSaveWriter&)>& write) {
    FILE* file = tmpfile();
    {
        OSaveWriter out(file);
        EXPECT_TRUE(write(out));
        EXPECT_TRUE(out.End());
    }
    std::string text(size_t(ftell(file)), '\0');
    rewind(file);
    EXPECT_EQ(fread(text.data(), 1, text.size(), file), text.size());
    fclose(file);
    return text;
}

TEST(OSaveWriter, WritesEachValueOnALineOfItsOwnInTheCLocale) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::function<bool(OSaveWriter&)> write;
        std::string text;
    };
    const Case cases[] = {
        {"int", [](OSaveWriter& o) { return o.Int(-42); }, "-42\n"},
        {"lowest int", [](OSaveWriter& o) { return o.Int(INT32_MIN); }, "-2147483648\n"},
        {"limits are the reader's", [](OSaveWriter& o) { return o.Int(7, 0, 5); }, "7\n"},
        {"unsigned as its signed bits", [](OSaveWriter& o) { return o.Unsigned(4000000000u); },
         "-294967296\n"},
        {"64 bits", [](OSaveWriter& o) { return o.Unsigned64(UINT64_MAX); },
         "18446744073709551615\n"},
        {"flags", [](OSaveWriter& o) { return o.Flag(true) && o.Flag(false); }, "1\n0\n"},
        {"float", [](OSaveWriter& o) { return o.Float(123456.78f); }, "123456.781250\n"},
        {"a third", [](OSaveWriter& o) { return o.Float(-1.0f / 3); }, "-0.333333\n"},
        {"negative zero", [](OSaveWriter& o) { return o.Float(-0.0f); }, "-0.000000\n"},
        {"below the sixth place", [](OSaveWriter& o) { return o.Float(1e-7f); }, "0.000000\n"},
        {"largest float", [](OSaveWriter& o) { return o.Float(FLT_MAX); },
         "340282346638528859811704183484516925440.000000\n"},
        {"float in range", [](OSaveWriter& o) { return o.Float(250, 0, 100); }, "250.000000\n"},
        {"enum", [](OSaveWriter& o) { return o.Enum(3u, 8); }, "3\n"},
        {"word", [](OSaveWriter& o) { return o.Word("Unit_END"); }, "Unit_END\n"},
        {"name with a space, as it stands", [](OSaveWriter& o) { return o.Name("Ti de"); },
         "Ti de\n"},
        {"name up to a NUL byte", [](OSaveWriter& o) { return o.Name("ab\0cd"s); }, "ab\n"},
        {"empty line", [](OSaveWriter& o) { return o.Line("", 99); }, "\n"},
        {"line cut at a break", [](OSaveWriter& o) { return o.Line("one\r\ntwo", 99); }, "one\n"},
        {"line cut at NUL", [](OSaveWriter& o) { return o.Line("on\0e"s, 99); }, "on\n"},
        {"line cut at most", [](OSaveWriter& o) { return o.Line("abcdef", 4); }, "abcd\n"},
        {"count", [](OSaveWriter& o) { return o.Count(3); }, "3\n"},
        {"nothing to pass or check", [](OSaveWriter& o) { return o.EndOfLine() && o.Check(false); },
         ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.write), c.text) << c.what;
}

// Every float as printf's "%f" writes it: a sweep over the bit patterns (every exponent, both
// signs), the halves of a millionth that round to the even digit, values either side of a
// rounding, and those too large for the writer's own reckoning, infinite or not numbers.
TEST(OSaveWriter, FloatsAreWrittenAsPrintfWritesThem) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1e-7f,
                                 -1e-7f,
                                 5e-7f,
                                 4.9999997e-7f,
                                 5.0000006e-7f,
                                 0.999999f,
                                 0.9999995f,
                                 -0.9999995f,
                                 1.0f / 3,
                                 2.5f,
                                 65535.99f,
                                 16777215.0f,
                                 9.2e12f,
                                 9.3e12f,
                                 -9.3e12f,
                                 1e20f,
                                 FLT_MAX,
                                 -FLT_MAX,
                                 FLT_MIN,
                                 -FLT_MIN,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 -std::numeric_limits<float>::quiet_NaN()};
    // Odd multiples of 2^-7 are whole millionths and a half: half of them round up, half down.
    for (int odd = 1; odd < 4000; odd += 2) {
        values.push_back(float(odd) / 128);
        values.push_back(-float(odd) / 128);
        values.push_back(float(odd) / 128 + 4096.0f);
    }
    for (uint64_t bits = 0; bits < (uint64_t(1) << 32); bits += 65521)
        values.push_back(std::bit_cast<float>(uint32_t(bits)));
    std::string expected;
    for (float value : values) {
        char line[80];
        snprintf(line, sizeof line, "%f\n", double(value));
        expected += line;
    }
    const std::string text = Written([&](OSaveWriter& out) {
        bool all = true;
        for (float value : values)
            all = out.Float(value) && all;
        return all;
    });
    ASSERT_EQ(text.size(), expected.size());
    // Line by line, so that a difference names its value.
    size_t at = 0;
    for (float value : values) {
        const size_t end = expected.find('\n', at) + 1;
        ASSERT_EQ(text.substr(at, end - at), expected.substr(at, end - at))
            << std::hexfloat << value;
        at = end;
    }
}

// A section's own writer writes into the same file between the lines of the block around it,
// and a block far beyond the room a writer holds, or a line longer than it, comes out whole and
// in order.
struct sCounting {
    int from = 0;
    int count = 0;
    void SaveMissionDuring(FILE* file) const {
        OSaveWriter out(file);
        for (int i = 0; i < count; i++)
            out.Int(from + i);
    }
};

TEST(OSaveWriter, SectionsAndLongBlocksKeepTheirPlace) {
    const sCounting inner{100, 3};
    const sCounting large{0, 5000};
    const std::string longName(10000, 'n');
    const std::string text = Written([&](OSaveWriter& out) {
        return out.Word("Outer") && Section(out, inner) && out.Word("Between") &&
               Section(out, large) && out.Flag(true) && out.Name(longName) && out.Word("Outer_END");
    });
    std::string expected = "Outer\n100\n101\n102\nBetween\n";
    for (int i = 0; i < 5000; i++)
        expected += std::to_string(i) + "\n";
    expected += "1\n" + longName + "\nOuter_END\n";
    EXPECT_EQ(text, expected);
}

// Asking whether all went well, or for the file, writes nothing; a Flush writes what is held and
// values follow it, and what is held when the writer is destroyed is written then. End writes
// what is held and takes nothing after it.
TEST(OSaveWriter, OnlyAFlushOrTheEndWritesWhatIsHeld) {
    FILE* file = tmpfile();
    ASSERT_NE(file, nullptr);
    {
        OSaveWriter out(file);
        ASSERT_TRUE(out.Word("Head") && out.Int(7));
        EXPECT_TRUE(out.ok());
        EXPECT_EQ(out.File(), file);
        EXPECT_EQ(ftell(file), 0) << "asking wrote";
        EXPECT_TRUE(out.Flush());
        EXPECT_EQ(ftell(file), 7);
        ASSERT_TRUE(out.Flag(true));
        EXPECT_EQ(ftell(file), 7);
    }
    EXPECT_EQ(ftell(file), 9) << "the rest at the writer's end";
    {
        OSaveWriter out(file);
        ASSERT_TRUE(out.Word("Tail"));
        EXPECT_TRUE(out.End());
        EXPECT_EQ(ftell(file), 14);
        EXPECT_FALSE(out.Int(8)) << "a value after the end";
        EXPECT_FALSE(out.Word("more"));
        EXPECT_FALSE(out.EndOfLine());
        EXPECT_TRUE(out.ok()) << "every value before the end reached the file";
    }
    std::string text(14, '\0');
    rewind(file);
    EXPECT_EQ(fread(text.data(), 1, text.size(), file), text.size());
    EXPECT_EQ(text, "Head\n7\n1\nTail\n");
    EXPECT_EQ(fgetc(file), EOF) << "nothing after the end";
    fclose(file);
}

// A stream that takes no writes: what the writer holds fails when it is written, at a Flush or
// when its room fills, and nothing is written after.
TEST(OSaveWriter, AFailedWriteIsKeptAndWritesNothingMore) {
    FILE* file = fopen("/dev/null", "r");
    ASSERT_NE(file, nullptr);
    {
        OSaveWriter out(file);
        out.Int(1);
        EXPECT_TRUE(out.ok()) << "held, not yet written";
        EXPECT_FALSE(out.Flush());
        EXPECT_FALSE(out.ok());
        EXPECT_FALSE(out.Int(2));
        EXPECT_FALSE(out.Word("World_END"));
        EXPECT_FALSE(out.EndOfLine());
        EXPECT_FALSE(out.Check(true));
        EXPECT_FALSE(out.ok());
    }
    fclose(file);

    FILE* other = fopen("/dev/null", "r");
    ASSERT_NE(other, nullptr);
    {
        OSaveWriter large(other);
        int written = 0;
        while (written < 5000 && large.Int(written))
            written++;
        EXPECT_LT(written, 5000) << "the room filled, and its write failed";
        EXPECT_FALSE(large.ok());
    }
    fclose(other);
}

// A block of every kind of value, described once.
struct sSample {
    int32_t count = 0;
    uint32_t counter = 0;
    uint64_t ticks = 0;
    bool shown = false;
    bool hidden = false;
    float speed = 0;
    float percent = 0;
    uint32_t kind = 0;
    std::string name;
    std::string line;
    std::vector<float> points;
    std::map<std::string, int> timers;
};

template <typename Archive, typename Sample> bool SampleFields(Archive& ar, Sample& s) {
    auto point = [](auto& a, auto& p) { return a.Float(p); };
    auto timer = [](auto& a, auto& t) { return a.Name(t.first) && a.Int(t.second); };
    return ar.Word("Sample") && ar.Int(s.count, -5, 5) && ar.Unsigned(s.counter) &&
           ar.Unsigned64(s.ticks) && FlagList(ar, std::array{&s.shown, &s.hidden}) &&
           ar.Float(s.speed) && ar.Float(s.percent, 0, 100) && ar.Enum(s.kind, 5) &&
           ar.Check(s.kind != 3) && ar.Name(s.name) && ar.EndOfLine() && ar.Line(s.line, 20) &&
           Entries(ar, s.points, 3, point) && Entries(ar, s.timers, ANY_COUNT, timer) &&
           ar.Word("Sample_END");
}

std::string SampleText(const sSample& s) {
    return Written([&](OSaveWriter& out) { return SampleFields(out, s); });
}

// Whether the text reads into s, and all of it.
bool ReadSample(const std::string& text, sSample& s) {
    FILE* file = tmpfile();
    fputs(text.c_str(), file);
    rewind(file);
    OSaveReader in(file);
    const bool read = SampleFields(in, s) && in.AtEnd();
    fclose(file);
    return read;
}

sSample Full() {
    sSample s;
    s.count = -5;
    s.counter = 4000000000u;
    s.ticks = 1ull << 40;
    s.shown = true;
    s.speed = -0.93f;
    s.percent = 100;
    s.kind = 4;
    s.name = "obj_house";
    s.line = "two words";
    s.points = {1.5f, -2.25f, 1e-3f};
    s.timers = {{"Ebb", 5}, {"Tide", -1}};
    return s;
}

TEST(OSaveFields, ABlockReadsBackWhatItWroteAndWritesTheSameBytes) {
    const sSample written = Full();
    const std::string text = SampleText(written);
    EXPECT_EQ(text, "Sample\n-5\n-294967296\n1099511627776\n1\n0\n-0.930000\n100.000000\n4\n"
                    "obj_house\ntwo words\n3\n1.500000\n-2.250000\n0.001000\n2\nEbb\n5\nTide\n-1\n"
                    "Sample_END\n");

    // The list is added to and a map's entry of the same key replaced; the rest stays.
    sSample read;
    read.points = {9};
    read.timers = {{"Ebb", 1}, {"Zed", 2}};
    ASSERT_TRUE(ReadSample(text, read));
    EXPECT_EQ(read.counter, 4000000000u);
    EXPECT_EQ(read.ticks, 1ull << 40);
    EXPECT_EQ(read.points, (std::vector<float>{9, 1.5f, -2.25f, 0.001f}));
    EXPECT_EQ(read.timers, (std::map<std::string, int>{{"Ebb", 5}, {"Tide", -1}, {"Zed", 2}}));
    read.points = written.points;
    read.timers = written.timers;
    EXPECT_EQ(SampleText(read), text);

    // An empty line and empty lists read back too (a name is never empty: it is one word).
    sSample empty;
    empty.name = "x";
    sSample again;
    ASSERT_TRUE(ReadSample(SampleText(empty), again));
    EXPECT_EQ(SampleText(again), SampleText(empty));
}

// What the writer writes without judging, the reader refuses: the limits and checks are the
// reader's alone.
TEST(OSaveFields, TheReaderRefusesWhatItsChecksForbid) {
    struct Case {
        const char* what;
        std::function<void(sSample&)> spoil;
    } cases[] = {
        {"an int beyond its limit", [](sSample& s) { s.count = 6; }},
        {"a float beyond its limit", [](sSample& s) { s.percent = 100.5f; }},
        {"an enum past its count", [](sSample& s) { s.kind = 5; }},
        {"a failed check", [](sSample& s) { s.kind = 3; }},
        {"a name with a space", [](sSample& s) { s.name = "obj house"; }},
        {"a list beyond its most", [](sSample& s) { s.points.push_back(4); }},
    };
    for (const auto& c : cases) {
        sSample s = Full();
        c.spoil(s);
        sSample read;
        EXPECT_FALSE(ReadSample(SampleText(s), read)) << c.what;
    }
}

} // namespace
