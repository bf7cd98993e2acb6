/*
 * Tests the OMenu host that m.Open creates under the window. It loads the texts, builds the
 * scenery pictures, a world with its walkers and a mouse trail, and opens one sub-menu.
 * OnGismoCalling messages swap the open sub-menu and the backdrop pictures shown with it. Play or
 * Resume start a fade whose 33rd step closes every sub-menu and hands the start flags to the main
 * window. OpenMenus is the shared check on which sub-menus are open. m.Click and m.Steps drive the
 * host, and m.Take reads and empties the window's message log.
 */
#include "OMenu.h"

#include "MenuHost.h"
#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OConfirmMenu.h"
#include "OCredits.h"
#include "OMainMenu.h"
#include "OMenuWorld.h"
#include "OOptionsMenu.h"
#include "OParticleFrame.h"
#include "OPlayMenu.h"
#include "OProfileMenu.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextGismo.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Log = std::vector<std::string>;
using Names = std::set<std::string>;

namespace {

// The sub-menus the host's members hold, by name. Each held one must be a child of the host,
// and every child of the host that is not one of its own pictures and texts must be held.
Names OpenMenus(OMenu& host) {
    // Each of the host's eight sub-menu pointers with a name; a null pointer means that sub-menu
    // is closed.
    const std::pair<const char*, OGismo*> members[] = {
        {"main", host.mainMenu},
        {"exit", host.exitMenu},
        {"credits", host.credits},
        {"play", host.playMenu},
        {"newGame", host.newGameMenu},
        {"profile", host.profileMenu},
        {"deleteProfile", host.deleteProfileMenu},
        {"options", host.optionsMenu},
    };
    Names open;
    std::set<OGismo*> held;
    for (const auto& [name, menu] : members) {
        if (!menu)
            continue;
        open.insert(name);
        held.insert(menu);
        // A held sub-menu must hang directly under the host, not elsewhere in the tree.
        EXPECT_EQ(menu->parent, &host) << name;
    }
    // The host's eight own pictures and texts, which stay attached whatever sub-menu is open.
    const std::set<OGismo*> own = {&host.ground,      &host.blazeBase,  &host.blazeBody,
                                   &host.optionsBase, &host.darkHalf,   &host.viaduct,
                                   &host.noticeText,  &host.versionText};
    std::set<OGismo*> children;
    for (OGismo* child = host.firstChild; child; child = child->nextSibling) {
        if (!own.count(child))
            children.insert(child);
    }
    // Equality fails on a sub-menu left attached after its pointer was cleared, or a pointer kept
    // to a menu that was detached.
    EXPECT_EQ(children, held);
    return open;
}

// A host built with MenuHost's default settings.
class MenuTest : public testing::Test {
protected:
    MenuHost m;
};

} // namespace

TEST_F(MenuTest, CreateLoadsTheTextsAndBuildsTheSceneryTrailAndMainMenu) {
    // A message set before Create must be gone afterwards: the texts are replaced as a whole, not
    // merged.
    gProfile.Messages["from a mission"] = "dropped";
    OMenu* host = m.Open();
    EXPECT_EQ(gProfile.Messages.count("from a mission"), 0u);
    EXPECT_EQ(gProfile.Messages["Play"], "Play");
    ASSERT_NE(host->world, nullptr);
    // The world must exist with four live units.
    EXPECT_EQ(host->world->units.live, 4) << "the walkers";

    struct Picture {
        OPicture* picture;
        float x, y;
    } pictures[] = {
        {&host->ground, 0, 220},        {&host->blazeBase, 269, 218}, {&host->blazeBody, 0, 195},
        {&host->optionsBase, 269, 218}, {&host->darkHalf, 99, 170},   {&host->viaduct, 0, 80},
    };
    for (const Picture& p : pictures) {
        EXPECT_TRUE(p.picture->sprite.IsValid());
        EXPECT_EQ(p.picture->x, p.x);
        EXPECT_EQ(p.picture->y, p.y);
    }
    // The ground covers the full width and the 380 pixels from y 220 to the bottom at 600.
    EXPECT_EQ(host->ground.width, 800);
    EXPECT_EQ(host->ground.height, 380);
    // The main menu's backdrop: the blaze fading in, no options base, no dark half.
    EXPECT_TRUE(host->blazeBase.visible);
    EXPECT_TRUE(host->blazeBody.fadeInRequest);
    EXPECT_FALSE(host->optionsBase.visible);
    EXPECT_FALSE(host->darkHalf.visible);
    EXPECT_EQ(host->versionText.GetText(), "1.00");
    // The version text is centred on x 787, near the right edge, and the notice on x 75, near the
    // left.
    EXPECT_EQ(host->versionText.x + float(host->versionText.width / 2), 787);
    EXPECT_EQ(host->versionText.y, 583);
    EXPECT_FALSE(host->noticeText.GetText().empty());
    EXPECT_EQ(host->noticeText.x + float(host->noticeText.width / 2), 75);

    // Drawn in this order, the open sub-menu last.
    Log order;
    // Any child not named here becomes "?", so an extra child or a missing one makes the list
    // differ.
    for (OGismo* child = host->lastChild; child; child = child->prevSibling)
        order.push_back(child == &host->ground        ? "ground"
                        : child == &host->blazeBase   ? "blazeBase"
                        : child == &host->blazeBody   ? "blazeBody"
                        : child == &host->optionsBase ? "optionsBase"
                        : child == &host->darkHalf    ? "darkHalf"
                        : child == &host->viaduct     ? "viaduct"
                        : child == &host->noticeText  ? "notice"
                        : child == &host->versionText ? "version"
                        : child == host->mainMenu     ? "main"
                                                      : "?");
    EXPECT_EQ(order, (Log{"ground", "blazeBase", "blazeBody", "optionsBase", "darkHalf", "viaduct",
                          "notice", "version", "main"}));
    EXPECT_EQ(OpenMenus(*host), (Names{"main"}));
    // "mouse_menu" is the window's mouse trail, at the middle of the screen.
    EXPECT_NE(m.h.win.win.MouseTrailParticle, -1);
    EXPECT_EQ(m.Take(), Log{});
}

TEST_F(MenuTest, TheMainMenusPicturesAndTextsStandWholeOnTheScreenUnderTheTitle) {
    OMenu* host = m.Open();
    ASSERT_NE(host->mainMenu, nullptr);
    std::vector<std::pair<std::string, OGismo*>> pieces = {
        {"ground", &host->ground},       {"blazeBase", &host->blazeBase},
        {"blazeBody", &host->blazeBody}, {"optionsBase", &host->optionsBase},
        {"darkHalf", &host->darkHalf},   {"viaduct", &host->viaduct},
        {"notice", &host->noticeText},   {"version", &host->versionText}};
    // Every child of the main menu is checked, the welcome line included.
    for (OGismo* button = host->mainMenu->firstChild; button; button = button->nextSibling)
        pieces.push_back({"main menu button", button});
    for (const auto& [name, piece] : pieces) {
        SCOPED_TRACE(name);
        // Every piece must have width and fit the 800 by 600 screen.
        EXPECT_GT(piece->width, 0);
        EXPECT_GE(piece->x, 0);
        EXPECT_GE(piece->y, 0);
        EXPECT_LE(piece->x + float(piece->width), 800);
        // A line of text counts its font's size: the gap below its descenders may go.
        const auto* text = dynamic_cast<OTrueTypeTextGismo*>(piece);
        const auto* button = dynamic_cast<OTrueTypeButton*>(piece);
        const int height = text     ? FontSize(text->text)
                           : button ? FontSize(button->label)
                                    : piece->height;
        EXPECT_LE(piece->y + float(height), 600);
    }
    // The game's name bobs (3 pixels each way) above the viaduct, which would hide it.
    int titles = 0;
    // Background slots may be empty, so invalid indices are skipped.
    for (int i = 0; i < host->world->backGrounds.count; i++) {
        if (!host->world->backGrounds.IsValid(i))
            continue;
        const OBackGround* background = host->world->backGrounds[i];
        if (background->proto->name != "menu_velmarra.ent")
            continue;
        titles++;
        // The picture's top at rest is its position less the prototype's first position y. Three
        // more pixels allow for the upward bob, and the six added below cover both directions
        // before the viaduct's top.
        const float top = background->position.y - background->proto->positions[0].y - 3;
        EXPECT_GE(top, 0);
        EXPECT_LE(top + background->proto->picture.GetHeight() + 6, host->viaduct.y);
    }
    EXPECT_EQ(titles, 1) << "both menu missions show the game's name";
}

TEST_F(MenuTest, TheTableOpensExactlyOneSubMenuAtATime) {
    // Mission 3 and two profiles let each of these sub-menus open from the table.
    gProfile.Mission = 3;
    gProfile.Profiles = {{"Tester", 0}, {"Other", 1}};
    OMenu* host = m.Open();
    struct Step {
        int message;
        Names open;
    } steps[] = {
        {MSG_MENU_OPTIONS, {"options"}},   {MSG_MENU_MAIN, {"main"}},
        {MSG_MENU_CREDITS, {"credits"}},   {MSG_MENU_MAIN, {"main"}},
        {MSG_MENU_EXIT_CONFIRM, {"exit"}}, {MSG_MENU_MAIN, {"main"}},
        {MSG_MENU_PLAY, {"play"}},         {MSG_MENU_NEW_GAME, {"newGame"}},
        {MSG_MENU_PLAY, {"play"}},         {MSG_MENU_MAIN, {"main"}},
        {MSG_MENU_PROFILES, {"profile"}},  {MSG_MENU_DELETE_PROFILE, {"deleteProfile"}},
        {MSG_MENU_PROFILES, {"profile"}},  {MSG_MENU_PROFILES, {"profile"}},
        {MSG_MENU_MAIN, {"main"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        // Every step is handled, and exactly one sub-menu is open afterwards. Repeating
        // MSG_MENU_PROFILES still leaves a single profile menu.
        EXPECT_TRUE(host->OnGismoCalling(host, step.message, 0));
        EXPECT_EQ(OpenMenus(*host), step.open);
    }
    // The rest passes the host untouched.
    for (int message : {int(MSG_LOADING_DONE), 3, int(MSG_QUIT), int(MSG_START_GAME), 13,
                        int(MSG_BUTTON_CLICKED), int(MSG_BACK_TO_MENU), -1}) {
        SCOPED_TRACE(message);
        // Unhandled messages return false and leave the main menu open.
        EXPECT_FALSE(host->OnGismoCalling(host, message, 0));
        EXPECT_EQ(OpenMenus(*host), (Names{"main"}));
    }
    // None of these messages starts the fade.
    EXPECT_EQ(host->startFade, 0);
}

TEST_F(MenuTest, TheBackdropFollowsTheOpenSubMenu) {
    gProfile.Mission = 2;
    OMenu* host = m.Open();
    // Twelve steps are enough for the opening fade-in to bring the blaze to full alpha.
    m.Steps(12);
    ASSERT_EQ(host->blazeBody.alpha, 1.0f);

    host->OnGismoCalling(host, MSG_MENU_OPTIONS, 0);
    EXPECT_FALSE(host->blazeBase.visible);
    EXPECT_TRUE(host->optionsBase.visible);
    EXPECT_FALSE(host->darkHalf.visible);
    // Back from the options the blaze, still whole, does not fade in again.
    host->OnGismoCalling(host, MSG_MENU_MAIN, 0);
    EXPECT_TRUE(host->blazeBase.visible);
    EXPECT_FALSE(host->optionsBase.visible);
    EXPECT_FALSE(host->blazeBody.fadeInRequest);

    // Profiles and credits hide the blaze behind the dark half. Within 11 steps its alpha reaches
    // 0.
    for (int message : {int(MSG_MENU_PROFILES), int(MSG_MENU_CREDITS)}) {
        SCOPED_TRACE(message);
        host->OnGismoCalling(host, message, 0);
        EXPECT_FALSE(host->blazeBase.visible);
        EXPECT_FALSE(host->optionsBase.visible);
        EXPECT_TRUE(host->darkHalf.visible);
        m.Steps(11);
        EXPECT_EQ(host->blazeBody.alpha, 0.0f);
        // Back at the main menu it fades in over 10 steps.
        host->OnGismoCalling(host, MSG_MENU_MAIN, 0);
        EXPECT_TRUE(host->blazeBody.fadeInRequest);
        EXPECT_FALSE(host->darkHalf.visible);
        // After 9 steps the alpha is still below 1, and after the 10th it is exactly 1.
        m.Steps(9);
        EXPECT_LT(host->blazeBody.alpha, 1.0f);
        m.Steps(1);
        EXPECT_EQ(host->blazeBody.alpha, 1.0f);
    }
}

TEST_F(MenuTest, PlayStartsANewPlayerAtOnceAndOpensThePlayMenuForOthers) {
    OMenu* host = m.Open();
    // The cursor is set first, so finding it invalid after the click shows that the click cleared
    // it.
    m.h.win.win.SetCursor(CURSOR_NORMAL);
    OMainMenu* main = host->mainMenu;
    m.Click(main->playButton);
    // Never played: straight into mission 1, the main menu staying on screen, locked.
    EXPECT_EQ(gProfile.Mission, 1);
    EXPECT_EQ(host->startFade, OMenu::START_FADE_STEP);
    EXPECT_EQ(host->startMode, 0);
    EXPECT_EQ(OpenMenus(*host), (Names{"main"}));
    EXPECT_FALSE(main->optionsButton.mouseEnabled);
    EXPECT_FALSE(m.h.win.win.IsValidCursor());
    EXPECT_EQ(m.Take(), Log{});

    // Open builds a new host with the mission now at 1. This time Play opens the play menu instead
    // of starting, and the cursor is kept.
    m.Open();
    EXPECT_EQ(gProfile.Mission, 1);
    m.Click(m.host->mainMenu->playButton);
    EXPECT_EQ(OpenMenus(*m.host), (Names{"play"}));
    EXPECT_EQ(m.host->startFade, 0);
    EXPECT_TRUE(m.h.win.win.IsValidCursor());
}

TEST_F(MenuTest, TheStartIsHandedOnAtThe33rdStepAndTheFadeSwallowsEverything) {
    gProfile.Mission = 4;
    OMenu* host = m.Open();
    host->OnGismoCalling(host, MSG_MENU_PLAY, 0);
    OPlayMenu* play = host->playMenu;
    m.Click(play->resumeButton);
    EXPECT_EQ(host->startMode, 1);
    for (const OTrueTypeButton* button :
         {&play->resumeButton, &play->restartButton, &play->newGameButton, &play->cancelButton})
        EXPECT_FALSE(button->mouseEnabled);

    // Thirty-two steps into the fade nothing has been handed on yet, and the play menu is still
    // open.
    m.Steps(32);
    EXPECT_FALSE(m.h.win.win.PendingStartGame);
    EXPECT_EQ(OpenMenus(*host), (Names{"play"}));
    // Nothing opens, closes or quits during the fade, whoever asks.
    for (int message : {int(MSG_MENU_OPTIONS), int(MSG_MENU_MAIN), int(MSG_QUIT), 57}) {
        SCOPED_TRACE(message);
        // Sent from the play menu up to the host. During the fade the host acts on none of these
        // messages and passes none on.
        play->CallGismo(message, 0);
        EXPECT_EQ(OpenMenus(*host), (Names{"play"}));
    }
    EXPECT_EQ(m.Take(), Log{}) << "not even MSG_QUIT goes further";

    // The 33rd step brings the fade to 1, hands the start and its mode (1, Resume's) to the main
    // window, and closes every sub-menu.
    m.Steps(1);
    EXPECT_TRUE(m.h.win.win.PendingStartGame);
    EXPECT_EQ(m.h.win.win.PendingStartMode, 1);
    EXPECT_EQ(host->startFade, 1.0f);
    EXPECT_EQ(OpenMenus(*host), Names{});
    // The flag is the main window's now: the host hands it on only once.
    m.h.win.win.PendingStartMode = 7;
    m.Steps(3);
    EXPECT_EQ(m.h.win.win.PendingStartMode, 7);
}

TEST_F(MenuTest, AFinishedGameOpensTheCreditsOnce) {
    // The flag is cleared by opening, so a second Open starts at the main menu.
    gProfile.GameFinished = true;
    OMenu* host = m.Open();
    EXPECT_FALSE(gProfile.GameFinished);
    EXPECT_EQ(OpenMenus(*host), (Names{"credits"}));
    // Credits come with the dark half, just as when they are opened from the main menu.
    EXPECT_TRUE(host->darkHalf.visible);
    host->OnGismoCalling(host, MSG_MENU_MAIN, 0);
    EXPECT_EQ(OpenMenus(*host), (Names{"main"}));
    EXPECT_EQ(OpenMenus(*m.Open()), (Names{"main"}));
}

TEST_F(MenuTest, WithoutAnyProfileTheProfileMenuOpensFirst) {
    // With no profiles at all, the profile menu opens instead of the main menu.
    gProfile.Profiles.clear();
    EXPECT_EQ(OpenMenus(*m.Open()), (Names{"profile"}));
}

TEST_F(MenuTest, TheQuitConfirmationReachesTheMainWindow) {
    OMenu* host = m.Open();
    m.Click(host->mainMenu->exitButton);
    ASSERT_EQ(OpenMenus(*host), (Names{"exit"}));
    m.Click(host->exitMenu->exitButton);
    EXPECT_EQ(m.Take(), (Log{"window msg 7 0"}));
    // The host leaves the exit confirmation open after the message is sent.
    EXPECT_EQ(OpenMenus(*host), (Names{"exit"}));
}

TEST_F(MenuTest, DeletingTheHostRestoresTheCursorAndKillsTheTrail) {
    OMenu* host = m.Open();
    // The options menu is open and a few steps have run, so deletion happens mid-use.
    host->OnGismoCalling(host, MSG_MENU_OPTIONS, 0);
    m.Steps(3);
    delete host;
    // Cleared because the host it pointed at has been deleted.
    m.host = nullptr;
    EXPECT_EQ(m.h.win.win.MouseTrailParticle, -1);
    EXPECT_TRUE(m.h.win.win.IsValidCursor());
    // The host has also detached itself from the window, leaving it with no children.
    EXPECT_EQ(m.window.firstChild, nullptr);
}
