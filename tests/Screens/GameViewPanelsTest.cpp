// The kingdom view of the sample mission with the real bars and panels of this library.

#include "GameViewPanels.h"
#include "MissionHarness.h"
#include "OBuildMenu.h"
#include "OCutscene.h"
#include "ODiary.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OMerchant.h"
#include "OOrbMenu.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OWorld.h"

#include <gtest/gtest.h>

namespace {

// Installs the game view panels before the mission harness starts. On teardown the game is deleted
// and nulled before they are uninstalled, so the view and its panels are gone by the time they are
// removed.
class GameViewPanelsTest : public testing::Test {
protected:
    GameViewPanelsTest() {
        InstallGameViewPanels();
        t.Start();
    }
    ~GameViewPanelsTest() override {
        delete t.game;
        t.game = nullptr;
        UninstallGameViewPanels();
    }
    OGameView& View() { return *t.game->view; }

    // The sample data areas that the mission, the view and each panel opened below read from.
    MissionHarness t{{"entities", "people", "texts", "world", "missions", "gameview", "buildings",
                      "loading", "fonts", "buildmenu", "diary", "merchant", "cutscene", "dialog"}};
};

// Each message sent to the view opens or closes its panel, and the panel made is checked as the
// real class. MSG_CHEST_CLOSED with 2 leaves the bar's clicks off. The merchant panel takes its
// number from the world's merchant ship, so 2 set there shows up as 2 in the panel.
TEST_F(GameViewPanelsTest, TheViewMakesTheRealBarsAndPanels) {
    ASSERT_NE(dynamic_cast<OResourceBar*>(View().resourceBar), nullptr);
    EXPECT_EQ(static_cast<OResourceBar*>(View().resourceBar)->type, MINIGAME_NONE);
    auto* bar = dynamic_cast<OGUIBar*>(View().guiBar);
    ASSERT_NE(bar, nullptr);

    View().CallGismo(MSG_OPEN_BUILD_MENU, 0);
    EXPECT_NE(dynamic_cast<OBuildMenu*>(View().buildMenu), nullptr);
    View().CallGismo(MSG_BUILD_MENU_EXIT, 0);
    EXPECT_EQ(View().buildMenu, nullptr);
    View().CallGismo(MSG_OPEN_DIARY, 0);
    EXPECT_NE(dynamic_cast<ODiary*>(View().diary), nullptr);
    View().CallGismo(MSG_OPEN_CHEST, 0);
    EXPECT_NE(dynamic_cast<OOrbMenu*>(View().chest), nullptr);
    View().CallGismo(MSG_CHEST_CLOSED, 2);
    EXPECT_FALSE(bar->guiBarClicksEnabled) << "a potion is in hand";
    View().CallGismo(MSG_OPEN_SCREENSAVER, 0);
    EXPECT_NE(dynamic_cast<OScreenSaver*>(View().screenSaver), nullptr);

    t.game->logic->world->merchant.shipNo = 2;
    View().ShowMerchantShipInside();
    auto* merchant = dynamic_cast<OMerchant*>(View().merchant);
    ASSERT_NE(merchant, nullptr);
    EXPECT_EQ(merchant->merchant, 2u);
    OGameView::Panels.HideMerchantScroll(merchant);
    EXPECT_FALSE(merchant->scrollButton.visible);

    // Starts the cutscene named m02_cut with a message count of 3, both of which are read back
    // through the panel.
    View().StartCutscene("m02_cut", 3, 2);
    auto* cutscene = dynamic_cast<OCutscene*>(View().cutscene);
    ASSERT_NE(cutscene, nullptr);
    EXPECT_EQ(OGameView::Panels.CutsceneName(cutscene), "m02_cut");
    EXPECT_EQ(cutscene->messageCount, 3u);
    EXPECT_NE(OCutscene::DeleteVuzede, nullptr);
}

} // namespace
