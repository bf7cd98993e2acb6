/*
 * Fills the kingdom view's panel table with factories and accessors for this library's resource
 * bar, GUI bar, menus, merchant and cutscene, so the view can make and drive them through plain
 * OGismo pointers without naming their types. Each accessor casts its pointer back to the type its
 * matching factory made, so it must only be handed a panel of that kind. It also gives OCutscene a
 * hook into the running world, and uninstalling resets both to empty.
 */
#include "GameViewPanels.h"

#include "OBuildMenu.h"
#include "OCutscene.h"
#include "ODiary.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMerchant.h"
#include "OOrbMenu.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OWorld.h"

namespace {

// One factory per panel type; it returns the panel unCreated, and the view calls the matching
// Create accessor.
template <class Panel> OGismo* New() {
    return new Panel;
}

// The running game's world, reached through its kingdom view; null without a game.
OWorld* RunningWorld() {
    // The main view may be another kind of gismo, or absent; dynamic_cast then yields null and so
    // does the whole lookup.
    auto* view = gLuaFrame ? dynamic_cast<OGameView*>(gLuaFrame->mainView) : nullptr;
    return view && view->logic ? view->logic->world : nullptr;
}

} // namespace

void InstallGameViewPanels() {
    // The aggregate is filled by position, so these entries must stay in the order of
    // sGameViewPanels' members.
    OGameView::Panels = sGameViewPanels{
        [](OGismo* view) -> OGismo* {
            auto* bar = new OResourceBar;
            bar->Create(view, MINIGAME_NONE);
            return bar;
        },
        [](OGismo* view) -> OGismo* {
            auto* bar = new OGUIBar;
            bar->Create(view);
            return bar;
        },
        [](OGismo* bar, bool enabled) {
            static_cast<OGUIBar*>(bar)->guiBarClicksEnabled = enabled;
        },
        New<OBuildMenu>,
        New<ODiary>,
        New<OOrbMenu>,
        New<OScreenSaver>,
        New<OMerchant>,
        New<OCutscene>,
        [](OGismo* merchant, OGismo* view, unsigned number) {
            static_cast<OMerchant*>(merchant)->Create(view, number);
        },
        [](OGismo* cutscene, OGismo* view, const char* name, unsigned count, unsigned switchAt) {
            static_cast<OCutscene*>(cutscene)->Create(view, name, count, switchAt);
        },
        [](OGismo* merchant) { static_cast<OMerchant*>(merchant)->scrollButton.SetVisible(false); },
        [](OGismo* merchant) { static_cast<OMerchant*>(merchant)->SetOwnResourceText(); },
        [](const OGismo* cutscene) { return static_cast<const OCutscene*>(cutscene)->name; },
    };
    // The world is looked up on each call, not at install, so the hook follows whichever game runs
    // and does nothing when none does.
    OCutscene::DeleteVuzede = [] {
        if (OWorld* world = RunningWorld())
            world->DeleteVuzede();
    };
}

void UninstallGameViewPanels() {
    OGameView::Panels = sGameViewPanels{};
    OCutscene::DeleteVuzede = nullptr;
}
