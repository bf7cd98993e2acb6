// The world's section of "mission.save": the lists slot by slot, the job queue and the ship
// records, read back into the same slots, and damaged sections refused.

#include "OWorld.h"

#include "KingdomHarness.h"
#include "OBackGround.h"
#include "OPostEffect.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "SaveText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class WorldSection : public testing::Test {
protected:
    std::string Saved(OWorld& from) { return SavedText(from); }
    bool Load(OWorld& into, const std::string& text) { return LoadsFromText(into, text); }
    // The lines of one person's block.
    std::vector<std::string> BlockOf(OUnit* person) { return Lines(SavedText(*person)); }

    // People in slots 0 and 2, the sky, the frozen airship, two jobs and a pirate on its way.
    void Populate() {
        first = world.CreateUnit("man.ent", {100, 300, 0});
        OUnit* gone = world.CreateUnit("woman.ent", {120, 300, 0});
        second = world.CreateUnit("boy.ent", {140, 320, 0});
        // Deleting the woman and then refreshing leaves slot 1 free between the man in slot 0 and
        // the boy in slot 2. The saved person list therefore has three slots, with the middle one
        // written as a bare "0".
        gone->Delete();
        world.GameRefresh();
        world.LoadEntities(1); // the island, a cloud and the airship of mission 01
        // Both jobs aim at building 4. The expected tail writes them as the count 2 followed by
        // three lines per job.
        world.AddNewJob(JOB_BUILDER, {ENTITY_BUILDING, 4}, false);
        world.AddNewJob(JOB_TRANSPORT_WORKER, {ENTITY_BUILDING, 4}, false);
        // Every field of the record is set by hand so that each one has something other than its
        // default to carry through the save. Its ship is scenery slot 1.
        world.pirate.ship = {ENTITY_BACKGROUND, 1};
        world.pirate.scriptName = "Pirate01";
        world.pirate.textId = "PirateText";
        world.pirate.panel = "pirate03";
        world.pirate.resource = "Gold";
        world.pirate.x = 400.5f;
        world.pirate.y = 120;
        world.pirate.shipNo = 3;
        world.pirate.amount = 25;
    }

    KingdomHarness kingdom;
    OWorld world;
    OUnit* first = nullptr;
    OUnit* second = nullptr;
};

TEST_F(WorldSection, WritesEverySlotAndReadsEachEntityBackIntoItsSlot) {
    Populate();
    const std::string text = Saved(world);
    const std::vector<std::string> lines = Lines(text);

    // The people: three slots, the middle one free.
    std::vector<std::string> people = {"3", "1", "man.ent"};
    // A used slot is written as "1", then its prototype name, then the same block SavedText writes
    // for that person alone. The free slot is written only as "0".
    for (const std::string& line : BlockOf(first))
        people.push_back(line);
    people.insert(people.end(), {"0", "1", "boy.ent"});
    for (const std::string& line : BlockOf(second))
        people.push_back(line);
    people.push_back("UnitDim_END");
    ASSERT_GE(lines.size(), people.size());
    // Only the front of the text is checked line by line. The scenery and foreground lists between
    // the people and the tail are covered by the reload and the second save below.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(people.size())), people);

    // The rest of the section, after the three lists of scenery and foreground.
    const std::vector<std::string> tail = {
        "2", "10", "2", "4", "11", "2", "4", "Jobs_END", "3", "1", "Pirate01", "PirateText",
        "pirate03", "Gold", "400.500000", "120.000000", "3", "25", "World_sSailor_END",
        // The merchant record was never used: its texts are empty lines.
        "0", "-1", "", "", "", "", "0.000000", "0.000000", "0", "0", "World_sSailor_END",
        "World_END"};
    // The tail is matched from the end, so it holds whatever the lists before it write. Numbers
    // from floats are written with six decimals, as in 400.500000.
    ASSERT_GE(lines.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - long(tail.size()), lines.end()), tail);

    // Read into a world that holds other entities: they go, and the saved ones come back with
    // their ids.
    OWorld loaded;
    // The target world starts with a live girl, a deleted girl and a job. This shows that loading
    // replaces the entities but only appends to the job queue.
    loaded.CreateUnit("girl.ent", {5, 5, 0});
    loaded.CreateUnit("girl.ent", {5, 5, 0})->Delete();
    loaded.AddNewJob(JOB_KID, {}, false);
    ASSERT_TRUE(Load(loaded, text));
    // The count of 3 with slot 1 invalid shows that the free slot is restored as free, so the ids
    // 0 and 2 keep their meaning.
    ASSERT_EQ(loaded.units.count, 3);
    EXPECT_FALSE(loaded.units.IsValid(1));
    ASSERT_NE(loaded.GetEntity({ENTITY_UNIT, 0}), nullptr);
    ASSERT_NE(loaded.GetEntity({ENTITY_UNIT, 2}), nullptr);
    EXPECT_EQ(loaded.units[0]->proto->name, "man.ent");
    EXPECT_EQ(loaded.units[2]->proto->name, "boy.ent");
    EXPECT_EQ(loaded.units[2]->position.y, 320);
    // Only the two loaded people are drawn; neither girl from before the load is drawn.
    EXPECT_EQ(loaded.unitsToDraw.size(), 2u);
    EXPECT_EQ(loaded.pendingDeletes.live, 0);
    EXPECT_EQ(loaded.backGrounds.live, 2);
    ASSERT_EQ(loaded.postEffects.live, 1);
    EXPECT_TRUE(loaded.postEffects[0]->IsFrozen());
    ASSERT_EQ(loaded.jobs.size(), 3u) << "the queue is appended to";
    EXPECT_EQ(loaded.jobs[1].state, JOB_BUILDER);
    EXPECT_EQ(loaded.jobs[2].target, (sEntityIdentifier{ENTITY_BUILDING, 4}));
    EXPECT_EQ(loaded.pirate.scriptName, "Pirate01");
    EXPECT_EQ(loaded.pirate.resource, "Gold");
    EXPECT_EQ(loaded.pirate.amount, 25);
    EXPECT_EQ(loaded.merchant.textId, "");
    EXPECT_EQ(loaded.merchant.ship, sEntityIdentifier{});
    // Written again, the section is the same, apart from the jobs the loaded world had.
    loaded.jobs.erase(loaded.jobs.begin());
    EXPECT_EQ(Saved(loaded), text);
}

TEST_F(WorldSection, AShipRecordsEmptyTextDoesNotShiftTheNumbersAfterIt) {
    world.merchant.ship = {ENTITY_BACKGROUND, 2};
    world.merchant.scriptName = "Merchant";
    // The panel text holds a line break, and only its first line comes back. The fields written
    // after it must still land in place, which the checks of resource, shipNo and ship confirm.
    world.merchant.panel = "merchant01\nwith a second line";
    world.merchant.resource = "merchant";
    world.merchant.shipNo = 1;
    OWorld loaded;
    ASSERT_TRUE(Load(loaded, Saved(world)));
    EXPECT_EQ(loaded.merchant.scriptName, "Merchant");
    EXPECT_EQ(loaded.merchant.textId, "");
    EXPECT_EQ(loaded.merchant.panel, "merchant01");
    EXPECT_EQ(loaded.merchant.resource, "merchant");
    EXPECT_EQ(loaded.merchant.shipNo, 1);
    EXPECT_EQ(loaded.merchant.ship, (sEntityIdentifier{ENTITY_BACKGROUND, 2}));
}

TEST_F(WorldSection, ADamagedSectionSetsLoadErrorAndStops) {
    Populate();
    const std::vector<std::string> good = Lines(Saved(world));
    // The unchanged text is accepted, so each failure below comes from the one line its case
    // changes.
    ASSERT_TRUE(Load(world, Join(good)));
    // Changes only the first line equal to `from`. A marker that is not found fails the test
    // rather than passing unchanged text.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::vector<std::string> lines = good;
        for (std::string& line : lines)
            if (line == from) {
                line = to;
                return lines;
            }
        ADD_FAILURE() << "no line " << from;
        return lines;
    };
    auto firstLine = [&](const std::string& to) {
        std::vector<std::string> lines = good;
        lines[0] = to;
        return lines;
    };
    // The last job's lines sit just before Jobs_END: its state is three lines back, its target
    // kind two back and its target id one back.
    size_t jobsEnd = 0;
    while (good[jobsEnd] != "Jobs_END")
        jobsEnd++;
    auto job = [&](size_t back, const std::string& to) {
        std::vector<std::string> lines = good;
        lines[jobsEnd - back] = to;
        return lines;
    };
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"people's end", replaced("UnitDim_END", "UnitDim_ENDX")},
        {"buildings' end", replaced("BuildingDim_END", "Building_END")},
        {"scenery's end", replaced("BackGroundDim_END", "PostEffectDim_END")},
        {"foreground's end", replaced("PostEffectDim_END", "BackGroundDim_END")},
        {"jobs' end", replaced("Jobs_END", "Job_END")},
        {"ship record's end", replaced("World_sSailor_END", "World_END")},
        {"world's end", replaced("World_END", "World_ENDE")},
        {"a huge slot count", firstLine("5000")},
        {"a negative slot count", firstLine("-1")},
        {"a count that is no number", firstLine("three")},
        {"a job state past the last", job(3, "24")},
        {"a negative job state", job(3, "-1")},
        {"a job target of an unknown kind", job(2, "9")},
        {"an unknown prototype", replaced("boy.ent", "dragon.ent")},
        {"a prototype of another kind", replaced("boy.ent", "menu_sky.ent")},
        {"a name too long", replaced("boy.ent", std::string(100, 'b'))},
        {"a person's block", replaced("WayPoints_END", "Unit_END")},
        {"truncated", std::vector<std::string>(good.begin(), good.begin() + 40)},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        // Each damaged text is read into a fresh world, so nothing carries over from the previous
        // case.
        OWorld loaded;
        EXPECT_FALSE(Load(loaded, Join(c.lines))) << c.what;
        // What was read stays whole: no slot in use without its entity, and it ticks.
        for (int i = 0; i < loaded.units.count; i++)
            EXPECT_TRUE(!loaded.units.IsValid(i) || loaded.units[i]) << c.what << " " << i;
        // Even after a refused load, the draw list must hold exactly the live people.
        EXPECT_EQ(loaded.unitsToDraw.size(), size_t(loaded.units.live)) << c.what;
        // A tick and a frame must run on whatever part of the world was read.
        loaded.GameRefresh();
        loaded.Render();
    }
    // A huge job count is refused without reading on.
    std::vector<std::string> jobs = good;
    // The job count sits seven lines before Jobs_END: one count line plus two jobs of three lines
    // each.
    jobs[jobsEnd - 7] = "100000";
    OWorld loaded;
    EXPECT_FALSE(Load(loaded, Join(jobs)));
    // The test accepts at most 4096 jobs after a refused count of 100000.
    EXPECT_LE(loaded.jobs.size(), 4096u);
}

} // namespace
