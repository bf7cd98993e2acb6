/*
 * Reads the running game's state for the driver without acting on it: shown gismos of the window
 * tree, buttons by label, sprite or place, the world's buildings and their screen points, the
 * window's screens and named panels, profile fields and the script's QZ table. Gismos are found by
 * walking down from gMainWindow depth first, past every hidden one and all beneath it. Lua is read
 * only with raw gets, and its stack is set back as it was.
 */
#include "GameProbe.h"

#include "MiniGameInfo.h"
#include "OBuildMenu.h"
#include "OBuilding.h"
#include "OConfirmMenu.h"
#include "OCredits.h"
#include "OCutscene.h"
#include "ODialog.h"
#include "ODiary.h"
#include "OGUIBar.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OHelpScreen.h"
#include "OLuaFrame.h"
#include "OMainMenu.h"
#include "OMainWindow.h"
#include "OMerchant.h"
#include "OMiniGame.h"
#include "OMiniGameLogic.h"
#include "OMiniGameRewardTxt.h"
#include "OMiniGameWorld.h"
#include "OOptionsMenu.h"
#include "OOrbMenu.h"
#include "OPalaces.h"
#include "OPlayMenu.h"
#include "OProfile.h"
#include "OProfileMenu.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OTrueTypeButton.h"
#include "OWarning.h"
#include "OWorld.h"

#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <vector>

namespace GameProbe {

namespace {

// Walks up the parents: shown only when every gismo on the way is visible and the chain reaches
// gMainWindow; one not hanging under the window is never shown.
bool Shown(const OGismo* gismo) {
    for (; gismo; gismo = gismo->parent) {
        if (!gismo->visible)
            return false;
        if (gismo == gMainWindow)
            return true;
    }
    return false;
}

// The first shown gismo, newest first, for which take holds.
OGismo* Find(const std::function<bool(OGismo*)>& take) {
    std::vector<OGismo*> open;
    if (gMainWindow)
        open.push_back(gMainWindow);
    while (!open.empty()) {
        OGismo* gismo = open.back();
        open.pop_back();
        // A hidden gismo hides its whole subtree: neither it nor its children are taken.
        if (!gismo->visible)
            continue;
        if (take(gismo))
            return gismo;
        std::vector<OGismo*> children;
        for (OGismo* child = gismo->firstChild; child; child = child->nextSibling)
            children.push_back(child);
        // Reversed onto the stack, so the first child is popped next and its subtree searched
        // before its siblings: children A, B, C are pushed as C, B, A.
        open.insert(open.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

template <typename T> T* FindKind() {
    // dynamic_cast, so a subclass of T matches too; the static_cast back stands on that test.
    return static_cast<T*>(Find([](OGismo* g) { return dynamic_cast<T*>(g) != nullptr; }));
}

bool Clickable(const OButton* button) {
    // Tolerates null, and asks for enabled, mouse-enabled and shown all at once.
    return button && button->enabled && button->mouseEnabled && Shown(button);
}

struct sPanel {
    const char* name;
    std::function<bool()> shown;
};

template <typename T> std::function<bool()> Kind() {
    return [] { return FindKind<T>() != nullptr; };
}

const std::vector<sPanel>& Panels() {
    // Built once on first use; this order is the order Snapshot lists the panels in.
    static const std::vector<sPanel> panels = {
        {"mainmenu", Kind<OMainMenu>()},
        {"playmenu", Kind<OPlayMenu>()},
        {"exitmenu", Kind<OExitMenu>()},
        {"newgamemenu", Kind<ONewGameMenu>()},
        {"profilemenu", Kind<OProfileMenu>()},
        {"deleteprofilemenu", Kind<ODeleteProfileMenu>()},
        {"options", Kind<OOptionsMenu>()},
        {"credits", Kind<OCredits>()},
        {"dialog", Kind<ODialog>()},
        {"warning", Kind<OWarning>()},
        {"help", Kind<OHelpScreen>()},
        {"guibar", Kind<OGUIBar>()},
        {"resourcebar", Kind<OResourceBar>()},
        {"buildmenu", Kind<OBuildMenu>()},
        {"chest", Kind<OOrbMenu>()},
        {"merchant", Kind<OMerchant>()},
        {"diary", Kind<ODiary>()},
        {"cutscene", Kind<OCutscene>()},
        {"screensaver", Kind<OScreenSaver>()},
        {"kingdom", Kind<OGameView>()},
    };
    return panels;
}

OGame* RunningGame() {
    // Null when there is no window; the window's game itself may be null.
    return gMainWindow ? static_cast<OGame*>(gMainWindow->game) : nullptr;
}

OWorld* RunningWorld() {
    OGame* game = RunningGame();
    return game && game->logic ? game->logic->world : nullptr;
}

// The type of the mini-game the running mission is in; MINIGAME_NONE in the kingdom.
eMiniGameType RunningMiniGameType() {
    OGame* game = RunningGame();
    // The first type from MINIGAME_NONE + 1 up whose MiniGame is non-null wins; with no game the
    // loop does not run.
    for (int type = MINIGAME_NONE + 1; game && type < MINIGAME_TYPE_COUNT; type++) {
        if (game->MiniGame(eMiniGameType(type)))
            return eMiniGameType(type);
    }
    return MINIGAME_NONE;
}

// A world point in the window's pixels: the kingdom view's corner added.
std::optional<pos2> OnScreen(const OBuilding* building) {
    auto* game = static_cast<OGame*>(gMainWindow->game);
    if (!building || !game->view || !Shown(game->view))
        return std::nullopt;
    float x = 0, y = 0;
    // The view's render position plus the building's position in the world gives the point in the
    // window.
    game->view->GetRenderPosition(x, y);
    return pos2{x + building->position.x, y + building->position.y};
}

OBuilding* FindBuilding(const std::function<bool(OBuilding*)>& take) {
    OWorld* world = RunningWorld();
    if (!world)
        return nullptr;
    // Slots in order, past invalid slots and frozen buildings; the first that take holds for is
    // returned.
    for (int slot = 0; slot < world->buildings.count; slot++) {
        if (!world->buildings.IsValid(slot))
            continue;
        OBuilding* building = world->buildings[slot];
        if (building && !building->IsFrozen() && take(building))
            return building;
    }
    return nullptr;
}

std::string Number(double value) {
    char text[64];
    // %.14g: 3 prints "3" and 0.1 prints "0.1", with no trailing zeros.
    snprintf(text, sizeof text, "%.14g", value);
    return text;
}

// The value on top of the stack as QZField tells it.
std::string ValueText(lua_State* L) {
    switch (lua_type(L, -1)) {
    case LUA_TNIL:
        return "nil";
    case LUA_TBOOLEAN:
        return lua_toboolean(L, -1) ? "true" : "false";
    case LUA_TNUMBER:
        return Number(lua_tonumber(L, -1));
    case LUA_TSTRING: {
        size_t length = 0;
        // With the length, so a string holding zero bytes is kept whole.
        const char* text = lua_tolstring(L, -1, &length);
        return std::string(text, length);
    }
    case LUA_TTABLE:
        return "table";
    default:
        // Other types by their Lua type name, as "function" or "userdata".
        return lua_typename(L, lua_type(L, -1));
    }
}

} // namespace

pos2 Centre(const OGismo& gismo) {
    float x = 0, y = 0;
    gismo.GetRenderPosition(x, y);
    return pos2{x + float(gismo.width / 2), y + float(gismo.height / 2)};
}

OButton* TextButton(const std::string& key) {
    const auto text = gProfile.Messages.find(key);
    // The label shown is the message for key, or the key itself when there is none or it is empty.
    const std::string label =
        text == gProfile.Messages.end() || text->second.empty() ? key : text->second;
    return static_cast<OButton*>(Find([&](OGismo* g) {
        auto* button = dynamic_cast<OTrueTypeButton*>(g);
        return button && Clickable(button) && button->label.text == label;
    }));
}

OButton* SpriteButton(const std::string& name) {
    return static_cast<OButton*>(Find([&](OGismo* g) {
        auto* button = dynamic_cast<OButton*>(g);
        return button && Clickable(button) && button->model == name;
    }));
}

OButton* DialogButton(int number) {
    ODialog* dialog = FindKind<ODialog>();
    if (!dialog)
        return nullptr;
    // 1 gives the first button, any other number the second.
    OButton* button = number == 1 ? &dialog->firstButton : &dialog->secondButton;
    return Clickable(button) ? button : nullptr;
}

OButton* PotionButton(bool other) {
    OButton* buttons = nullptr;
    if (OOrbMenu* chest = FindKind<OOrbMenu>())
        buttons = chest->potionButtons;
    else if (OMerchant* merchant = FindKind<OMerchant>())
        buttons = merchant->potionButtons;
    const OBuilding* pirated = FindBuilding([](OBuilding* b) { return b->pirated; });
    // The chest is asked before the merchant; the pirated building's pirateId names the potion,
    // and one outside 1 to POTIONS gives none.
    if (!buttons || !pirated || pirated->pirateId < 1 || pirated->pirateId > OOrbMenu::POTIONS)
        return nullptr;
    for (int potion = 1; potion <= OOrbMenu::POTIONS; potion++) {
        OButton* button = &buttons[potion - 1];
        // other false takes the pirated potion's button, other true the first clickable one of the
        // rest. Example: pirateId 3 gives buttons[2], or with other buttons[0] when clickable.
        if ((potion == pirated->pirateId) != other && Clickable(button))
            return button;
    }
    return nullptr;
}

std::optional<pos2> BuildingPoint(const std::string& scriptName) {
    return OnScreen(FindBuilding([&](OBuilding* b) { return b->ScriptName == scriptName; }));
}

std::optional<pos2> PiratedBuildingPoint() {
    return OnScreen(FindBuilding([](OBuilding* b) { return b->pirated; }));
}

bool BuildingComplete(const std::string& scriptName) {
    return FindBuilding([&](OBuilding* b) {
               // Complete at percent 100 or more.
               return b->ScriptName == scriptName && b->percent >= 100;
           }) != nullptr;
}

bool Screen(const std::string& name) {
    if (!gMainWindow)
        return false;
    // A screen counts when the window holds it at all, shown or not; an unknown name is false.
    const std::pair<const char*, OGismo*> screens[] = {
        {"splash", gMainWindow->splash},   {"loading", gMainWindow->loading},
        {"menu", gMainWindow->menu},       {"game", gMainWindow->game},
        {"palaces", gMainWindow->palaces},
    };
    for (const auto& [screen, gismo] : screens) {
        if (name == screen)
            return gismo != nullptr;
    }
    return false;
}

bool KnownPanel(const std::string& name) {
    // Whether the name is a panel at all, where Panel is also false for one not shown.
    for (const sPanel& panel : Panels()) {
        if (name == panel.name)
            return true;
    }
    return false;
}

bool Panel(const std::string& name) {
    for (const sPanel& panel : Panels()) {
        if (name == panel.name)
            return panel.shown();
    }
    return false;
}

std::string DialogName() {
    ODialog* dialog = FindKind<ODialog>();
    return dialog ? dialog->props.name : std::string();
}

std::string ObjectiveText() {
    OGame* game = RunningGame();
    if (!game || !game->view || !Shown(&game->view->objectiveText))
        return "";
    return game->view->objectiveText.GetText();
}

std::string ShownText(const std::string& key) {
    const auto text = gProfile.Messages.find(key);
    return text == gProfile.Messages.end() || text->second.empty() ? key : text->second;
}

std::string WarningKey() {
    OGame* game = RunningGame();
    if (!game || !game->view || !Shown(game->view->warning))
        return "";
    return game->view->warningText;
}

int Palaces() {
    // dynamic_cast, so a palaces screen of another kind counts none.
    OPalaces* screen = gMainWindow ? dynamic_cast<OPalaces*>(gMainWindow->palaces) : nullptr;
    int shown = 0;
    for (int k = 0; screen && k < OPalaces::PALACES; k++)
        shown += Shown(&screen->palaces[k]) ? 1 : 0;
    return shown;
}

std::optional<std::string> ProfileField(const std::string& name) {
    const OProfile& p = gProfile;
    const OProfile::sBuildings& b = p.Buildings;
    // Built on each call, so the values are the profile's at that moment.
    const std::pair<const char*, int> fields[] = {
        {"Mission", p.Mission},
        {"Adults", p.People.Adults},
        {"NotHungryAdults", p.People.NotHungryAdults},
        {"TavernQueueCount", p.People.TavernQueueCount},
        {"NumHouses", b.NumHouses},
        {"NumFarms", b.NumFarms},
        {"House01Built", b.House01Built},
        {"House01Completed", b.House01Completed},
        {"Farm01Built", b.Farm01Built},
        {"SawMillBuilt", b.SawMillBuilt},
        {"WindMillBuilt", b.WindMillBuilt},
        {"TavernBuilt", b.TavernBuilt},
        {"PalacePhase", b.PalacePhase},
        {"Potion1", p.MerchantItem.Items[0]},
        {"Potion2", p.MerchantItem.Items[1]},
        {"Potion3", p.MerchantItem.Items[2]},
        {"Potion4", p.MerchantItem.Items[3]},
        {"Potion5", p.MerchantItem.Items[4]},
        {"Potion6", p.MerchantItem.Items[5]},
    };
    // Name is asked first, then the resource names, then the table; unknown names give nullopt.
    if (name == "Name")
        return p.GetActiveProfileName();
    // The resources by the stock's own words.
    if (eResource resource; sResources::Named(name.c_str(), resource))
        return std::to_string(p.Resources.Get(resource));
    for (const auto& [field, value] : fields) {
        if (name == field)
            return std::to_string(value);
    }
    return std::nullopt;
}

std::optional<std::string> QZField(const std::string& path) {
    if (!gLuaFrame || !gLuaFrame->state)
        return std::nullopt;
    lua_State* L = gLuaFrame->state->Raw();
    const int top = lua_gettop(L);
    // Raw reads only: nothing of the script runs.
    lua_pushstring(L, "QZ");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // Splits path at each '.', empty parts included: "a.b" reads QZ.a then its b; start passes the
    // size after the last part and ends the loop.
    for (size_t start = 0; start <= path.size();) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos)
            dot = path.size();
        const std::string key = path.substr(start, dot - start);
        start = dot + 1;
        if (!lua_istable(L, -1)) {
            lua_settop(L, top);
            return "nil";
        }
        lua_pushlstring(L, key.data(), key.size());
        lua_rawget(L, -2);
        // A numeric part also names an array entry.
        char* end = nullptr;
        const double index = strtod(key.c_str(), &end);
        // Only when the whole key parses as a number; the empty key is left out, as it would pass
        // the end test. Example: "items.1" reads the key "1", then the index 1.
        if (lua_isnil(L, -1) && !key.empty() && end && *end == '\0') {
            lua_pop(L, 1);
            lua_pushnumber(L, index);
            lua_rawget(L, -2);
        }
        // Drops the table just read, so only the value stays and the stack grows by one at most.
        lua_remove(L, -2);
    }
    std::string text = ValueText(L);
    // Sets the stack back to where it stood, whatever was pushed.
    lua_settop(L, top);
    return text;
}

OMiniGame* RunningMiniGame() {
    const eMiniGameType type = RunningMiniGameType();
    // dynamic_cast, so a mini-game that is no OMiniGame gives null too.
    return type == MINIGAME_NONE ? nullptr
                                 : dynamic_cast<OMiniGame*>(RunningGame()->MiniGame(type));
}

std::string MiniGameName() {
    const eMiniGameType type = RunningMiniGameType();
    // The games' folders are their script names.
    return type == MINIGAME_NONE ? "none" : MiniGameInfo(type).folder;
}

std::map<std::string, std::string> QZFields() {
    std::map<std::string, std::string> fields;
    if (!gLuaFrame || !gLuaFrame->state)
        return fields;
    lua_State* L = gLuaFrame->state->Raw();
    const int top = lua_gettop(L);
    lua_pushstring(L, "QZ");
    lua_rawget(L, LUA_GLOBALSINDEX);
    // The table on top of the stack under prefix, depth-first, eight levels at most (so a
    // table that holds itself ends there).
    std::function<void(const std::string&, int)> walk = [&](const std::string& prefix, int depth) {
        if (!lua_istable(L, -1) || depth > 8)
            return;
        lua_pushnil(L);
        // lua_next needs the key left on the stack, so only the value is popped below.
        while (lua_next(L, -2)) {
            std::string key;
            // Number keys are read with lua_tonumber, since lua_tostring would turn the key into a
            // string in place and upset lua_next. Keys of other types are skipped with all beneath
            // them.
            if (lua_type(L, -2) == LUA_TSTRING)
                key = lua_tostring(L, -2);
            else if (lua_type(L, -2) == LUA_TNUMBER)
                key = Number(lua_tonumber(L, -2));
            if (!key.empty()) {
                const std::string path = prefix.empty() ? key : prefix + "." + key;
                fields[path] = ValueText(L);
                // Recurses into the value while it is on top. Example: QZ = {a = {b = 1}} gives
                // "a" as "table" and "a.b" as "1".
                walk(path, depth + 1);
            }
            lua_pop(L, 1);
        }
    };
    walk("", 0);
    lua_settop(L, top);
    return fields;
}

bool RewardTextShown(const std::string& key) {
    OMiniGame* game = RunningMiniGame();
    OMiniGameWorld* world = game && game->logic ? game->logic->World() : nullptr;
    const auto text = gProfile.Messages.find(key);
    // A key with no message is false, as is a world that cannot be had.
    if (!world || text == gProfile.Messages.end())
        return false;
    for (const auto& shown : world->rewardTexts) {
        // Only active texts count, and they are compared with the message's text, not the key.
        if (shown->Active && shown->Text.text == text->second)
            return true;
    }
    return false;
}

std::string Snapshot() {
    std::string line;
    // Screens are joined by '+' and each shown panel follows after a space, as "menu+game mainmenu
    // (dialog x)".
    for (const char* screen : {"splash", "loading", "menu", "game", "palaces"}) {
        if (Screen(screen))
            line += line.empty() ? screen : std::string("+") + screen;
    }
    for (const sPanel& panel : Panels()) {
        if (panel.shown())
            line += std::string(" ") + panel.name;
    }
    if (const std::string dialog = DialogName(); !dialog.empty())
        line += " (dialog " + dialog + ")";
    return line;
}

} // namespace GameProbe
