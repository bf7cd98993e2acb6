// Scenery: placing at a height, scrolling, coming back, the ships' self-freeze with its hold
// and its right-hand exit, the drawing and the save block.

#include "OBackGround.h"

#include "FakeRunningGame.h"
#include "GameFolders.h"
#include "KRandom.h"
#include "OBackGroundProto.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "PictureFiles.h"
#include "SaveText.h"
#include "TestWorld.h"
#include "WidgetHarness.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A "_glyphs.ini" section on the sheet "scenery.png".
std::string Glyph(const std::string& name, int x, int y, int w, int h) {
    // The sheet position and size make the glyph's picture; for example, Glyph("sea", 0, 0, 800,
    // 60) gives an 800-wide sea.
    return Format("[%s]\nSpriteFontFile=scenery.png\nPosX=%d\nPosY=%d\nWidth=%d\nHeight=%d\n",
                  name.c_str(), x, y, w, h);
}

class Scenery : public testing::Test {
protected:
    Scenery() {
        // Headless graphics let pictures load and draws be recorded without a display. The empty
        // script clears draws left over from another test, and the 1024 × 512 sheet covers every
        // glyph rectangle used below.
        ZADA::setHeadlessGraphics(true);
        folders.app->setMilliseconds(1000);
        KRandom::script({});
        folders.WriteData("spritefonts/scenery.png",
                          encodePNG(solidPicture(1024, 512, 40, 90, 160, 255)));
    }
    ~Scenery() override {
        // Entities go before the prototypes they were made from. gProfile is restored because the
        // tests change ScreenSaverActive.
        entities.clear();
        protos.clear();
        KRandom::script({});
        gProfile = savedProfile;
        ZADA::setHeadlessGraphics(false);
    }

    // A prototype "<name>.ent" of the model "<name>" in models/backgrounds/<name> whose
    // "_glyphs.ini" is glyphs (the picture 100 × 50 when empty).
    OBackGroundProto* Proto(const std::string& name, const std::string& keys,
                            std::string glyphs = "") {
        if (glyphs.empty())
            glyphs = Glyph(name, 0, 0, 100, 50);
        folders.WriteData("models/backgrounds/" + name + "/_glyphs.ini", glyphs);
        std::string path =
            folders.WriteData("entities/" + name + ".ent",
                              "[Base]\nClass=OBackGroundProto\nModel=" + name + "\n" + keys);
        OIniReader ini;
        // EXPECT rather than ASSERT: a failed read is reported, but the prototype is still built.
        EXPECT_TRUE(ini.SetIni(path.c_str()));
        protos.push_back(std::make_unique<OBackGroundProto>(name + ".ent"));
        // Init reads the keys and LoadData then loads the pictures from the glyph file written
        // above.
        protos.back()->Init(&ini);
        protos.back()->LoadData();
        return protos.back().get();
    }
    OBackGround* Place(OBackGroundProto* proto, pos2 windowPos, bool frozen = false) {
        OEntityDesc desc(proto);
        desc.WindowPos = windowPos;
        desc.frozen = frozen;
        // CreateEntity returns an OEntity, which is cast to the scenery class and owned by
        // entities.
        entities.emplace_back(static_cast<OBackGround*>(desc.CreateEntity(&world)));
        return entities.back().get();
    }
    // The blits drawn since the last call, as {source x1, y1, x2, y2, destination x, y}.
    std::vector<std::vector<float>> Drawn(const OBackGroundProto* proto) {
        std::vector<std::vector<float>> blits;
        // The draws are looked up through one of the prototype's sprites; split prototypes draw
        // only their split pictures.
        const OSprite& any =
            proto->splitPictures.empty() ? proto->picture : proto->splitPictures.front();
        for (const KDrawCall& call : WidgetHarness::TakeDraws(any))
            if (call.op == "blitAlphaRectF")
                blits.push_back({call.args.begin(), call.args.begin() + 6});
        return blits;
    }

    ScopedGameFolders folders;
    TestWorld world;
    OProfile savedProfile = gProfile;
    std::vector<std::unique_ptr<OBackGroundProto>> protos;
    std::vector<std::unique_ptr<OBackGround>> entities;
};

using Blits = std::vector<std::vector<float>>;

TEST_F(Scenery, ReadsItsKeysWithHalfTheScrollSpeed) {
    OBackGroundProto* proto =
        Proto("ship", "ScrollSpeedX=-3000\nMinY=10\nMaxY=40\nFrequency=3\nSelfFreeze=TRUE\n"
                      "Wave=1\nMouseClickEnabled=true\nTiled=false\nSplittedTextures=0\n"
                      "[Positions]\nPivotX=5\nPivotY=6\nFlag02X=7\nFlag02Y=0\n");
    // -3000 is read as -1.5 a tick, so -2000 in later tests moves one pixel each GameRefresh.
    EXPECT_EQ(proto->scrollSpeed, -1.5f);
    EXPECT_EQ(proto->MinY, 10);
    EXPECT_EQ(proto->MaxY, 40);
    EXPECT_EQ(proto->Frequency, 3);
    EXPECT_TRUE(proto->SelfFreeze);
    EXPECT_TRUE(proto->Wave);
    EXPECT_TRUE(proto->MouseClickEnabled);
    EXPECT_FALSE(proto->Tiled);
    EXPECT_TRUE(proto->HasPosition(SCENERY_PIVOT));
    EXPECT_TRUE(proto->HasPosition(SCENERY_FLAG02));
    // Flag02 counts because both of its keys are there, Y=0 included; Flag01 has none.
    EXPECT_FALSE(proto->HasPosition(SCENERY_FLAG01));
    EXPECT_EQ(proto->ModelDir, folders.Data("models/backgrounds/ship"));
    EXPECT_TRUE(proto->loaded);
    EXPECT_EQ(proto->Width(), 100);
    EXPECT_FALSE(proto->ShouldLoadBeforeMainMenu());
    proto->UnLoadData();
    // Unloading drops the picture, so the width falls back to 0.
    EXPECT_FALSE(proto->loaded);
    EXPECT_FALSE(proto->picture.IsValid());
    EXPECT_EQ(proto->Width(), 0);
}

TEST_F(Scenery, IsPlacedAtItsHeightRange) {
    struct Case {
        const char* keys;
        std::initializer_list<int> draws;
        float y;
    };
    const Case cases[] = {
        {"MinY=200\nMaxY=200\n", {}, 210},    // pivot 10 below the top
        {"MinY=0\nMaxY=0\n", {}, 80},         // the placement: 70 + 10
        {"MinY=100\nMaxY=300\n", {250}, 160}, // 100 + 250 mod 200 + 10
        {"MinY=0\nMaxY=50\n", {123}, 33},     // 0 + 123 mod 50 + 10
        {"MinY=300\nMaxY=100\n", {7}, 317},   // the range is taken unsigned
    };
    for (const Case& c : cases) {
        OBackGroundProto* proto =
            Proto("cloud", std::string(c.keys) + "[Positions]\nPivotX=4\nPivotY=10\n");
        KRandom::script(c.draws);
        OBackGround* cloud = Place(proto, {30, 70});
        EXPECT_EQ(cloud->position.y, c.y) << c.keys;
        // x is the placement plus the pivot, 30 + 4, in every case.
        EXPECT_EQ(cloud->position.x, 34) << c.keys;
        // Each case uses exactly the draws scripted for it.
        EXPECT_EQ(KRandom::scriptLeft(), 0) << c.keys;
    }
    // An exact position stays as given, apart from the height rule.
    OEntityDesc desc(Proto("rock", ""));
    desc.position = {0, 0, 5};
    std::unique_ptr<OEntity> rock(desc.CreateEntity(&world));
    EXPECT_EQ(static_cast<OBackGround*>(rock.get())->position.z, 5);
}

TEST_F(Scenery, LeavingOnTheLeftItComesBackFromTheRightAfterAPause) {
    // 100 wide, one pixel a tick to the left.
    OBackGroundProto* cloud =
        Proto("cloud", "ScrollSpeedX=-2000\nFrequency=2\nMinY=100\nMaxY=300\n");
    KRandom::script({0});
    OBackGround* c = Place(cloud, {-99, 0});
    ASSERT_EQ(c->position.y, 100);
    c->GameRefresh();
    // Leaving needs x to pass minus its width, 100, so it takes one more pixel.
    EXPECT_EQ(c->position.x, -100) << "not yet gone";
    struct Return {
        int draw, heightDraw;
        float x, y;
    };
    for (const Return& r :
         {Return{0, 50, 960, 150}, Return{2999, 399, 3959, 299}, Return{3000, 0, 960, 100}}) {
        c->position.x = -100;
        KRandom::script({r.draw, r.heightDraw});
        c->GameRefresh();
        EXPECT_EQ(c->position.x, r.x);
        EXPECT_EQ(c->position.y, r.y);
        EXPECT_FALSE(c->IsFrozen());
    }
    // Over many returns every x lies between 960 and 3959.
    KRandom::seed(7);
    for (int i = 0; i < 500; i++) {
        // Half a pixel beyond -100, so every tick leaves and draws a new place.
        c->position.x = -100.5f;
        c->GameRefresh();
        ASSERT_GE(c->position.x, 960);
        ASSERT_LE(c->position.x, 3959);
    }
}

TEST_F(Scenery, TiledSceneryWrapsToItsPivot) {
    OBackGroundProto* sea =
        Proto("sea", "ScrollSpeedX=-4000\nTiled=true\n", Glyph("sea", 0, 0, 800, 60));
    // 800 wide at two pixels a tick: -798 reaches -800 without leaving, and the next step to -802
    // leaves.
    OBackGround* s = Place(sea, {-798, 400});
    KRandom::script({5});
    s->GameRefresh();
    EXPECT_EQ(s->position.x, -800);
    s->GameRefresh();
    // It jumps to its pivot x, 0 here, not to -802 + 800.
    EXPECT_EQ(s->position.x, 0);
    EXPECT_EQ(s->position.y, 400);
    EXPECT_EQ(KRandom::scriptLeft(), 1) << "no pause: nothing is drawn at random";
}

TEST_F(Scenery, AShipWaitsBeforeTheArrivalLineWhileNobodyCouldSeeItArrive) {
    OBackGroundProto* ship = Proto("ship", "ScrollSpeedX=-2000\nSelfFreeze=true\n");
    OBackGround* s = Place(ship, {30, 100});
    // Without a running game nothing holds it.
    gProfile.ScreenSaverActive = true;
    s->GameRefresh();
    EXPECT_EQ(s->position.x, 29);

    std::vector<std::string> log;
    FakeRunningGame game(&log);
    // Put back at 30 each time, so that every hold shows as an unchanged x.
    s->position.x = 30;
    game.kingdomViewHidden = true;
    for (int i = 0; i < 3; i++)
        s->GameRefresh();
    EXPECT_EQ(s->position.x, 30) << "held while a mini-game hides the kingdom";
    game.kingdomViewHidden = false;
    s->GameRefresh();
    EXPECT_EQ(s->position.x, 30) << "the screen saver holds it too";
    gProfile.ScreenSaverActive = false;
    s->GameRefresh();
    EXPECT_EQ(s->position.x, 29);
    // Past the line it sails on whatever happens.
    s->position.x = 26.5f;
    game.kingdomViewHidden = true;
    s->GameRefresh();
    // 26.5 lies past the line, so even a hidden kingdom view does not stop it.
    EXPECT_EQ(s->position.x, 25.5f);
    // Gone on the left, it parks frozen at x 800.
    s->position.x = -99.5f;
    // -99.5 - 1 passes the 100-wide picture on the left.
    s->GameRefresh();
    EXPECT_EQ(s->position.x, 800);
    EXPECT_TRUE(s->IsFrozen());
    s->GameRefresh();
    EXPECT_EQ(s->position.x, 800);
    // Leaving on the left starts nothing in the running game, unlike the right-hand exit below.
    EXPECT_TRUE(log.empty());
}

TEST_F(Scenery, ASelfFreezingShipLeavingOnTheRightStartsTheAirship) {
    OBackGroundProto* ship =
        Proto("ship", "ScrollSpeedX=2000\nSelfFreeze=true\n[Positions]\nPivotX=10\nPivotY=1\n");
    OBackGround* s = Place(ship, {1000, 100}); // x 1010
    std::vector<std::string> log;
    {
        FakeRunningGame game(&log);
        // One pixel to the right takes it out past the right-hand exit.
        s->GameRefresh();
        EXPECT_EQ(s->position.x, -181);
        EXPECT_TRUE(s->IsFrozen());
        EXPECT_EQ(log, std::vector<std::string>{"unfreeze icd_ship_big.ent"});
    }
    // Without a running game it parks all the same and starts nothing.
    s->Freeze(false);
    s->position.x = 1010;
    s->GameRefresh();
    EXPECT_EQ(s->position.x, -181);
    EXPECT_TRUE(s->IsFrozen());
    // Scenery that does not freeze itself sails on.
    OBackGround* cloud = Place(Proto("cloud", "ScrollSpeedX=2000\n"), {1500, 0});
    cloud->GameRefresh();
    EXPECT_EQ(cloud->position.x, 1501);
}

TEST_F(Scenery, DrawsItsPictureFlagsAndPropellersFromItsPivot) {
    const std::string glyphs =
        Glyph("ship", 0, 0, 100, 50) + Glyph("Flag_0000", 0, 100, 10, 10) +
        Glyph("Flag_0001", 10, 100, 10, 10) + Glyph("Propeller_0000", 0, 200, 8, 8) +
        Glyph("Propeller_0001", 8, 200, 8, 8) + Glyph("Propeller_0002", 16, 200, 8, 8) +
        Glyph("Propeller_0003", 24, 200, 8, 8) + Glyph("Propeller_0004", 32, 200, 8, 8);
    OBackGroundProto* ship =
        Proto("ship",
              "[Positions]\nPivotX=50\nPivotY=40\nFlag01X=5\nFlag01Y=1\nFlag02X=20\nFlag02Y=2\n"
              "Flag03X=30\nFlag03Y=3\nPropeller01X=60\nPropeller01Y=6\nPropeller03X=80\n"
              "Propeller03Y=8\n",
              glyphs);
    ASSERT_EQ(ship->flagFrames.sprites.size(), 2u);
    ASSERT_EQ(ship->propellerFrames.sprites.size(), 5u);
    // The picture's corner is the position minus the pivot, (200, 300), and each flag or propeller
    // is drawn at that corner plus its own offset, for example Flag02 at 200 + 20, 300 + 2.
    OBackGround* s = Place(ship, {200, 300}); // the pivot at (250, 340)
    // Empties the draw log, so the comparison below sees only this Render.
    Drawn(ship);
    s->flagFrame = 1.9f;
    // The counters are truncated: 1.9 draws flag frame 1 and 3.2 draws propeller frame 3.
    // Propeller02 has no position, so only two propellers appear.
    s->propellerFrame = 3.2f;
    s->Render();
    EXPECT_EQ(Drawn(ship), (Blits{
                               {0, 0, 100, 50, 200, 300},
                               // flag frames 1, then 1 + 3 and 1 + 6 round two frames
                               {10, 100, 20, 110, 205, 301},
                               {0, 100, 10, 110, 220, 302},
                               {10, 100, 20, 110, 230, 303},
                               // propeller frame 3; the third three on, round five frames
                               {24, 200, 32, 208, 260, 306},
                               {8, 200, 16, 208, 280, 308},
                           }));
    // A counter past the frames draws frame 0; frozen scenery draws nothing.
    s->flagFrame = 7;
    s->Render();
    // Index 1 is the first flag, now at source x 0.
    EXPECT_EQ(Drawn(ship)[1], (std::vector<float>{0, 100, 10, 110, 205, 301}));
    s->Freeze(true);
    s->Render();
    EXPECT_TRUE(Drawn(ship).empty());
}

TEST_F(Scenery, FlagsAndPropellersAdvanceAFrameAboutEveryFourTicks) {
    const std::string glyphs = Glyph("ship", 0, 0, 100, 50) + Glyph("Flag_0000", 0, 100, 10, 10) +
                               Glyph("Flag_0001", 10, 100, 10, 10);
    OBackGround* s = Place(Proto("ship", "[Positions]\nFlag01X=5\nFlag01Y=1\n", glyphs), {0, 0});
    std::vector<int> frames;
    for (int tick = 0; tick < 12; tick++) {
        s->GameRefresh();
        // Truncated as Render does: four ticks a frame, back to frame 0 after the two flag frames.
        frames.push_back(int(s->flagFrame));
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(s->propellerFrame, 0) << "no propellers: the counter stays at 0";
}

TEST_F(Scenery, WavesTiledCopiesAndSplitPictures) {
    OBackGroundProto* sea = Proto("sea", "Wave=true\nTiled=true\n", Glyph("sea", 0, 0, 300, 60));
    OBackGround* s = Place(sea, {0, 400});
    Drawn(sea);
    std::vector<float> ys;
    for (int step = 0; step < 3; step++) {
        s->Render();
        const Blits drawn = Drawn(sea);
        ASSERT_EQ(drawn.size(), 2u) << "the picture and its copy to the right";
        // The copy starts one picture width, 300, to the right, at the same y.
        EXPECT_EQ(drawn[1][4], 300);
        EXPECT_EQ(drawn[1][5], drawn[0][5]);
        ys.push_back(drawn[0][5]);
    }
    for (int step = 0; step < 3; step++)
        EXPECT_NEAR(ys[size_t(step)], 400 + std::sin((step + 1) * 2 / 57.295776) * 3, 1e-4);
    EXPECT_EQ(s->waveAngle, 6);
    s->waveAngle = 360;
    s->Render();
    EXPECT_EQ(s->waveAngle, 0) << "past 360 it starts over";
    // The menu's title bobs out of step.
    EXPECT_EQ(Place(Proto("menu_velmarra", "Wave=true\n"), {0, 0})->wavePhase, 30);
    EXPECT_EQ(Place(Proto("menu_sky", "Wave=false\n"), {0, 0})->wavePhase, 0);

    // Split pictures side by side, the first again when tiled; no wave for them.
    OBackGroundProto* wide =
        Proto("wide", "SplittedTextures=3\nTiled=true\nWave=true\n",
              Glyph("wide_split1", 0, 0, 100, 20) + Glyph("wide_split2", 0, 20, 120, 20) +
                  Glyph("wide_split3", 0, 40, 80, 20));
    ASSERT_EQ(wide->splitPictures.size(), 3u);
    // The width is the sum of the split pictures: 100 + 120 + 80.
    EXPECT_EQ(wide->Width(), 300);
    OBackGround* w = Place(wide, {10, 5});
    Drawn(wide);
    w->Render();
    // Each split picture starts where the last ended (10, 110, 230), and the tiled copy of the
    // first starts at 10 + 300. y stays 5 because split pictures do not wave.
    EXPECT_EQ(Drawn(wide), (Blits{{0, 0, 100, 20, 10, 5},
                                  {0, 20, 120, 40, 110, 5},
                                  {0, 40, 80, 60, 230, 5},
                                  {0, 0, 100, 20, 310, 5}}));
    // A count beyond the pictures there are stops at the first missing one.
    EXPECT_EQ(Proto("short", "SplittedTextures=-1\n", Glyph("short_split1", 0, 0, 100, 20))
                  ->splitPictures.size(),
              1u);
}

TEST_F(Scenery, TheBlockKeepsThePlaceAndStartsTheAnimationsOver) {
    OBackGround* s = Place(Proto("ship", "SelfFreeze=true\n"), {12, 34});
    s->Freeze(true);
    s->flagFrame = 1.5f;
    s->propellerFrame = 2.25f;
    const std::string text = SavedText(*s);
    // The position is written as 12, 34, 0 after two leading fields, followed by the two animation
    // counters.
    EXPECT_EQ(text, "1\n1\n12.000000\n34.000000\n0.000000\n1.500000\n2.250000\n");

    // A second ship placed elsewhere, so the loaded values visibly replace its placement.
    OBackGround* copy = Place(protos.back().get(), {0, 0});
    EXPECT_TRUE(LoadsFromText(*copy, text));
    EXPECT_TRUE(copy->IsFrozen());
    EXPECT_EQ(copy->position.x, 12);
    EXPECT_EQ(copy->position.y, 34);
    EXPECT_EQ(copy->flagFrame, 0);
    EXPECT_EQ(copy->propellerFrame, 0);
    // A cut-off block, a nan field and a non-number each make the load fail.
    for (const char* damaged : {"1\n1\n12.0\n", "1\n1\n1\n2\nnan\n0\n0\n", "x\n"})
        EXPECT_FALSE(LoadsFromText(*copy, damaged)) << damaged;
}

} // namespace
