/*
 * Checks how a person's prototype reads its entity keys and the model folder's ini files into 512
 * animation entries, one per state and direction, and how it builds sprites from them. Most tests
 * describe a model with the kit's ModelFiles and write it into the scoped game folders. Proto()
 * then runs Init and LoadData on a new prototype. Later tests cover unloading and reloading
 * against the live sheet count of gDataHandler, the mapping from file and animation names, and the
 * registry path from entity files to persons.
 */
#include "OUnitProto.h"

#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "PeopleKit.h"
#include "PictureFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class UnitProtoFiles : public PeopleTest {};
} // namespace

// An empty key list and an empty ModelDir both fall back to "units/test" under "models". A
// ModelDir replaces that part of the path, while Model stays "test".
TEST_F(UnitProtoFiles, TheModelFolderIsModelDirOrUnitsAndTheModelBelowModels) {
    struct Case {
        std::string keys;
        std::string folder;
    };
    const Case cases[] = {
        {"", "models/units/test"},
        {"ModelDir=\n", "models/units/test"},
        {"ModelDir=people/x\n", "models/people/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // Proto appends the keys after "Model=test", so each case is a separately written entity
        // file read by a new prototype.
        OUnitProto* proto = Proto("man.ent", c.keys);
        EXPECT_EQ(proto->Model, "test");
        // folders.Data turns the relative folder into its path under the scoped data root, so the
        // comparison does not depend on where that root lies.
        EXPECT_EQ(proto->modelFolder, folders.Data(c.folder));
    }
}

TEST_F(UnitProtoFiles, InitNamesEveryAnimationAndReadsItsPivotAndFrameCount) {
    // The walk is written for direction 1 only, and the sweep as two single frames for direction 7
    // only. Every other entry has no keys at all.
    model.Strip(ANIM_STAND_MOVE, 8, {12, 38}, {1});
    model.Singles(ANIM_SPECIALS_SWEEP, 2, {5, 6}, {7});
    model.Write(folders);
    OUnitProto* proto = Proto();
    ASSERT_EQ(proto->animationData.size(), 512u);
    // The entries are laid out as state × 8 + direction. The name's last part is direction × 45,
    // so state 1, direction 1 gives index 9 and "_045".
    const OUnitProto::sAnimationData& walk = proto->animationData[1 * 8 + 1];
    EXPECT_EQ(walk.name, "test_stand_move_045");
    EXPECT_EQ(walk.pivot.x, 12);
    EXPECT_EQ(walk.pivot.y, 38);
    EXPECT_EQ(walk.frameCount, 8u);
    // Index 511 is the last state in direction 7, which is 315 degrees. Single frames write no
    // "_numframes.ini" line, so the count reads 0.
    const OUnitProto::sAnimationData& last = proto->animationData[511];
    EXPECT_EQ(last.name, "test_specials_sweep_315");
    EXPECT_EQ(last.pivot.x, 5);
    EXPECT_EQ(last.frameCount, 0u);
    EXPECT_EQ(proto->animationData[0].name, "test_stand_stop_000");
    EXPECT_EQ(proto->animationData[0].pivot.x, 0) << "a missing key reads 0";

    // Without the two files every pivot is (0, 0) and every animation single frames: nothing
    // exists, nothing is loaded.
    OUnitProto* bare = Proto("woman.ent", "ModelDir=empty\n");
    // No files exist in "models/empty", yet Init still names all 512 entries.
    ASSERT_EQ(bare->animationData.size(), 512u);
    EXPECT_EQ(bare->animationData[9].pivot.y, 0);
    for (unsigned i = 0; i < 512; i++)
        EXPECT_EQ(bare->Sprites(i), nullptr);
}

TEST_F(UnitProtoFiles, LoadDataMakesSingleFramesStripsAndNothingWithoutAPivot) {
    // Six single frames, a five-frame strip, a wave with a (0, 0) pivot and a dig strip are
    // written, all for direction 0 only.
    model.Singles(ANIM_STAND_STOP, 6, {12, 38}, {0});
    model.Strip(ANIM_STAND_MOVE, 5, {12, 38}, {0});
    // Frames and a pivot of (0, 0): the animation does not exist.
    model.Singles(ANIM_SPECIALS_WAVE, 3, {0, 0}, {0});
    // A strip named in "_numframes.ini" without a sprite: an empty list.
    model.Strip(ANIM_SPECIALS_DIG, 4, {3, 3}, {0});
    // Erasing from a position drops everything from the dig section to the end of the text. That
    // is only this section, because the shadow glyph is appended afterwards.
    model.glyphs.erase(model.glyphs.find("[test_specials_dig_000]"));
    // The shadow is a 16 × 6 glyph at (0, 400) on a "NULL" sheet, which has a size but no picture.
    model.Shadow();
    model.Write(folders);
    OUnitProto* proto = Proto();
    ASSERT_TRUE(proto->loaded);
    ASSERT_EQ(proto->animationSprites.size(), 512u);

    OSprites* singles = proto->Sprites(ANIM_STAND_STOP * 8);
    ASSERT_NE(singles, nullptr);
    EXPECT_FALSE(singles->inLine);
    // Frames are looked up as "_0000", "_0001" and so on, and the first missing number ends the
    // list.
    EXPECT_EQ(singles->sprites.size(), 6u) << "0000 to 0005; 0006 ends the list";

    OSprites* strip = proto->Sprites(ANIM_STAND_MOVE * 8);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->inLine);
    ASSERT_EQ(strip->sprites.size(), 1u);
    auto* frames = static_cast<OSpritesInLine*>(strip->sprites[0]);
    EXPECT_EQ(frames->frameCount, 5u);
    // The strip's glyph is 5 × 24 = 120 wide, and dividing by its 5 frames gives a frame width of
    // 24. The height stays at 40.
    EXPECT_EQ(frames->frameWidth, 24);
    EXPECT_EQ(frames->frameHeight, 40);

    // Frames exist for the wave, but a (0, 0) pivot means the animation gets no sprites at all.
    EXPECT_EQ(proto->Sprites(ANIM_SPECIALS_WAVE * 8), nullptr);
    ASSERT_NE(proto->Sprites(ANIM_SPECIALS_DIG * 8), nullptr);
    // The dig strip has a pivot and a frame count but no glyph, so it gets a sprite list that is
    // empty rather than null.
    EXPECT_TRUE(proto->Sprites(ANIM_SPECIALS_DIG * 8)->sprites.empty());
    EXPECT_EQ(proto->Sprites(ANIM_STAND_STOP * 8 + 1), nullptr) << "other directions lack it";
    EXPECT_TRUE(proto->shadow.IsValid());
    EXPECT_EQ(proto->shadow.GetWidth(), 16);
}

// With no glyph sections, a strip comes from "strips/<name>.png", each single frame from
// "<name>_NNNN.png", and the shadow from "_shadow.png".
TEST_F(UnitProtoFiles, StripsAndFramesWithoutASectionAreSeparatePictures) {
    // Only the pivots and frame counts; the pictures lie in the folder and in "strips".
    model.Strip(ANIM_STAND_MOVE, 4, {12, 38}, {2});
    model.Singles(ANIM_STAND_STOP, 2, {12, 38}, {2});
    // Clearing the glyph text leaves only the pivots and frame counts in the written ini files.
    model.glyphs.clear();
    model.Write(folders);
    const std::string dir = "models/units/test/";
    folders.WriteData(dir + "strips/test_stand_move_090.png",
                      encodePNG(solidPicture(96, 40, 1, 2, 3, 255)));
    folders.WriteData(dir + "test_stand_stop_090_0000.png",
                      encodePNG(solidPicture(24, 40, 1, 2, 3, 255)));
    folders.WriteData(dir + "test_stand_stop_090_0001.png",
                      encodePNG(solidPicture(24, 40, 1, 2, 3, 255)));
    folders.WriteData(dir + "_shadow.png", encodePNG(solidPicture(16, 6, 0, 0, 0, 128)));
    OUnitProto* proto = Proto();
    OSprites* strip = proto->Sprites(ANIM_STAND_MOVE * 8 + 2);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->sprites.size(), 1u);
    // The 96-wide strip picture over 4 frames gives a frame width of 24.
    EXPECT_EQ(static_cast<OSpritesInLine*>(strip->sprites[0])->frameWidth, 24);
    EXPECT_EQ(proto->Sprites(ANIM_STAND_STOP * 8 + 2)->sprites.size(), 2u);
    EXPECT_EQ(proto->shadow.GetHeight(), 6);
    // These are real pictures, not "NULL" sheets, so they count as live sheets.
    EXPECT_GT(gDataHandler.sheets.live, 0);
}

TEST_F(UnitProtoFiles, UnloadingGivesTheSpritesBackAndLoadingMakesThemAgain) {
    // The strip lies on a "NULL" sheet, so the shadow picture written next is the only live sheet.
    model.Strip(ANIM_STAND_MOVE, 4, {12, 38});
    model.Write(folders);
    folders.WriteData("models/units/test/_shadow.png",
                      encodePNG(solidPicture(16, 6, 0, 0, 0, 128)));
    OUnitProto* proto = Proto();
    ASSERT_EQ(gDataHandler.sheets.live, 1) << "the shadow's picture";
    // UnLoadData frees the sprites and the shadow but keeps what Init read. The pivot at index 9
    // (state 1, direction 1) is checked below to confirm that.
    proto->UnLoadData();
    EXPECT_FALSE(proto->loaded);
    EXPECT_TRUE(proto->animationSprites.empty());
    EXPECT_FALSE(proto->shadow.IsValid());
    EXPECT_EQ(gDataHandler.sheets.live, 0);
    EXPECT_EQ(proto->animationData[9].pivot.y, 38) << "names, pivots and counts stay";
    proto->LoadData();
    EXPECT_TRUE(proto->loaded);
    // Index 11 is state 1 in direction 3, rebuilt from the same files by LoadData.
    ASSERT_NE(proto->Sprites(ANIM_STAND_MOVE * 8 + 3), nullptr);
    EXPECT_EQ(proto->Sprites(ANIM_STAND_MOVE * 8 + 3)->sprites.size(), 1u);
    EXPECT_TRUE(proto->shadow.IsValid());
    // Destroying the prototype after a reload frees the shadow picture that the reload took.
    protos.clear();
    EXPECT_EQ(gDataHandler.sheets.live, 0) << "the destructor gives everything back";
}

// UnitTypeOf matches exact lower-case file names. "Boy.ent", "man" and unknown names give
// UNIT_OTHER, and only the four ordinary people are loaded before the main menu.
TEST(UnitProto, TheFileNameGivesTheKindOfPerson) {
    struct Case {
        const char* fileName;
        int type;
        bool preloaded;
    };
    const Case cases[] = {
        {"man.ent", UNIT_MAN, true},
        {"woman.ent", UNIT_WOMAN, true},
        {"girl.ent", UNIT_CHILD, true},
        {"boy.ent", UNIT_CHILD, true},
        {"zavorud.ent", UNIT_ZAVORUD, false},
        {"vavidado.ent", UNIT_VAVIDADO, false},
        {"zoverove.ent", UNIT_ZOVEROVE, false},
        {"queen01.ent", UNIT_QUEEN, false},
        {"queen02.ent", UNIT_QUEEN, false},
        {"vuzede.ent", UNIT_VUZEDE, false},
        {"Boy.ent", UNIT_OTHER, false},
        {"man", UNIT_OTHER, false},
        {"ghost.ent", UNIT_OTHER, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        EXPECT_EQ(OUnitProto::UnitTypeOf(c.fileName), c.type);
        OUnitProto proto(c.fileName);
        // The prototype is built from a file name alone without Init, so the type is set by hand
        // to what UnitTypeOf gives.
        proto.UnitType = OUnitProto::UnitTypeOf(c.fileName);
        EXPECT_EQ(proto.ShouldLoadBeforeMainMenu(), c.preloaded);
    }
}

// GetAnimationState compares names case-sensitively. Any name that is not one of the nine work
// animations, including "" and "specials_wave", gives the hammer.
TEST(UnitProto, WorkAnimationNamesMapToStatesAndTheHammerOtherwise) {
    struct Case {
        const char* name;
        eAnimationState state;
    };
    const Case cases[] = {
        {"specials_hammer", ANIM_SPECIALS_HAMMER},
        {"specials_woodcut", ANIM_SPECIALS_WOODCUT},
        {"specials_woodhack", ANIM_SPECIALS_WOODHACK},
        {"specials_scythe", ANIM_SPECIALS_SCYTHE},
        {"specials_dig", ANIM_SPECIALS_DIG},
        {"specials_hoe", ANIM_SPECIALS_HOE},
        {"specials_pickaxe", ANIM_SPECIALS_PICKAXE},
        {"specials_rake", ANIM_SPECIALS_RAKE},
        {"specials_broadcast", ANIM_SPECIALS_BROADCAST},
        {"specials_wave", ANIM_SPECIALS_HAMMER},
        {"Specials_Dig", ANIM_SPECIALS_HAMMER},
        {"", ANIM_SPECIALS_HAMMER},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OUnitProto::GetAnimationState(c.name), c.state) << c.name;
    // ModelFiles::Name builds file keys from this table, so these spellings must match the model
    // files.
    EXPECT_STREQ(animationStateNames[ANIM_SPECIALS_SWEEP], "specials_sweep");
    EXPECT_STREQ(animationStateNames[ANIM_LIE_SLEEP], "lie_sleep");
}

TEST_F(UnitProtoFiles, TheRegistryMakesPeopleFromOUnitProtoFiles) {
    OEntityProtoRegistry::ResetProtoClasses(); // other tests put classes of their own in
    // The list has a single entry, and the class key is written in lower case, yet the registry
    // still builds an OUnitProto.
    folders.WriteData("entities/entities.dat", "[ent]\nNum=1\n00=entities/units/Man.ent\n");
    folders.WriteData("entities/units/Man.ent", "[Base]\nClass=ounitproto\nModel=test\n");
    OEntityProtoRegistry registry;
    ASSERT_EQ(registry.GetList(PROTO_UNITS).size(), 1u);
    auto* proto = dynamic_cast<OUnitProto*>(registry.GetList(PROTO_UNITS)[0].get());
    ASSERT_NE(proto, nullptr);
    // The type comes from the capitalised file name, which UnitTypeOf does not match.
    EXPECT_EQ(proto->UnitType, UNIT_OTHER) << "Man.ent is not man.ent";
    // The lookup by "MAN.ENT" finds the prototype whatever the case, and after the call the
    // prototype is loaded.
    std::unique_ptr<OUnitDesc> desc = registry.CreateDefaultUnitDesc("MAN.ENT");
    ASSERT_EQ(desc->proto, proto);
    EXPECT_TRUE(proto->loaded);
    // The entity comes back as an owning raw pointer, so it is wrapped here and freed at the end
    // of the test.
    std::unique_ptr<OEntity> person(desc->CreateEntity(&world));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->kind, ENTITY_UNIT);
    EXPECT_EQ(static_cast<OUnit*>(person.get())->proto, proto);
}

TEST_F(UnitProtoFiles, TheSamplePeopleStandWalkAndGestureInEveryDirection) {
    OEntityProtoRegistry::ResetProtoClasses();
    // Generates the sample people files. LoadOneResource is then called until it returns true, one
    // resource per call.
    folders.Generate({"people"}, true);
    OEntityProtoRegistry registry;
    while (!registry.LoadOneResource()) {
    }
    const OEntityProtoRegistry::ProtoList& people = registry.GetList(PROTO_UNITS);
    ASSERT_EQ(people.size(), 4u);
    const struct {
        const char* name;
        int type;
        pos2 pivot;
        float frameWidth;
    } expected[] = {{"man.ent", UNIT_MAN, {12, 38}, 24},
                    {"woman.ent", UNIT_WOMAN, {12, 38}, 24},
                    {"boy.ent", UNIT_CHILD, {8, 26}, 16},
                    {"girl.ent", UNIT_CHILD, {8, 26}, 16}};
    // The prototypes are expected in the order man, woman, boy, girl. Children have 16-wide frames
    // and a (8, 26) pivot.
    for (size_t i = 0; i < people.size(); i++) {
        SCOPED_TRACE(expected[i].name);
        auto* proto = static_cast<OUnitProto*>(people[i].get());
        EXPECT_EQ(proto->name, expected[i].name);
        EXPECT_EQ(proto->UnitType, expected[i].type);
        EXPECT_TRUE(proto->loaded) << "loaded before the main menu";
        EXPECT_TRUE(proto->shadow.IsValid());
        for (unsigned d = 0; d < 8; d++) {
            for (auto [state, frames] : {std::pair{ANIM_STAND_STOP, 1u},
                                         {ANIM_STAND_MOVE, 8u},
                                         {ANIM_SPECIALS_HAPPY01, 4u}}) {
                // The stand, the walk and the first happy gesture must each be one strip in all
                // eight directions, with 1, 8 and 4 frames.
                const unsigned index = unsigned(state) * 8 + d;
                EXPECT_EQ(proto->animationData[index].pivot.x, expected[i].pivot.x);
                EXPECT_EQ(proto->animationData[index].pivot.y, expected[i].pivot.y);
                OSprites* sprites = proto->Sprites(index);
                ASSERT_NE(sprites, nullptr);
                ASSERT_EQ(sprites->sprites.size(), 1u);
                auto* strip = static_cast<OSpritesInLine*>(sprites->sprites[0]);
                EXPECT_EQ(strip->frameCount, frames);
                EXPECT_EQ(strip->frameWidth, expected[i].frameWidth);
            }
        }
        EXPECT_EQ(proto->Sprites(ANIM_SPECIALS_CAST * 8), nullptr) << "the wizard's alone";
    }
}
