// The word wrap alone: every character 10 pixels wide, so each case states its widths plainly.
#include "WordWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

float TenPerCharacter(const std::string& text) {
    return 10.0f * float(text.size());
}

} // namespace

TEST(WordWrap, BreaksAtSpacesAndCaretsBelowTheWidth) {
    struct Case {
        const char* text;
        unsigned maxWidth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"one two three", 2000, {"one two three"}},
        {" one  two ", 2000, {" one  two"}}, // the box keeps a text that fits whole
        {"abc^def", 2000, {"abc", "def"}},
        {"one two three", 71, {"one two", "three"}},    // "one two" is 70
        {"one two three", 70, {"one", "two", "three"}}, // as wide as the box: too wide
        {"one two three", 1, {"one", "two", "three"}},  // every word alone
        {"one two ", 51, {"one", "two"}},               // the trailing space breaks nothing
        {"^abc", 2000, {"", "abc"}},
        {"a^^b", 2000, {"a", "", "b"}},
        {"abc^", 2000, {"abc"}},
        {"a^one two three", 71, {"a", "one two", "three"}},
        {"one two^three", 51, {"one", "two", "three"}},
        {"a unbreakableword b", 51, {"a", "unbreakableword", "b"}}, // uncut, alone
        {"", 0, {""}},
        {"", 2000, {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordWrap(c.text, c.maxWidth, TenPerCharacter), c.lines)
            << '"' << c.text << "\" in " << c.maxWidth;
}

TEST(WordWrap, FractionsOfAPixelAreDroppedAndNothingMeasuresBelowZero) {
    // 70.9 counts as 70, which fits in 71 but not in 70; a width below zero counts as 0.
    auto wide = [](const std::string& text) {
        return text == "ab cd" ? 70.9f : TenPerCharacter(text);
    };
    EXPECT_EQ(WordWrap("ab cd", 71, wide), (std::vector<std::string>{"ab cd"}));
    EXPECT_EQ(WordWrap("ab cd", 70, wide), (std::vector<std::string>{"ab", "cd"}));
    auto negative = [](const std::string&) { return -5.0f; };
    EXPECT_EQ(WordWrap("a b c", 1, negative), (std::vector<std::string>{"a b c"}));
    EXPECT_EQ(WordWrap("a b c", 0, negative), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(WordWrap, AnAreaKeepsTheWholeLinesAboveItsBottom) {
    struct Case {
        size_t lines;
        int lineHeight;
        float top, bottom;
        size_t kept;
    } cases[] = {
        {2, 25, 40, 84, 1}, // the second line would reach 90: behind the buttons
        {2, 25, 27, 84, 2}, // 27 + 50 = 77
        {3, 25, 27, 84, 2}, {1, 25, 35, 60, 1}, // exactly one line
        {1, 26, 35, 60, 0},                     // not even the first
        {4, 0, 0, 10, 4},                       // no font: nothing to measure, nothing cut
        {0, 25, 0, 100, 0}, {2, 25, 50, 40, 0}, // the area ends above the text
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinesAbove(c.lines, c.lineHeight, c.top, c.bottom), c.kept)
            << c.lines << " lines of " << c.lineHeight << " from " << c.top << " to " << c.bottom;
}
