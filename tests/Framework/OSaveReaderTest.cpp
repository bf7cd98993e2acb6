// The checked reader of "mission.save" on the 64-bit counts the clock writes with "%llu".

#include "OSaveReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OSaveReader, Unsigned64ReadsWhatLluWritesAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
        uint64_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"  20\n", true, 20},
        {"18446744073709551615", true, UINT64_MAX},
        {"18446744073709551616", false, 0}, // beyond 64 bits
        {"-1", false, 0},                   // would wrap to the largest number
        {"+5", false, 0},
        {"12x", false, 0},
        {"", false, 0},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        FILE* file = tmpfile();
        fputs(c.text, file);
        rewind(file);
        OSaveReader in(file);
        uint64_t value = 7;
        EXPECT_EQ(in.Unsigned64(value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 7u) << c.text;
        EXPECT_EQ(in.ok(), c.ok) << c.text;
        fclose(file);
    }
}

} // namespace
