/*
 * Checks the text block that a person writes with SaveMissionDuring and reads back with
 * LoadMissionDuring. The block holds one value per line, a way-point count followed by the points
 * and "WayPoints_END", and "Unit_END" at the end. The fixture writes a small model and makes the
 * prototype once. Save and Load pass through a temporary file, and Load clears gProfile.LoadError
 * first, so after each call the flag reflects that one load. Block() gives the expected text of a
 * default person, so the damage cases change single lines by index.
 */
#include "OUnit.h"

#include "PeopleKit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

class UnitBlock : public PeopleTest {
protected:
    UnitBlock() {
        model.Strip(ANIM_STAND_STOP, 1, {12, 38});
        model.Strip(ANIM_STAND_MOVE, 8, {12, 38});
        // The dig strip exists only for direction 4, which the round trip test uses to check that
        // the loaded person picks the same sprites.
        model.Strip(ANIM_SPECIALS_DIG, 6, {12, 38}, {4});
        model.Write(folders);
        proto = Proto();
    }

    std::string Save(OUnit* person) {
        std::string path = scratch.file("block");
        // The file is opened in text mode and read back whole as a string.
        FILE* file = fopen(path.c_str(), "w");
        person->SaveMissionDuring(file);
        fclose(file);
        return TempDir::read(path);
    }
    // A new person of the prototype reads the text; whether the load went wrong.
    OUnit* Load(const std::string& text) {
        // The flag is cleared first, so a value left over from an earlier load cannot make a good
        // load look bad.
        gProfile.LoadError = false;
        std::string path = scratch.write("load", text);
        // The random draws made while creating the person are overwritten by the loaded values.
        OUnit* person = Unit(proto, {1, 1});
        FILE* file = fopen(path.c_str(), "r");
        person->LoadMissionDuring(file);
        fclose(file);
        return person;
    }

    TempDir scratch;
    OUnitProto* proto;
};

// The lines of a person at (100.5, 200, 0) facing 2 with nothing else changed, and the way
// points given as their lines.
std::string Block(const std::vector<std::string>& wayPoints = {}) {
    // Way points are passed as separate x and y lines, so the count line is half the number of
    // lines. For example, four lines give "2".
    std::string points;
    for (const std::string& line : wayPoints)
        points += line + "\n";
    return "0\n1\n"                                   // frozen, visible
           "100.500000\n200.000000\n0.000000\n"       // position
           "0.000000\n0.000000\n0.000000\n0.000000\n" // target, way point
           "0.000000\n0.000000\n"                     // basket offset
           "0\n0\n0\n" +                              // path finder, reserved flags
           std::to_string(wayPoints.size() / 2) +
           "\n" + points +
           "WayPoints_END\n"
           "2\n1.000000\n"                // direction, speed
           "0\n0\n0\n0\n"                 // jobs, never grows up
           "0\n-1\n0\n-1\n0\n-1\n0\n-1\n" // home, the job targets
           "0\n0\n0\n0\n-1\n250\n"        // sub-state, counters, position, idle
           "0.000000\n0.000000\n0.000000\n0.000000\n0.000000\n0.000000\n" // job positions
           "100.000000\n0\n1\n0.000000\n" // satiety, animations, frame
           "Unit_END\n";
}

} // namespace

TEST_F(UnitBlock, IsOneValueALineAndTwoEndWords) {
    OUnit* person = Unit(proto, {100.5f, 200});
    const std::string text = Save(person);
    EXPECT_EQ(text, Block());
    // 47 lines: all the values plus the two end words, with a count of 0 and no points.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 47);

    // Values are written with six decimals, so 30.25 appears as "30.250000".
    person->wayPoints = {{10, 20}, {30.25f, -4}};
    EXPECT_EQ(Save(person), Block({"10.000000", "20.000000", "30.250000", "-4.000000"}));
}

// Every field gets a value other than its default. Saving the loaded copy must reproduce the same
// text, which shows each value returns to the field it came from.
TEST_F(UnitBlock, EveryFieldComesBack) {
    OUnit* person = Unit(proto, {100.5f, 200});
    person->frozen = true;
    person->visible = false;
    person->position.z = 3;
    person->target = {400, 410};
    person->wayPoint = {120, 210};
    person->basketOffset = {-6, 2};
    person->usePathFinder = person->reservedFlag1 = person->reservedFlag2 = true;
    person->wayPoints = {{140, 220}, {160, 230}};
    person->speed = 0.93f;
    person->job = JOB_TAVERNQUEUE;
    person->nextJob = JOB_BUILDER;
    person->previousJob = JOB_UNEMPLOYED;
    person->neverGrowsUp = true;
    person->home = {2, 5};
    person->jobTarget = {2, 6};
    person->nextJobTarget = {2, 7};
    person->previousJobTarget = {2, 8};
    person->jobSubState = 9;
    person->jobCounters[0] = 39;
    // An unsigned value above INT_MAX is written as a negative "%d" and must read back unchanged.
    person->jobCounters[1] = 4000000000u; // written as a negative "%d"
    person->jobCounters[2] = 7;
    person->occupiedPosIdx = 49;
    person->idleDelay = 1200;
    person->jobPos[0] = {1, 2};
    person->jobPos[2] = {5, 6};
    person->satiety = 12.5f;
    person->direction = 4;
    person->SetAnimationState(ANIM_SPECIALS_DIG);
    person->moveAnimState = ANIM_STAND_MOVE_HOP;
    person->animFrame = 3.25f;
    const std::string text = Save(person);

    OUnit* copy = Load(text);
    EXPECT_FALSE(gProfile.LoadError);
    EXPECT_EQ(Save(copy), text);
    EXPECT_EQ(copy->jobCounters[1], 4000000000u);
    // currentSprites is not saved. It is rebuilt from the loaded state and direction: dig × 8 + 4.
    EXPECT_EQ(copy->currentSprites, proto->Sprites(ANIM_SPECIALS_DIG * 8 + 4));
    EXPECT_EQ(copy->animFrame, 3.25f);
}

TEST_F(UnitBlock, AMissingAnimationLoadsAsTheWalkWithTheSavedFrame) {
    std::string text = Block();
    // The 22 characters replaced are the animation state, the walking animation and the frame.
    // State 31 has no sprites in this model.
    text.replace(text.find("\n0\n1\n0.000000\nUnit_END"), 22, "\n31\n1\n2.500000\nUnit_END");
    OUnit* copy = Load(text);
    EXPECT_FALSE(gProfile.LoadError);
    EXPECT_EQ(copy->animState, ANIM_STAND_MOVE) << "the model has no specials_drink";
    EXPECT_EQ(copy->animFrame, 2.5f);
    EXPECT_EQ(copy->direction, 2u);
    // A frame past the animation's end starts it over.
    text.replace(text.find("2.500000\nUnit_END"), 8, "8.500000");
    EXPECT_EQ(Load(text)->animFrame, 0);
    EXPECT_FALSE(gProfile.LoadError);
}

TEST_F(UnitBlock, AWalkSavedHalfwayGoesOnWithoutANewSearch) {
    // A wall at x = 10 for rows 0 to 20 forces the path finder to plan a detour with several way
    // points.
    for (int y = 0; y <= 20; y++)
        world.Block(10, y);
    OUnit* person = Unit(proto, {105, 155});
    person->SetTargetPos({305, 157}, true);
    for (int i = 0; i < 150; i++)
        ASSERT_FALSE(person->MoveWithTarget());
    ASSERT_GT(person->wayPoints.size(), 3u);
    OUnit* copy = Load(Save(person));
    ASSERT_FALSE(gProfile.LoadError);
    world.finder.iterations = -7; // a search would start it from 0
    // Both walk on side by side, the copy a few millionths off from the saved decimals.
    for (int i = 0; i < 5000; i++) {
        bool ended = person->MoveWithTarget();
        ASSERT_EQ(copy->MoveWithTarget(), ended) << i;
        // The tolerance covers the six decimals that positions are saved with.
        ASSERT_NEAR(copy->position.x, person->position.x, 1e-3) << i;
        ASSERT_NEAR(copy->position.y, person->position.y, 1e-3) << i;
        if (ended)
            break;
    }
    // The counter is unchanged, so the copy followed its loaded way points and no search ran.
    EXPECT_EQ(world.finder.iterations, -7);
    EXPECT_NEAR(copy->position.x, 305, 1.2f);
}

TEST_F(UnitBlock, ADamagedBlockSetsLoadErrorAndStopsThere) {
    const std::string good = Block({"10.000000", "20.000000"});
    std::vector<std::string> lines;
    std::istringstream in(good);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The default block plus one way point, which is two lines. The indices used below are: 14
    // count, 18 direction, 20 to 22 jobs, 33 counter 0, 36 held position, 45 and 46 animations, 48
    // "Unit_END".
    ASSERT_EQ(lines.size(), 49u);
    // Copies `lines`, which is captured by reference, so the temporary job change below affects
    // the text built for the tavern case.
    auto with = [&](size_t index, const std::string& value) {
        std::vector<std::string> changed = lines;
        changed[index] = value;
        std::string text;
        for (const std::string& line : changed)
            text += line + "\n";
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
    };
    std::vector<Case> cases = {
        {"the first end word", with(17, "WayPoints_end")},
        {"the last end word", with(48, "Unit_END_")},
        {"a long end word", with(48, std::string(300, 'U'))},
        {"a count above 4096", with(14, "4097")},
        {"a negative count", with(14, "-1")},
        {"a count beyond the points", with(14, "2")},
        {"direction 8", with(18, "8")},
        {"direction -1", with(18, "-1")},
        {"job 24", with(20, "24")},
        {"next job -1", with(21, "-1")},
        {"previous job 99", with(22, "99")},
        {"position 50 held", with(36, "50")},
        {"position -2 held", with(36, "-2")},
        {"animation state 64", with(45, "64")},
        {"walking animation -1", with(46, "-1")},
        {"nan for x", with(2, "nan")},
        {"inf for satiety", with(44, "inf")},
        {"an overflowing float", with(19, "1e39")},
        {"an overflowing integer", with(37, "99999999999")},
        {"a word for a number", with(24, "five")},
        {"a number with a tail", with(32, "5x")},
        {"an empty file", ""},
    };
    // The tavern place is counter 0 of a person in the tavern queue.
    std::string queued = with(20, "19");
    // Job 19 is the tavern queue, so counter 0 becomes a tavern place and 40 lies out of range.
    // The job is then set back to 0.
    lines[20] = "19";
    cases.push_back({"tavern place 40", with(33, "40")});
    lines[20] = "0";
    // Every cut line by line.
    for (size_t cut = 1; cut < lines.size(); cut++) {
        std::string text;
        for (size_t i = 0; i < cut; i++)
            text += lines[i] + "\n";
        cases.push_back({"cut", text});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OUnit* person = Load(c.text);
        EXPECT_TRUE(gProfile.LoadError);
        // Even after a failed load, the direction, the animation state and the way-point count
        // stay within their ranges.
        EXPECT_LT(person->direction, 8u);
        EXPECT_LT(person->animState, ANIMATION_STATE_COUNT);
        EXPECT_LE(person->wayPoints.size(), 4096u);
    }
    // The places that may be taken, and any numbers elsewhere, load.
    for (const std::string& text : {good, queued, with(36, "-1"), with(36, "49"), with(33, "-5"),
                                    with(0, "2"), with(18, "+7"), with(2, "1e3")}) {
        // Held positions -1 and 49 are within range, counter 0 is unchecked for job 0, and a
        // leading "+", "2" for a flag and "1e3" for x are all read as numbers.
        Load(text);
        EXPECT_FALSE(gProfile.LoadError) << text;
    }
    lines[20] = "19";
    // With the tavern job set again, 39 is accepted, so tavern places run from 0 to 39.
    Load(with(33, "39"));
    EXPECT_FALSE(gProfile.LoadError) << "the last tavern place";
}

TEST_F(UnitBlock, ValuesMayStandOnAnyLinesButReadInOrder) {
    std::string text = Block();
    // Newlines become spaces and leading blanks are added: the reader skips any whitespace between
    // values and only their order counts.
    std::replace(text.begin(), text.end(), '\n', ' ');
    OUnit* person = Load("  " + text);
    EXPECT_FALSE(gProfile.LoadError);
    EXPECT_EQ(person->position.x, 100.5f);
    EXPECT_EQ(person->idleDelay, 250u);
}
