// The head of a mission save, the mission the profile takes from it when its own file is lost.

#include "OMissionSaveHead.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(OMissionSaveHead, OnlyAWholeTagAndMissionNumberGiveAMission) {
    const std::string tag = OMissionSaveHead::VERSION_TAG;
    struct Case {
        std::string text;
        std::optional<int> mission;
    } const cases[] = {
        {tag + "\n12\nGameView...", 12},
        {" \n" + tag + "\t 3 ", 3},
        {tag + "\n15\n", 15},
        {tag + "\n12", std::nullopt}, // cut in its number: "12" may have been "120"
        {tag + "\n0\n", std::nullopt},
        {tag + "\n16\n", std::nullopt},
        {tag + "\n012\n", 12}, // as the save's own reader reads it
        {tag + "\n0000000012\n", std::nullopt},
        {tag + "\n-3\n", std::nullopt},
        {tag + "\n7x\n", std::nullopt},
        {tag + "x\n7\n", std::nullopt},
        {tag + "7\n", std::nullopt},
        {tag.substr(1) + "\n7\n", std::nullopt},
        {"", std::nullopt},
        {std::string("\0\0\0", 3), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OMissionSaveHead::MissionOf(c.text), c.mission) << c.text;
}
