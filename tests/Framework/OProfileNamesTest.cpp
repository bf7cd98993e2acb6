/*
 * Tests the free functions that compare, deduplicate and number player profiles. Names are
 * compared after trimming spaces and tabs at the ends and folding ASCII letter case. The list
 * helpers return the indices of entries that clash with an earlier one, and DistinctProfileName
 * builds a name that clashes with none.
 */
#include "OProfileNames.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(OProfileNames, NamesGoWithoutTheBlanksAtTheirEnds) {
    const struct {
        const char* name;
        const char* trimmed;
    } cases[] = {
        {"Bob", "Bob"},         {"Bob ", "Bob"}, {" \tBob\t ", "Bob"}, {"Bo b", "Bo b"},
        {"  Bo  b  ", "Bo  b"}, {"", ""},        {"   ", ""},          {"\t", ""},
        {"Bob\n", "Bob\n"}, // only spaces and tabs are blanks
    };
    // Blanks inside a name stay as they are, and an all-blank name trims to an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(TrimmedProfileName(c.name), c.trimmed) << "[" << c.name << "]";
}

TEST(OProfileNames, NamesReadAlikeWithoutBlanksAndLetterCase) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"bob", "bob", true},
        {"bob", "bob ", true},
        {"Bob", "\tBOB", true},
        {"bob", "bo b", false},
        {"bob", "bobb", false},
        {"bob", "", false},
        {"", "  ", true},
        {"Ärger", "ärger", false}, // ASCII letters only
        {"Player 01", "player 01 ", true},
    };
    for (const auto& c : cases) {
        // Each pair is checked in both orders, so the comparison must be symmetric; two blank
        // names count as the same.
        EXPECT_EQ(SameProfileName(c.a, c.b), c.same) << "[" << c.a << "] [" << c.b << "]";
        EXPECT_EQ(SameProfileName(c.b, c.a), c.same) << "[" << c.b << "] [" << c.a << "]";
    }
}

TEST(OProfileNames, TheLaterOfTwoAlikeNeedsANameOfItsOwn) {
    const struct {
        std::vector<std::string> names;
        std::vector<size_t> alike;
    } cases[] = {
        {{}, {}},
        {{"Anna", "Ben"}, {}},
        {{"Anna", "anna ", "Ben", "ANNA"}, {1, 3}},
        {{"Anna", " ", "Ben", ""}, {1, 3}},
    };
    // The first of a group keeps its name and only later indices are returned, so Anna, anna ,
    // Ben, ANNA yields 1 and 3.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileNamesAlike(c.names), c.alike) << testing::PrintToString(c.names);
}

TEST(OProfileNames, TheFirstToNameAFolderKeepsIt) {
    const struct {
        std::vector<int> dirNums;
        std::vector<size_t> shared;
    } cases[] = {
        {{}, {}},
        {{0, 1, 2}, {}},
        {{0, 0, 1}, {1}},
        {{3, 1, 3, 3, 1}, {2, 3, 4}},
    };
    // For 3, 1, 3, 3, 1, indices 0 and 1 claim folders 3 and 1 first, which leaves 2, 3 and 4
    // sharing a folder.
    for (const auto& c : cases)
        EXPECT_EQ(SharedProfileFolders(c.dirNums), c.shared) << testing::PrintToString(c.dirNums);
}

TEST(OProfileNames, ADistinctNameReadsAlikeNoneOfTheOthers) {
    const struct {
        const char* base;
        std::vector<std::string> names;
        const char* distinct;
    } cases[] = {
        {"Bob", {}, "Bob"},
        {"Bob", {"Anna"}, "Bob"},
        {"Bob", {"bob "}, "Bob-2"},
        {"Bob", {"Bob", "BOB-2", "Bob-3 "}, "Bob-4"},
        {"Player 04", {"Player 04", "Player 04-3"}, "Player 04-2"},
    };
    // The suffix counts up from -2, and the first one that reads alike no existing name is used,
    // so with Player 04-3 taken the result is Player 04-2.
    for (const auto& c : cases)
        EXPECT_EQ(DistinctProfileName(c.base, c.names), c.distinct) << c.base;
}

TEST(OProfileNames, AFolderNumberIsOneToNineDigits) {
    const struct {
        const char* name;
        std::optional<int> number;
    } cases[] = {
        {"00", 0},
        {"07", 7},
        {"123456789", 123456789},
        {"999999999", 999999999},
        {"1234567890", {}},
        {"", {}},
        {"-1", {}},
        {"+1", {}},
        {"1a", {}},
        {" 1", {}},
        {"01.bak", {}},
        {"profiles", {}},
    };
    // Only one to nine plain decimal digits are accepted, with leading zeros allowed. A sign, a
    // blank, a suffix or a tenth digit gives no number.
    for (const auto& c : cases)
        EXPECT_EQ(ProfileFolderNumber(c.name), c.number) << '"' << c.name << '"';
}
