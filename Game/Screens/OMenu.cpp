/*
 * Runs the menu host. Create reloads the global texts, builds the world, the scenery pictures and
 * the mouse trail, then picks the first sub-menu by message. OnGismoCalling owns every sub-menu
 * pointer: it closes those a message replaces and opens the new one through Open, while
 * SetBackGrounds matches the scenery to whichever is open. Render ticks and draws the world.
 * Render2 draws the world's people, advances the start fade and, at full black, hands the start to
 * the main window.
 */
#include "OMenu.h"

#include "MenuStyle.h"
#include "OConfirmMenu.h"
#include "OCredits.h"
#include "OFHelper.h"
#include "OMainMenu.h"
#include "OMainWindow.h"
#include "OMenuWorld.h"
#include "OOptionsMenu.h"
#include "OParticleFrame.h"
#include "OPlayMenu.h"
#include "OProfile.h"
#include "OProfileMenu.h"

namespace {

// The same folder serves PlacePicture and the "models/" path that PictureFolders gives the
// read-ahead, so both name the same sheets.
constexpr const char* FOLDER = "gui/mainmenu";
// Our own line; it names nobody. Short enough to stand whole left of x 150 (it is centred on x
// 75).
constexpr const char* NOTICE = "(c) Velmarra";
constexpr const char* VERSION = "1.00";

void PlacePicture(OPicture& picture, OGismo* parent, const char* name, float x, float y) {
    picture.Create(parent, FOLDER, name, GISMO_ALIGN_LEFT, "png", false);
    picture.SetPosition(x, y);
}

} // namespace

// Deleting a null pointer does nothing, so closing a sub-menu that is not open is harmless. The
// cleared member is what SetBackGrounds tests.
template <typename Menu> void OMenu::Close(Menu*& menu) {
    delete menu;
    menu = nullptr;
}

// Closing first means a repeated message replaces the open instance instead of leaving it
// undeleted.
template <typename Menu> void OMenu::Open(Menu*& menu) {
    Close(menu);
    menu = new Menu;
    menu->Create(this);
}

OMenu::~OMenu() {
    if (gMainWindow) {
        gMainWindow->SetCursor(CURSOR_NORMAL);
        gParticleFrame.KillParticle(gMainWindow->MouseTrailParticle);
    }
    delete world;
    world = nullptr;
    Close(mainMenu);
    Close(exitMenu);
    Close(credits);
    Close(playMenu);
    Close(newGameMenu);
    Close(profileMenu);
    Close(deleteProfileMenu);
    Close(optionsMenu);
}

std::vector<std::string> OMenu::PictureFolders(const OEntityProtoRegistry& registry) {
    std::vector<std::string> folders{gFH.MakeFullPath((std::string("models/") + FOLDER).c_str())};
    for (std::string& folder : OMenuWorld::PictureFolders(registry))
        folders.push_back(std::move(folder));
    return folders;
}

// MenuButtonFontSize is read on each call, so the list follows the active profile's setting.
std::vector<OMenu::sFont> OMenu::Fonts() {
    return {NOTICE_FONT, VERSION_FONT, {MENU_FONT, gProfile.MenuButtonFontSize}, WELCOME_FONT};
}

void OMenu::Create(OGismo* parent) {
    // Texts of a mission played before are dropped.
    gProfile.Messages.clear();
    // Loaded before any sub-menu is made, since their texts come from gProfile.Messages.
    gProfile.LoadOneMessageFile(gFH.MakeFullPath("missions/messages_global.xml"));
    OGismo::Create(parent);
    world = new OMenuWorld;
    world->Create(800, 600);

    PlacePicture(ground, this, "mm_ground", 0, 220);
    PlacePicture(blazeBase, this, "mm_blaze_base", 269, 218);
    PlacePicture(blazeBody, this, "mm_blaze_body", 0, 195);
    blazeBody.fadeInRequest = true;
    PlacePicture(optionsBase, this, "mm_options_base", 269, 218);
    PlacePicture(darkHalf, this, "mp_darkhalf", 99, 170);
    PlacePicture(viaduct, this, "mm_viaduct", 0, 80);
    noticeText.Create(this, NOTICE, kCol{0, 0, 0, 1}, NOTICE_FONT.name, NOTICE_FONT.height, 75, 264,
                      GISMO_ALIGN_CENTER);
    versionText.Create(this, VERSION, kCol{1, 1, 1, 1}, VERSION_FONT.name, VERSION_FONT.height, 787,
                       583, GISMO_ALIGN_CENTER);

    if (gMainWindow) {
        // A trail left by a screen before would run on unseen.
        gParticleFrame.KillParticle(gMainWindow->MouseTrailParticle);
        // The trail's handle is kept in the main window, where the destructor and StartFade find
        // it.
        gMainWindow->MouseTrailParticle = gParticleFrame.StartParticle(
            unsigned(gParticleFrame.LoadParticlePrototype("mouse_menu")), pos2{400, 300},
            PARTICLE_GROUP_MOUSE_TRAIL);
    }

    // The flag is cleared before the message, so the credits come only once after the last
    // mission.
    if (gProfile.GameFinished) {
        gProfile.GameFinished = false;
        CallGismo(MSG_MENU_CREDITS, 0);
    } else if (gProfile.Profiles.empty()) {
        CallGismo(MSG_MENU_PROFILES, 0); // a profile must be made first
    } else {
        CallGismo(MSG_MENU_MAIN, 0);
    }
}

void OMenu::Render() {
    world->GameRefresh();
    world->Render();
}

void OMenu::Render2() {
    world->Render2();
    // StartFade leaves 0.03 and each call adds 0.03, so on the 33rd call the alpha reaches about
    // 1.02 and is clamped to 1.
    if (startFade > 0) {
        startFade += START_FADE_STEP;
        if (startFade > 1.0f) {
            startFade = 1.0f;
            // startFade stays at 1 on later frames; this test keeps the closing and the hand-over
            // to a single time.
            if (gMainWindow && !gMainWindow->PendingStartGame) {
                Close(mainMenu);
                Close(newGameMenu);
                Close(playMenu);
                gMainWindow->PendingStartGame = true;
                gMainWindow->PendingStartMode = startMode;
            }
        }
    }
    // Drawn last in Render2, the black cover lies over the world's people, with the fade value as
    // its alpha.
    if (startFade > 0)
        DrawGismoBox(*this, 0, 0, 0, startFade);
}

void OMenu::StartFade(int mode) {
    // The first step is set here, so startFade is above 0 at once and OnGismoCalling swallows
    // every message from now on.
    startFade = START_FADE_STEP;
    startMode = mode;
    if (gMainWindow) {
        gParticleFrame.StopParticle(gMainWindow->MouseTrailParticle);
        gMainWindow->SetCursor(CURSOR_NONE);
    }
}

bool OMenu::OnGismoCalling(OGismo*, int message, int value) {
    if (startFade > 0)
        return true; // a start is under way: nothing opens, closes or starts any more
    switch (message) {
    case MSG_MENU_MAIN:
        Close(credits);
        Close(exitMenu);
        Close(playMenu);
        Close(profileMenu);
        Close(optionsMenu);
        Open(mainMenu);
        SetBackGrounds();
        return true;
    case MSG_MENU_PLAY:
        // Mission 0 starts the first mission through the fade with value 0, which startMode reads
        // as a fresh start.
        if (gProfile.Mission == 0) {
            // Never played: straight into the first mission.
            gProfile.Mission = 1;
            CallGismo(MSG_MENU_START_FADE, 0);
            return true;
        }
        // Otherwise the play menu replaces the main menu; newGameMenu is closed too, for a return
        // from it.
        Close(mainMenu);
        Close(newGameMenu);
        Open(playMenu);
        return true;
    case MSG_MENU_OPTIONS:
        Close(mainMenu);
        Open(optionsMenu);
        SetBackGrounds();
        return true;
    case MSG_MENU_CREDITS:
        Close(mainMenu);
        Open(credits);
        SetBackGrounds();
        return true;
    case MSG_MENU_EXIT_CONFIRM:
        Close(mainMenu);
        Open(exitMenu);
        return true;
    case MSG_MENU_NEW_GAME:
        Close(playMenu);
        Open(newGameMenu);
        return true;
    case MSG_MENU_PROFILES:
        // deleteProfileMenu is closed as well, so a return from the delete menu lands here.
        Close(deleteProfileMenu);
        Close(mainMenu);
        Open(profileMenu);
        SetBackGrounds();
        return true;
    case MSG_MENU_DELETE_PROFILE:
        Close(profileMenu);
        Open(deleteProfileMenu);
        return true;
    case MSG_MENU_START_FADE:
        StartFade(value);
        return true;
    default:
        return false;
    }
}

void OMenu::SetBackGrounds() {
    // The profile menu and the credits are tested first, so they win over the options. With none
    // of the three open, the blaze scenery is shown.
    if (profileMenu || credits) {
        blazeBase.SetVisible(false);
        optionsBase.SetVisible(false);
        blazeBody.fadeOutRequest = true;
        darkHalf.SetVisible(true);
    } else if (optionsMenu) {
        blazeBase.SetVisible(false);
        optionsBase.SetVisible(true);
        darkHalf.SetVisible(false);
    } else {
        blazeBase.SetVisible(true);
        // The fade-in is asked for only while blazeBody is not fully opaque, so a body already
        // shown is left as it is.
        if (blazeBody.alpha != 1.0f)
            blazeBody.fadeInRequest = true;
        optionsBase.SetVisible(false);
        darkHalf.SetVisible(false);
    }
}
