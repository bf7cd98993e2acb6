/*
 * Checks the mini-game prototypes that back the entity classes. A collection name maps to a
 * collection value only for the classes that accept it, and each prototype class reads its keys,
 * with their defaults, from its file. Frame lists stop at the first missing frame. Pictures come
 * from the shared sheet or from a separate file, and a missing one loads as empty. Background
 * pictures load when a world asks for them and are given back when the world ends. The crate
 * sheets read ahead by the loading screen make textures only on demand, and let them go at each
 * world end.
 */
#include "OMiniGameProto.h"

#include "FrameWorld.h"
#include "KGraphicHeadless.h"
#include "ODataHandler.h"
#include "OIniReader.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameBagBG.h"
#include "OMiniGameBoxBG.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameMillStone.h"
#include "OMiniGameStoneBG.h"
#include "OMiniGameUnit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Each case gives a name, its value and the kinds that accept it, where an empty list means every
// mini-game class. Names are matched as written, so "static", "LOGO" and "stone" keep their case.
TEST(CollectionType, NamesAreTakenOnlyByTheClassesThatAcceptThem) {
    const EntityKind kUnit = ENTITY_MINIGAME_UNIT, kBG = ENTITY_MINIGAME_BG,
                     kAnim = ENTITY_MINIGAME_ANIM_BG, kBag = ENTITY_MINIGAME_BAG_BG,
                     kMill = ENTITY_MINIGAME_MILL_STONE, kStone = ENTITY_MINIGAME_STONE_BG,
                     kGold = ENTITY_MINIGAME_GOLD_STONE;
    struct Case {
        const char* name;
        int value;
        std::vector<EntityKind> acceptedBy; // empty: every class
    };
    const Case cases[] = {
        {"BackGround", 0, {}},
        {"static", 1, {}},
        {"StaticAnim", 2, {}},
        {"LOGO", 3, {}},
        {"LogoFade", 4, {}},
        {"Production", 5, {}},
        {"Transport", 6, {}},
        {"AnimBackGround", 7, {kAnim}},
        {"Bag", 8, {kBag, kMill}},
        {"MillStone", 9, {kMill}},
        {"stone", 10, {kStone, kGold}},
        {"GoldStone", 11, {kGold}},
        {"Indicate", 12, {kBG}},
        {"Arrow", 13, {kAnim}},
        {"Ball", 14, {kBG}},
        {"Water", 15, {kBG}},
        {"Wheel", 16, {kAnim}},
        {"Order", 17, {kBG}},
        {"Rawing", 18, {kUnit}},
        {"Baked", 19, {kBG}},
        {"RawingIng", 20, {kUnit}},
    };
    for (const Case& c : cases) {
        // Every mini-game kind from unit to gold stone, inclusive, is tried against every name. It
        // must get the value when it accepts the name and -1 otherwise, e.g. "Bag" gives 8 for bag
        // and mill stone and -1 for the rest.
        for (int kind = ENTITY_MINIGAME_UNIT; kind <= int(ENTITY_MINIGAME_GOLD_STONE); kind++) {
            const bool accepted =
                c.acceptedBy.empty() || std::find(c.acceptedBy.begin(), c.acceptedBy.end(),
                                                  EntityKind(kind)) != c.acceptedBy.end();
            EXPECT_EQ(CollectionTypeOf(c.name, EntityKind(kind)), accepted ? c.value : -1)
                << c.name << " in kind " << kind;
        }
    }
    // Only exact names count: empty, plural, an inner space and a trailing space all give -1.
    for (const char* name : {"", "Stones", "Back Ground", "Rawing "})
        EXPECT_EQ(CollectionTypeOf(name, ENTITY_MINIGAME_BG), -1) << name;
    // Outside the mini-game kinds, and spelt with a capital S, the name gives -1.
    EXPECT_EQ(CollectionTypeOf("Static", ENTITY_BUILDING), -1);
}

// Every value below is read from the frame set's files. Where a key is absent, the class default
// shows instead, as with BGType -1 on the logo.
TEST(MiniGameProtos, EveryClassReadsItsKeysFromItsFile) {
    MiniGameHarness harness({"minigame_frame"}, true);
    auto* unit = harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, "frame_unit.ent");
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->MoveSpeed, 1.5f) << "only [Driver] sets MoveSpeed";
    EXPECT_EQ(unit->CollectionType, COLLECTION_STATIC);
    EXPECT_EQ(unit->LifeTime, 2);
    EXPECT_EQ(unit->MatchID, 3);
    EXPECT_EQ(unit->Quantity, 4);
    EXPECT_EQ(unit->Size, 1);
    EXPECT_EQ(unit->Pivot.x, 10);
    EXPECT_EQ(unit->ModelDir, harness.widgets.folders.Data("models/minigames/frame/unit"));

    auto* bg = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg.ent");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->Model, "bg");
    EXPECT_EQ(bg->CollectionType, COLLECTION_STATIC);
    EXPECT_FLOAT_EQ(bg->ScrollSpeedX, 1.0f);
    EXPECT_FLOAT_EQ(bg->FlashSpeed, 0.25f);
    EXPECT_EQ(bg->BGType, 2);
    EXPECT_EQ(bg->FilledBoxEnt, "frame_box.ent");
    EXPECT_TRUE(bg->FlipX);
    EXPECT_FALSE(bg->FlipY);
    auto* logo = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg_logo.ent");
    EXPECT_EQ(logo->BGType, -1) << "BGType's default";
    EXPECT_EQ(logo->CollectionType, COLLECTION_LOGO_FADE);
    EXPECT_FLOAT_EQ(logo->ZoomSpeed, 0.01f);
    // "stone" is accepted only by the stone and gold-stone classes, so the background class maps
    // it to COLLECTION_NONE.
    EXPECT_EQ(
        harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg_stone.ent")->CollectionType,
        COLLECTION_NONE)
        << "a picture does not take the stones' collection";
    auto* backdrop = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_backdrop.ent");
    EXPECT_EQ(backdrop->InitPos.x, 100);
    EXPECT_EQ(backdrop->InitPos.y, 50);

    EXPECT_EQ(harness.Find<OMiniGameBoxBGProto>(PROTO_BOX_BGS, "frame_box.ent")->BoxTopEnt,
              "frame_bg.ent");
    auto* arrow = harness.Find<OMiniGameAnimBGProto>(PROTO_ANIM_BGS, "frame_arrow.ent");
    EXPECT_EQ(arrow->CollectionType, COLLECTION_ARROW);
    EXPECT_EQ(arrow->LimitLeft, 30);
    // A negative limit is kept as read, so the right limit can lie below zero.
    EXPECT_EQ(arrow->LimitRight, -30);
    EXPECT_FLOAT_EQ(arrow->RotateSpeed, 3.0f);
    auto* belt = harness.Find<OMiniGameAnimBGProto>(PROTO_ANIM_BGS, "frame_anim.ent");
    EXPECT_FLOAT_EQ(belt->GlyphXOffsetMax, 40.0f);
    EXPECT_TRUE(belt->Loop);
    auto* bag = harness.Find<OMiniGameBagBGProto>(PROTO_BAG_BGS, "frame_bag.ent");
    EXPECT_EQ(bag->CollectionType, COLLECTION_BAG);
    EXPECT_EQ(bag->TextXOffset, 15);
    // A mill stone also accepts "Bag", so a slot read by that class keeps COLLECTION_BAG.
    auto* slot = harness.Find<OMiniGameMillStoneProto>(PROTO_MILL_STONES, "frame_millslot.ent");
    EXPECT_EQ(slot->CollectionType, COLLECTION_BAG);
    EXPECT_EQ(slot->MatchID, 1);
    EXPECT_FLOAT_EQ(slot->RotateMaxSpeed, 5.0f);
    auto* stone = harness.Find<OMiniGameStoneBGProto>(PROTO_STONE_BGS, "frame_stone.ent");
    EXPECT_EQ(stone->CollectionType, COLLECTION_STONE) << "\"stone\" in small letters";
    EXPECT_FLOAT_EQ(stone->ScrollSpeedX, 2.35f);
    EXPECT_EQ(stone->LifeTime, 5);
    EXPECT_EQ(stone->Score, 7);
    EXPECT_EQ(harness.Find<OMiniGameGoldStoneProto>(PROTO_GOLD_STONES, "frame_goldstone.ent")
                  ->CollectionType,
              COLLECTION_GOLDSTONE);

    // Without the keys: the folder is "models/" itself and no collection is taken.
    OMiniGameBoxBGProto bare("bare.ent");
    OIniReader empty;
    const char text[] = "[Base]\nClass=OMiniGameBoxBGProto\n";
    // sizeof includes the closing NUL, so one is subtracted to hand over only the text.
    empty.setIni(text, long(sizeof text - 1));
    bare.Init(&empty);
    EXPECT_EQ(bare.ModelDir, harness.widgets.folders.Data("models/"));
    EXPECT_EQ(bare.CollectionType, COLLECTION_NONE);
    EXPECT_EQ(bare.Pivot.x + bare.Pivot.y + bare.InitPos.x + bare.InitPos.y, 0);
}

// The unit has 8 frames and the gold stone 4, both loaded with the loading screen.
TEST(MiniGameProtos, FrameListsEndAtTheFirstMissingFrame) {
    MiniGameHarness harness({"minigame_frame"}, true);
    auto* unit = harness.Find<OMiniGameUnitProto>(PROTO_MINIGAME_UNITS, "frame_unit.ent");
    ASSERT_TRUE(unit->loaded) << "units load with the loading screen";
    EXPECT_EQ(unit->frames.sprites.size(), 8u);
    EXPECT_EQ(harness.Find<OMiniGameGoldStoneProto>(PROTO_GOLD_STONES, "frame_goldstone.ent")
                  ->frames.sprites.size(),
              4u);

    // A folder of its own with a gap after "0002".
    std::string glyphs;
    // Frames 0000 to 0002 exist, then 0003 is missing, so loading stops there at 3 frames,
    // although 0004 and 0005 are present.
    for (const char* name : {"0000", "0001", "0002", "0004", "0005"})
        glyphs += std::string("[") + name + "]\nSpriteFontFile=NULL\nWidth=4\nHeight=4\n";
    harness.widgets.folders.WriteData("models/gap/_glyphs.ini", glyphs);
    unit->ModelDir = harness.widgets.folders.Data("models/gap");
    // LoadData reads again from the changed ModelDir.
    unit->LoadData();
    EXPECT_EQ(unit->frames.sprites.size(), 3u);
    // UnLoadData empties the frame list and clears loaded, so a later LoadData starts over.
    unit->UnLoadData();
    EXPECT_TRUE(unit->frames.sprites.empty());
    EXPECT_FALSE(unit->loaded);
}

// The backdrop comes from its own file, 80 wide; the plain background comes from the sheet, 40 by
// 30.
TEST(MiniGameProtos, PicturesComeFromTheSheetOrFromAFileAndAMissingOneLoadsEmpty) {
    MiniGameHarness harness;
    auto* backdrop = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_backdrop.ent");
    auto* bg = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg.ent");
    backdrop->LoadData();
    bg->LoadData();
    EXPECT_TRUE(backdrop->picture.IsValid()) << "the separate JPEG file";
    EXPECT_EQ(backdrop->picture.GetWidth(), 80);
    EXPECT_TRUE(bg->picture.IsValid());
    EXPECT_EQ(bg->picture.GetWidth(), 40);
    EXPECT_EQ(bg->picture.GetHeight(), 30);

    // A model name with no picture still marks the prototype loaded, with an invalid picture,
    // rather than failing.
    bg->Model = "nothing";
    bg->LoadData();
    EXPECT_TRUE(bg->loaded);
    EXPECT_FALSE(bg->picture.IsValid());
}

// Backgrounds are left out at start and loaded by the first world that makes one. Two openings
// show that a prototype given back at a world's end loads again for the next world.
TEST(MiniGameProtos, PicturesLoadWhenAWorldAsksAndUnloadWhenAnyWorldEnds) {
    MiniGameHarness harness;
    auto* bg = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_bg.ent");
    auto* box = harness.Find<OMiniGameBoxBGProto>(PROTO_BOX_BGS, "frame_box.ent");
    EXPECT_FALSE(bg->loaded) << "the loading screen leaves mini-game pictures out";
    EXPECT_TRUE(box->loaded) << "crates load with the loading screen";

    for (int opening = 0; opening < 2; opening++) {
        auto world = harness.MakeWorld<FrameWorld>();
        // The upper-case name still finds frame_bg.ent, because the background loads from it.
        world->Make<OMiniGameBG>(harness.registry->CreateDefaultMiniGameBGDesc("FRAME_BG.ENT"));
        EXPECT_TRUE(bg->loaded) << opening;
        const int sheet = bg->picture.sheet;
        ASSERT_TRUE(gDataHandler.sheets.IsValid(sheet));
        world.reset();
        EXPECT_FALSE(bg->loaded) << opening;
        EXPECT_FALSE(bg->picture.IsValid());
        // Ending the world gives back only the mini-game backgrounds. The crate stays loaded for
        // the next opening.
        EXPECT_TRUE(box->loaded) << "only the mini-game backgrounds are given back";
    }
}

TEST(MiniGameProtos, TheirSheetsMakeTexturesOnlyWhenShownAndLetThemGoWhenAWorldEnds) {
    MiniGameHarness harness;
    // Checks that the index names a live sheet and returns its headless picture, or null when the
    // picture is of another type.
    auto headless = [](int sheet) {
        EXPECT_TRUE(gDataHandler.sheets.IsValid(sheet));
        return dynamic_cast<KGraphicHeadless*>(gDataHandler.sheets[sheet]->picture);
    };
    auto* box = harness.Find<OMiniGameBoxBGProto>(PROTO_BOX_BGS, "frame_box.ent");
    ASSERT_TRUE(box->loaded);
    KGraphicHeadless* picture = headless(box->picture.sheet);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->loadedOnDemand());
    // The loading screen reads their sheets ahead without making textures of them.
    const auto folders = harness.registry->StagedPictureFolders();
    EXPECT_FALSE(folders.empty());
    for (const auto& folder : folders)
        EXPECT_TRUE(folder.texturesOnDemand) << folder.folder;
    // A sheet loaded for anything else makes its texture at once, and keeps it.
    const int other =
        gDataHandler.GetNewSpriteFontIdx(gDataHandler.sheets[box->picture.sheet]->fileName.c_str());
    EXPECT_FALSE(headless(other)->loadedOnDemand());

    for (int opening = 1; opening <= 2; opening++) {
        auto world = harness.MakeWorld<FrameWorld>();
        // A background a world loads when it asks is drawn at once: its own file has its
        // texture made at the load.
        world->Make<OMiniGameBG>(
            harness.registry->CreateDefaultMiniGameBGDesc("frame_backdrop.ent"));
        auto* backdrop = harness.Find<OMiniGameBGProto>(PROTO_MINIGAME_BGS, "frame_backdrop.ent");
        EXPECT_FALSE(headless(backdrop->picture.sheet)->loadedOnDemand());
        world.reset();
        // Each world end releases the crate sheet's on-demand textures once more, so the count is
        // 1 after the first opening and 2 after the second.
        EXPECT_EQ(picture->texturesReleased(), opening);
    }
    // The sheet loaded the ordinary way is never released by a world end.
    EXPECT_EQ(headless(other)->texturesReleased(), 0);
    gDataHandler.sheets[other]->referenceCount = 1;
    gDataHandler.ReleaseSpriteFont(other);
}
