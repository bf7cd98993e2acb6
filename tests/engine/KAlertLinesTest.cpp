/*
 * Tests AlertLines, which rewraps text to at most a number of columns and lines, measuring width
 * with AlertColumns. Each table case is compared to its exact expected text and then checked again
 * by ExpectWithin, which splits the result and measures every line itself. A last test wraps a
 * long real alert ending in a very deep folder at the default limits.
 */
#include "KAlertLines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// columns and lines are the limits passed to AlertLines; broken is the exact text it must return.
struct AlertLinesCase {
    const char* what;
    const char* text;
    size_t columns, lines;
    const char* broken;
};

// Every line of text within the columns, and no more lines than allowed.
void ExpectWithin(const std::string& text, size_t columns, size_t lines) {
    // getline yields no empty line after a final "\n", so "one\n" counts as one line.
    std::istringstream in(text);
    size_t count = 0;
    for (std::string line; std::getline(in, line); count++)
        EXPECT_LE(AlertColumns(line), columns) << "\"" << line << "\"";
    EXPECT_LE(count, lines);
}
} // namespace

TEST(AlertLines, BreaksBetweenWordsKeepsItsOwnBreaksAndCutsWhatIsLongerThanALine) {
    const AlertLinesCase cases[] = {
        {"empty", "", 10, 5, ""},
        {"fits", "a short one", 20, 5, "a short one"},
        {"a word to the next line", "one two three four", 9, 5, "one two\nthree\nfour"},
        {"exactly a line", "abcde fghij", 5, 5, "abcde\nfghij"},
        {"blanks between and at the ends", "  one \t two\r  ", 20, 5, "one two"},
        {"its own breaks and empty lines", "one two\n\nthree", 20, 5, "one two\n\nthree"},
        {"a break at the end", "one\n", 20, 5, "one\n"},
        {"a long word on lines of its own", "go abcdefghijkl on", 5, 9, "go\nabcde\nfghij\nkl on"},
        {"a path after its slashes", "in \"/home/anna/.config/Drosket/\" now", 16, 9,
         "in\n\"/home/anna/\n.config/Drosket/\n\" now"},
        {"a slash only at the start", "/abcdefgh", 5, 5, "/abcd\nefgh"},
        {"characters of two bytes count once", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 6, 5,
         "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9"},
        {"wide characters count twice, never cut",
         "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", 5, 5,
         "\xe4\xb8\xad\xe4\xb8\xad\n\xe4\xb8\xad\xe4\xb8\xad"},
        {"beyond the lines", "one two three four five", 5, 2, "one\ntw..."},
        {"the last line kept already full", "abcdefghij", 5, 1, "ab..."},
    };
    for (const AlertLinesCase& c : cases) {
        SCOPED_TRACE(c.what);
        // For "one two three four" at 9 columns, "one two" is 7 wide and adding " three" would
        // make 13, so three starts a line. "three four" would be 10, so four goes on a line of its
        // own.
        const std::string broken = AlertLines(c.text, c.columns, c.lines);
        EXPECT_EQ(broken, c.broken);
        ExpectWithin(broken, c.columns, c.lines);
    }
}

// The game's longest alert, with a folder as deep as the system allows names to be, fits the box.
TEST(AlertLines, AnAlertWithAFolderAtTheLongestFitsTheBox) {
    // Starting at 5 characters, 20 pieces of 201 bring the folder to 4025 characters.
    std::string folder = "/home";
    while (folder.size() < 4000)
        folder += "/" + std::string(200, 'W');
    const std::string text =
        "The preferences folder cannot be written (a link to a folder that "
        "does not exist stands in its path), so your progress cannot be "
        "saved. The game goes on, but nothing of it will be kept.\n\nFolder: \"" +
        folder + "/\"";
    const std::string broken = AlertLines(text);
    ExpectWithin(broken, kAlertColumns, kAlertLines);
    // At the default width the first break falls between words, before "(a link".
    EXPECT_TRUE(broken.starts_with("The preferences folder cannot be written\n(a link to"))
        << broken;
    // The text runs past the allowed lines, so the last kept line ends in "...".
    EXPECT_TRUE(broken.ends_with("...")) << broken;
}
