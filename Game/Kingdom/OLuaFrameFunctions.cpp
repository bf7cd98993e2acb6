// The functions mission scripts call, one row each, registered in the order of the table.
// They act on the kingdom view, the world of the host's clock, the profile and the main
// window; names outside their tables (controls, kinds, pages, variables) do nothing. Text
// comparisons are exact.

#include "OGameViewBase.h"
#include "OLuaFrame.h"

#include "IKingdomClock.h"
#include "KingdomOrders.h"
#include "OBuilding.h"
#include "ODialog.h"
#include "OEntity.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OWorld.h"
#include "eGismoMessage.h"

#include <cstdint>
#include <cstring>

using ScriptKit::ScriptCall;

namespace {

// A row: the global's name, its signature (one letter per argument: s text, i int,
// u unsigned, b flag) and what it does. The host is the call's context.
struct sScriptFunction {
    // The signature's letters match the accessors the function uses by position from 1; for
    // example, "sii" goes with Text(1), Int(2) and Int(3).
    const char* name;
    const char* signature;
    ScriptKit::ScriptFunction function;
};

// The post effect the intro and the outro start.
constexpr const char* kAirship = "icd_ship_big.ent";

OLuaFrame& Host(ScriptCall& call) {
    // The context is the host that Init passes when registering, so every function acts on the
    // host that made its state.
    return call.Context<OLuaFrame>();
}
// The kingdom view; null only for a host made without one.
OGameViewBase* KingdomView(ScriptCall& call) {
    return Host(call).mainView;
}
OWorld* World(ScriptCall& call) {
    // Null when the host has no clock; the world functions below then do nothing or answer false.
    IKingdomClock* clock = Host(call).logic;
    return clock ? clock->GetWorld() : nullptr;
}
// The row of a table whose name is text exactly; null when none.
template <typename Row, size_t N> const Row* Find(const Row (&rows)[N], const char* text) {
    // Scans in table order, and the first exact match wins.
    for (const Row& row : rows) {
        if (std::strcmp(row.name, text) == 0)
            return &row;
    }
    return nullptr;
}

// --- Tables

// The bar's controls: the messages that make them blink or enable them (0: none).
struct sControl {
    const char* name;
    // A 0 means the control has no such message: _Blink ignores MainMenuButton, and _EnableButton
    // ignores ResourceTextMeal.
    int blink;
    int enable;
};
const sControl CONTROLS[] = {
    {"ResourceTextMeal", MSG_BLINK_RESOURCE_MEAL, 0},
    {"DiaryButton", MSG_BLINK_DIARY, MSG_ENABLE_DIARY},
    {"BuildButton", MSG_BLINK_BUILD, MSG_ENABLE_BUILD},
    {"ScreenSaverButton", MSG_BLINK_SCREENSAVER, MSG_ENABLE_SCREENSAVER},
    {"GemButton", MSG_BLINK_GEM, MSG_ENABLE_GEM},
    {"MainMenuButton", 0, MSG_ENABLE_MAINMENU},
};

// The flags _SetVariableBool sets, each found from the profile or the kingdom view.
struct sVariable {
    const char* name;
    // Returns a reference so that the row can set the flag; rows ignore the view unless the flag
    // lives on it.
    bool& (*flag)(OGameViewBase& view);
};
template <bool OProfile::sBuildings::*member> bool& BuildingFlag(OGameViewBase&) {
    // There is one instance per member pointer, so each building flag fits the plain function
    // pointer that sVariable holds.
    return gProfile.Buildings.*member;
}
// Captureless lambdas convert to the same function-pointer type as the BuildingFlag instances.
// Orb02 and Orb04 set entries 7 and 9 of the merchant items.
const sVariable VARIABLES[] = {
    {"BabyBornEnabled", [](OGameViewBase&) -> bool& { return gProfile.BabyBornEnabled; }},
    {"KidGrowUpEnabled", [](OGameViewBase&) -> bool& { return gProfile.KidGrowUpEnabled; }},
    {"House01Enabled", BuildingFlag<&OProfile::sBuildings::House01Enabled>},
    {"House02Enabled", BuildingFlag<&OProfile::sBuildings::House02Enabled>},
    {"House03Enabled", BuildingFlag<&OProfile::sBuildings::House03Enabled>},
    {"House04Enabled", BuildingFlag<&OProfile::sBuildings::House04Enabled>},
    {"Farm01Enabled", BuildingFlag<&OProfile::sBuildings::Farm01Enabled>},
    {"Farm02Enabled", BuildingFlag<&OProfile::sBuildings::Farm02Enabled>},
    {"Farm03Enabled", BuildingFlag<&OProfile::sBuildings::Farm03Enabled>},
    {"Farm04Enabled", BuildingFlag<&OProfile::sBuildings::Farm04Enabled>},
    {"WindMillEnabled", BuildingFlag<&OProfile::sBuildings::WindMillEnabled>},
    {"TavernEnabled", BuildingFlag<&OProfile::sBuildings::TavernEnabled>},
    {"WaterMillEnabled", BuildingFlag<&OProfile::sBuildings::WaterMillEnabled>},
    {"StoneMineEnabled", BuildingFlag<&OProfile::sBuildings::StoneMineEnabled>},
    {"GoldMineEnabled", BuildingFlag<&OProfile::sBuildings::GoldMineEnabled>},
    {"SawMillEnabled", BuildingFlag<&OProfile::sBuildings::SawMillEnabled>},
    {"PalaceEnabled", BuildingFlag<&OProfile::sBuildings::PalaceEnabled>},
    {"SpecialBuildingEnabled", BuildingFlag<&OProfile::sBuildings::SpecialBuildingEnabled>},
    {"SpecialWortexEnabled", BuildingFlag<&OProfile::sBuildings::SpecialWortexEnabled>},
    {"SpecialElevationEnabled", BuildingFlag<&OProfile::sBuildings::SpecialElevationEnabled>},
    {"Orb02", [](OGameViewBase&) -> bool& { return gProfile.MerchantItem.Items[7]; }},
    {"Orb04", [](OGameViewBase&) -> bool& { return gProfile.MerchantItem.Items[9]; }},
    {"ShowObjectiveText", [](OGameViewBase& view) -> bool& { return view.showObjectiveText; }},
};

// The mini-games the script allows, by name.
struct sMiniGame {
    const char* name;
    // A pointer to one of the view's flags, which _ActivateMiniGame sets through view->*active.
    bool OGameViewBase::*active;
};
const sMiniGame MINI_GAMES[] = {
    {"Farm", &OGameViewBase::farmActive},           {"SawMill", &OGameViewBase::sawMillActive},
    {"WaterMill", &OGameViewBase::waterMillActive}, {"WindMill", &OGameViewBase::windMillActive},
    {"Tavern", &OGameViewBase::tavernActive},       {"StoneMine", &OGameViewBase::stoneMineActive},
    {"GoldMine", &OGameViewBase::goldMineActive},
};

// --- The functions that need more than a line

// The script's dialog on view, its text localised (the id itself when it has none).
void ShowDialogOn(OGameViewBase* view, ScriptCall& call) {
    // Only the second argument is localised; the first, third and fourth are passed as given.
    // Without a view, no dialog appears.
    if (view)
        view->ShowScriptDialog(call.Text(1), LocalisedOrId(call.Text(2)).c_str(), call.Text(3),
                               call.Text(4));
}

// The view sends itself the message, as its own buttons would.
void SendToView(ScriptCall& call, int message, int value) {
    if (OGameViewBase* view = KingdomView(call))
        view->CallGismo(message, value);
}

// The order placed as the build menu's orders are, free of cost; callbacks the placement raises
// run inside the call.
void Build(ScriptCall& call) {
    // The starting value is overwritten by ScriptKind. An unknown kind, or an order already
    // placed, does nothing.
    eBuildOrder order = ORDER_HOUSE01;
    if (KingdomOrders::ScriptKind(call.Text(1), order) && !KingdomOrders::IsPlaced(order))
        KingdomOrders::Place(World(call), order, call.Int(2), ePayment::FREE);
}

// One counter by its exact name, kept within 0 and its limit.
void ModifyResource(ScriptCall& call) {
    eResource resource = RESOURCE_GOLD;
    // An unknown name leaves every counter unchanged.
    if (sResources::Named(call.Text(1), resource))
        gProfile.Resources.Add(resource, call.Int(2));
}

void ShowBuildingArrow(ScriptCall& call) {
    OWorld* world = World(call);
    if (!world)
        return;
    OEntity* entity = world->GetEntity(world->GetBuildingByScriptName(call.Text(1)));
    // The kind is checked before the cast, so a script name that resolves to a non-building
    // entity, or to none, changes nothing.
    if (entity && entity->kind == ENTITY_BUILDING)
        static_cast<OBuilding*>(entity)->arrowShown = call.Flag(2);
}

void StartIntro(ScriptCall& call) {
    // Without a main window, only the cursor and the trail are skipped; the intro state and the
    // airship still start.
    if (gMainWindow) {
        gMainWindow->SetCursor(CURSOR_WAIT);
        gParticleFrame.StopParticle(gMainWindow->MouseTrailParticle);
    }
    // 1 marks the intro; _StartOutro sets 2 instead.
    gProfile.IntroOutroState = 1;
    Host(call).UnFreezePostEffect(kAirship);
}

void Mail(ScriptCall& call, bool send) {
    const unsigned count = call.Unsigned(1);
    // Counts from 0 to MAIL_COUNT are accepted; anything above leaves the profile untouched.
    if (count > unsigned(OProfile::MAIL_COUNT))
        return;
    gProfile.MailCount = int(count);
    // Sending opens the diary on page 1, the page _SetActiveDiaryPage calls "Mails", and blinks
    // the diary button.
    if (send) {
        gProfile.DiaryPage = 1;
        SendToView(call, MSG_BLINK_DIARY, 1);
        return;
    }
    // Marks the first count mails as seen: count 3 sets MailSeen[0] through [2] and leaves later
    // entries as they were.
    for (unsigned i = 0; i < count; i++)
        gProfile.MailSeen[i] = true;
}

// Row order is the order in which Init registers the functions.
const sScriptFunction SCRIPT_FUNCTIONS[] = {
    {"_ShowDialog", "ssss",
     [](ScriptCall& call) {
         // The kingdom dialog is held back while a mini-game view is registered;
         // _ShowMiniGameDialog covers that case.
         if (!Host(call).miniGameView)
             ShowDialogOn(KingdomView(call), call);
     }},
    {"_ShowMiniGameDialog", "ssss",
     [](ScriptCall& call) { ShowDialogOn(Host(call).miniGameView, call); }},
    {"_Log", "s",
     [](ScriptCall& call) {
         OLuaFrame& host = Host(call);
         // Logs to the mini-game view when one is registered, otherwise to the kingdom view.
         if (OGameViewBase* view = host.miniGameView ? host.miniGameView : host.mainView)
             view->SetScriptLog(call.Text(1));
     }},
    {"_Build", "si", Build},
    {"_ShowGUI", "b",
     [](ScriptCall& call) {
         // Sets the kingdom view's flag even during a mini-game.
         if (OGameViewBase* view = KingdomView(call))
             view->guiShown = call.Flag(1);
     }},
    {"_Blink", "sb",
     [](ScriptCall& call) {
         const sControl* control = Find(CONTROLS, call.Text(1));
         // Blinking is suppressed during a mini-game, unlike _EnableButton below.
         if (!Host(call).miniGameView && control && control->blink)
             SendToView(call, control->blink, call.Flag(2));
     }},
    {"_CreateTimer", "sii",
     [](ScriptCall& call) { Host(call).CreateTimer(call.Text(1), call.Int(2), call.Int(3)); }},
    {"_KillTimer", "s", [](ScriptCall& call) { Host(call).KillTimer(call.Text(1)); }},
    {"_ShowWarning", "s",
     [](ScriptCall& call) {
         if (OGameViewBase* view = KingdomView(call))
             view->ShowWarning(call.Text(1));
     }},
    {"_HideWarning", "",
     [](ScriptCall& call) {
         if (OGameViewBase* view = KingdomView(call))
             view->HideWarning();
     }},
    {"_ShowDiary", "", [](ScriptCall& call) { SendToView(call, MSG_OPEN_DIARY, 0); }},
    {"_ShowObjective", "s",
     [](ScriptCall& call) {
         if (OGameViewBase* view = KingdomView(call))
             view->ShowObjective(call.Text(1), LocalisedOrId(call.Text(1)).c_str());
     }},
    {"_CompleteObjective", "s",
     [](ScriptCall& call) {
         if (OGameViewBase* view = KingdomView(call))
             view->CompleteObjective(call.Text(1));
     }},
    {"_SetVariableBool", "sb",
     [](ScriptCall& call) {
         const sVariable* variable = Find(VARIABLES, call.Text(1));
         OGameViewBase* view = KingdomView(call);
         // The kingdom view is needed even for flags kept in the profile, since every row's
         // accessor takes it.
         if (variable && view)
             variable->flag(*view) = call.Flag(2);
     }},
    {"_CreateMerchant", "ssu",
     [](ScriptCall& call) {
         OWorld* world = World(call);
         // Merchants, like pirates below, appear only while PalacePhase is 0 or below.
         if (world && gProfile.Buildings.PalacePhase <= 0)
             world->CreateMerchant(call.Text(1), call.Text(2), call.Unsigned(3));
     }},
    {"_CreatePirate", "ssusu",
     [](ScriptCall& call) {
         OWorld* world = World(call);
         if (world && gProfile.Buildings.PalacePhase <= 0)
             world->CreatePirate(call.Text(1), call.Text(2), call.Unsigned(3), call.Text(4),
                                 call.Unsigned(5));
     }},
    {"_PirateInfoRefresh", "su",
     [](ScriptCall& call) {
         if (OWorld* world = World(call))
             world->PirateInfoRefresh(call.Text(1), call.Unsigned(2));
     }},
    {"_OldMail", "u", [](ScriptCall& call) { Mail(call, false); }},
    {"_SendMail", "u", [](ScriptCall& call) { Mail(call, true); }},
    {"_ActivateMiniGame", "sb",
     [](ScriptCall& call) {
         const sMiniGame* game = Find(MINI_GAMES, call.Text(1));
         // An unknown mini-game name, or a missing kingdom view, does nothing.
         if (OGameViewBase* view = KingdomView(call); view && game)
             view->*game->active = call.Flag(2);
     }},
    {"_ShowBuildingArrow", "sb", ShowBuildingArrow},
    {"_EnableButton", "sb",
     [](ScriptCall& call) {
         const sControl* control = Find(CONTROLS, call.Text(1));
         // Enabling also works during a mini-game.
         if (control && control->enable)
             SendToView(call, control->enable, call.Flag(2));
     }},
    {"_ModifyResource", "si", ModifyResource},
    {"_PirateBuilding", "",
     [](ScriptCall& call) {
         if (OWorld* world = World(call))
             world->PirateBuilding();
     }},
    {"_IsAnyPiratedBuilding", "",
     [](ScriptCall& call) {
         OWorld* world = World(call);
         // Answers false when there is no world.
         call.ReturnFlag(world && world->IsAnyPiratedBuilding());
     }},
    {"_EndMission", "", [](ScriptCall&) { gProfile.MissionEnded = true; }},
    {"_StartCutscene", "suu",
     [](ScriptCall& call) {
         if (OGameViewBase* view = KingdomView(call))
             view->StartCutscene(call.Text(1), call.Unsigned(2), call.Unsigned(3));
     }},
    {"_StartIntro", "", StartIntro},
    {"_StartOutro", "",
     [](ScriptCall& call) {
         gProfile.IntroOutroState = 2;
         Host(call).UnFreezePostEffect(kAirship);
     }},
    {"_StartParticle", "sii",
     [](ScriptCall& call) {
         if (gMainWindow)
             gMainWindow->StartScriptParticle(call.Text(1),
                                              pos2{float(call.Int(2)), float(call.Int(3))});
     }},
    {"_StopParticle", "",
     [](ScriptCall&) {
         if (gMainWindow)
             gMainWindow->StopScriptParticle();
     }},
    {"_SetActiveDiaryPage", "s",
     [](ScriptCall& call) {
         // Any other name leaves the page unchanged.
         if (std::strcmp(call.Text(1), "Mails") == 0)
             gProfile.DiaryPage = 1;
         else if (std::strcmp(call.Text(1), "Notes") == 0)
             gProfile.DiaryPage = 0;
     }},
};

} // namespace

void OLuaFrame::Init() {
    // Needs the state to exist, which Create ensures by calling this right after building it; this
    // host becomes every function's context.
    for (const sScriptFunction& row : SCRIPT_FUNCTIONS)
        state->Register(row.name, row.signature, row.function, this);
}
