#include "OHelpScreen.h"

#include "FakeRunningGame.h"
#include "PictureFiles.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// The exit button as an empty sprite in the top-right corner.
const char* const kExitGlyphs = "[bm_exitbutton_normal]\nSpriteFontFile=NULL\nWidth=60\n"
                                "Height=40\nIngameX=720\nIngameY=10\n";

// A help screen under a view probe that logs what bubbles out of it and deletes the help
// screen on MSG_HELP_CLOSED, as the mini-game views do.
class HelpScreenTest : public testing::Test {
protected:
    HelpScreenTest() {
        h.folders.WriteData("models/gui/buildmenu/_glyphs.ini", kExitGlyphs);
        view.At(&h.win.win, 0, 0, 800, 600);
        view.onMessage = [this](OGismo*, int message, int) {
            if (message != MSG_HELP_CLOSED)
                return false;
            delete help;
            help = nullptr;
            return true;
        };
    }
    ~HelpScreenTest() override { delete help; }

    OHelpScreen* Open(eMiniGameType type) {
        help = new OHelpScreen;
        help->Create(&view, type);
        return help;
    }
    void ClickExit() {
        h.win.MouseMove(740, 20);
        h.win.Click(740, 20);
    }
    void Steps(int count) {
        for (int i = 0; i < count && help; i++)
            h.Step();
    }

    ScopedProfile profile;
    WidgetHarness h;
    Log log;
    FakeRunningGame running{&log};
    OProbeGismo view{"view", &log};
    OHelpScreen* help = nullptr;
};

} // namespace

TEST_F(HelpScreenTest, EachGameShowsItsHelpPictureInTheProfilesLanguage) {
    struct Case {
        eMiniGameType type;
        const char* file; // below models/help_screens; null: no picture
    } cases[] = {
        {MINIGAME_SAWMILL, "help_sawmill_us_english.jpg"},
        {MINIGAME_GOLDMINE, "help_goldmine_us_english.jpg"},
        {MINIGAME_FARM, "help_farm_us_english.jpg"},
        {MINIGAME_WATERMILL, "help_watermill_us_english.jpg"},
        {MINIGAME_TAVERN, "help_tavern_us_english.jpg"},
        {MINIGAME_STONEMINE, "help_stonemine_us_english.jpg"},
        {MINIGAME_WINDMILL, "help_windmill_us_english.jpg"},
        {MINIGAME_NONE, nullptr},
        {eMiniGameType(8), nullptr},
    };
    // Each picture its own width, so that the one loaded tells which file it was.
    for (int i = 0; i < 7; i++)
        h.folders.WriteData(std::string("models/help_screens/") + cases[i].file,
                            encodeJPEG(solidPicture(100 + i, 60, 200, 180, 140, 255)));
    ASSERT_EQ(gProfile.Locale, "US_ENGLISH");
    for (int i = 0; i < int(std::size(cases)); i++) {
        SCOPED_TRACE(cases[i].type);
        Open(cases[i].type);
        EXPECT_EQ(help->parent, &view);
        EXPECT_EQ(help->width, 800);
        if (cases[i].file) {
            EXPECT_EQ(help->helpPicture.parent, help);
            EXPECT_TRUE(help->helpPicture.sprite.IsValid());
            EXPECT_EQ(help->helpPicture.sprite.GetWidth(), 100 + i);
        } else {
            EXPECT_EQ(help->helpPicture.parent, nullptr);
        }
        EXPECT_FALSE(help->helpPicture.mouseEnabled);
        EXPECT_EQ(help->exitButton.x, 720);
        EXPECT_EQ(view.keyFocusChild, help);
        delete help;
        help = nullptr;
    }
}

TEST_F(HelpScreenTest, AMissingPictureStillLeavesAWorkingScreen) {
    gProfile.Locale = "KLINGON";
    Open(MINIGAME_FARM);
    EXPECT_FALSE(help->helpPicture.sprite.IsValid());
    Steps(12);
    ClickExit();
    Steps(20);
    EXPECT_EQ(help, nullptr);
}

TEST_F(HelpScreenTest, TheExitFadesOutThenRaisesOnChestClosedBeforeReportingOnce) {
    h.folders.WriteData("models/help_screens/help_farm_us_english.jpg",
                        encodeJPEG(solidPicture(800, 600, 200, 180, 140, 255)));
    Open(MINIGAME_FARM);
    EXPECT_TRUE(help->fadeInRequest);
    Steps(12);
    // The picture covers the button but lets the click through.
    ClickExit();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->resultCode, OHelpScreen::CLOSING);
    Steps(3);
    float alpha = help->alpha;
    EXPECT_LT(alpha, 1.0f);
    // A second click while closing changes nothing: the fade goes on.
    ClickExit();
    Steps(1);
    EXPECT_LT(help->alpha, alpha);
    Steps(20);
    EXPECT_EQ(help, nullptr);
    // The button's presses pass through to the view.
    EXPECT_EQ(ProbeMessages(log),
              (Log{"view msg 28 0", "view msg 28 0", "event OnChestClosed", "view msg 101 0"}));
}

TEST_F(HelpScreenTest, AFadeOutNotStartedByTheExitSendsNothing) {
    Open(MINIGAME_TAVERN);
    Steps(12);
    help->fadeOutRequest = true;
    Steps(20);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(ProbeMessages(log), (Log{"view msg 91 0"}));
    // Keys are not the help screen's: they go on to the view.
    h.win.Key(EVENT_KEYDOWN, 10);
    EXPECT_EQ(log.back(), "view keydown 10");
}

TEST_F(HelpScreenTest, TheSampleDataHasAPictureForEveryGameAndAnExitBesideIt) {
    h.folders.Generate({"gameview"});
    for (int type = MINIGAME_SAWMILL; type <= MINIGAME_WINDMILL; type++) {
        SCOPED_TRACE(type);
        Open(eMiniGameType(type));
        ASSERT_TRUE(help->helpPicture.sprite.IsValid());
        ASSERT_TRUE(help->exitButton.spriteNormal.IsValid());
        // The exit button stands in the corner the picture leaves free.
        EXPECT_GE(help->exitButton.x, help->helpPicture.sprite.GetWidth());
        delete help;
        help = nullptr;
    }
    Open(MINIGAME_FARM);
    Steps(12);
    const int x = int(help->exitButton.x + help->exitButton.width / 2);
    const int y = int(help->exitButton.y + help->exitButton.height / 2);
    h.win.MouseMove(x, y);
    h.win.Click(x, y);
    Steps(20);
    EXPECT_EQ(help, nullptr);
}
