/*
 * Checks the base entity class and its descriptions against two fake worlds: TestWorld, which
 * hands out slots and records what it adds and removes, and PlainWorld, which keeps the
 * interface's defaults. Entities start unplaced with id -1. They gain a slot through Create or a
 * description's CreateEntity, and give it back once on Delete. Two helpers write and read the
 * mission block through temporary files, so the tests see its exact text: the frozen flag, then
 * the visible flag, one number per line.
 */
#include "OEntity.h"

#include "OEntityProto.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Keeps the interface's defaults.
class PlainWorld : public IWorld {};

// CreateEntity makes its entity through this proto, whose instances are TestEntity, so the tests
// can cast the result back.
class TestEntityProto : public OEntityProto {
public:
    using OEntityProto::OEntityProto;
    OEntity* CreateInstance() override { return new TestEntity; }
    void Init(OIniReader*) override {}
    void LoadData() override { loaded = true; }
};

// Saves into a temporary file and reads back at most 64 characters, enough for the two short lines
// tested.
std::string SaveBlock(OEntity& entity) {
    FILE* file = tmpfile();
    entity.SaveMissionDuring(file);
    std::string text(64, '\0');
    rewind(file);
    // fread returns how many bytes arrived, so the string is cut down to the written text without
    // its zero padding.
    text.resize(fread(text.data(), 1, text.size(), file));
    fclose(file);
    return text;
}

void LoadBlock(OEntity& entity, const std::string& text) {
    FILE* file = tmpfile();
    fputs(text.c_str(), file);
    // Rewinding after writing makes LoadMissionDuring read the block from its first line.
    rewind(file);
    entity.LoadMissionDuring(file);
    fclose(file);
}

} // namespace

TEST(OEntity, StartsOutsideAnyWorld) {
    TestEntity entity;
    EXPECT_EQ(entity.world, nullptr);
    EXPECT_EQ(entity.id, -1);
    EXPECT_FALSE(entity.frozen);
    EXPECT_FALSE(entity.deleted);
    EXPECT_TRUE(entity.visible);
    EXPECT_EQ(entity.kind, ENTITY_MINIGAME_BG);
}

TEST(OEntity, DeleteLeavesTheWorldOnceAndOnlyFromASlot) {
    TestWorld world;
    TestEntity placed;
    OEntityDesc desc(nullptr);
    placed.Create(&desc, &world);
    ASSERT_EQ(placed.id, 0);

    // Delete gives the slot back and resets id to -1, so a repeat call finds no slot and asks
    // nothing of the world.
    placed.Delete();
    EXPECT_TRUE(placed.deleted);
    EXPECT_FALSE(placed.visible);
    EXPECT_EQ(placed.id, -1);
    placed.Delete(); // harmless the second time
    EXPECT_EQ(world.removed, std::vector<OEntity*>{&placed});

    // A world that keeps no list of the kind, or no world: the world is not asked.
    PlainWorld noLists;
    TestEntity unlisted;
    // PlainWorld's AddEntityToDim answers -1, so the entity gets no slot, and its later Delete
    // never reaches a world.
    unlisted.Create(&desc, &noLists);
    EXPECT_EQ(unlisted.id, -1);
    unlisted.Delete();
    TestEntity loose;
    loose.Delete();
    EXPECT_TRUE(loose.deleted);
    EXPECT_EQ(loose.id, -1);
    EXPECT_EQ(world.removed.size(), 1u);
}

TEST(OEntity, FreezeIsKeptUntilChanged) {
    TestEntity entity;
    entity.Freeze(true);
    EXPECT_TRUE(entity.IsFrozen());
    entity.Freeze(false);
    EXPECT_FALSE(entity.IsFrozen());
}

TEST(OEntity, MissionBlockHoldsFrozenThenVisible) {
    TestEntity entity;
    EXPECT_EQ(SaveBlock(entity), "0\n1\n");
    entity.Freeze(true);
    entity.visible = false;
    EXPECT_EQ(SaveBlock(entity), "1\n0\n");

    struct Row {
        const char* text;
        bool frozenBefore, visibleBefore;
        bool frozen, visible;
    } rows[] = {
        {"1\n0\n", false, true, true, false},
        {"2\n-1\n", false, false, true, true}, // any number other than 0 sets the flag
        {"0\n0\n", true, true, false, false},
        {"x\n", true, false, true, false}, // nothing parses: both stay
        {"0\n", true, true, false, true},  // the file ends early: visible stays
    };
    // Each row loads into a fresh entity whose flags are set beforehand, so a line that is not
    // read shows as a flag left unchanged.
    for (const Row& row : rows) {
        TestEntity loaded;
        loaded.frozen = row.frozenBefore;
        loaded.visible = row.visibleBefore;
        LoadBlock(loaded, row.text);
        EXPECT_EQ(loaded.frozen, row.frozen) << row.text;
        EXPECT_EQ(loaded.visible, row.visible) << row.text;
    }
}

TEST(OEntity, MissionBlockLeavesTheRestForTheClass) {
    FILE* file = tmpfile();
    fputs("1\n1\n42\n", file);
    rewind(file);
    TestEntity entity;
    // LoadMissionDuring reads just the two flag lines, so the 42 after them is still there for
    // whatever a class saves next.
    entity.LoadMissionDuring(file);
    int next = 0;
    EXPECT_EQ(fscanf(file, "%d", &next), 1);
    EXPECT_EQ(next, 42);
    fclose(file);
}

TEST(IWorld, DefaultsAnswerNothing) {
    PlainWorld world;
    TestEntity entity;
    EXPECT_EQ(world.AddEntityToDim(&entity), -1);
    world.RemoveEntityFromDim(&entity);
    EXPECT_EQ(world.GetEntity(sEntityIdentifier{ENTITY_UNIT, 0}), nullptr);
    EXPECT_FALSE(world.IsValidEntity(sEntityIdentifier{ENTITY_UNIT, 0}));
    EXPECT_FALSE(world.IsBlockedPos(pos2{10, 10}));
    EXPECT_EQ(world.CreateUnit("man.ent", pos3{}), nullptr);
    EXPECT_EQ(world.CreateKid(pos3{}), nullptr);
    world.AddNewJob(eJobState(1), sEntityIdentifier{}, true);
    // Without a tavern or palace the defaults name kind 0 with id -1, the same id an unplaced
    // entity holds.
    EXPECT_EQ(world.GetTavern(), (sEntityIdentifier{0, -1}));
    EXPECT_EQ(world.GetPalace(), (sEntityIdentifier{0, -1}));
}

TEST(OEntityDesc, RecordsStartEmpty) {
    TestEntityProto proto("thing.ent");
    OEntityDesc desc(&proto);
    EXPECT_EQ(desc.proto, &proto);
    EXPECT_EQ(desc.position.x, 0);
    EXPECT_EQ(desc.position.y, 0);
    EXPECT_EQ(desc.position.z, 0);
    EXPECT_EQ(desc.WindowPos.x, 0);
    EXPECT_EQ(desc.WindowPos.y, 0);
    EXPECT_FALSE(desc.frozen);
    EXPECT_EQ(OUnitDesc(&proto).direction, -1);
    EXPECT_EQ(OMiniGameEntityDesc(&proto).CreateParam, 0);
    OBuildingDesc building(&proto);
    EXPECT_EQ(building.ScriptName, "");
    EXPECT_EQ(building.BuildingNumber, 1u);
}

TEST(OEntityDesc, CreateEntityMakesTheProtoClassInTheWorld) {
    TestWorld world;
    TestEntityProto proto("thing.ent");
    OEntityDesc desc(&proto);
    OEntity* entity = desc.CreateEntity(&world);
    ASSERT_NE(entity, nullptr);
    auto* made = static_cast<TestEntity*>(entity);
    EXPECT_EQ(made->proto, &proto);
    EXPECT_EQ(made->world, &world);
    EXPECT_EQ(made->id, 0);
    EXPECT_EQ(world.added, std::vector<OEntity*>{entity});
    delete entity;

    // A description without a proto makes nothing and asks the world for no slot, so added keeps
    // its one entry.
    OEntityDesc none(nullptr);
    EXPECT_EQ(none.CreateEntity(&world), nullptr);
    EXPECT_EQ(world.added.size(), 1u);
}
