#pragma once
// A running sample mission whose kingdom view has its real bars and panels, on headless
// pictures with the generated sheets of every area they read. The mission's script is replaced
// when one is given; its "_Record" writes into log. The sounds the view plays (objective,
// locked, diary) have slots of their own, so their plays can be told apart; every mini-game is
// a probe that only hides itself.
//
// Do (and Send, which sends the view a message) writes into log, after what the script
// recorded meanwhile, how the view's panels and bars changed: "+diary" a panel opened, "-diary"
// one closed (both for one made anew in its place), "+merchant 3" with its ship, "+cutscene
// m02_cut 3 2" with its name, message count and switch; "+bar hidden", "-bar hidden" the button
// bar sliding out and in, "+bar clicks off", "+blink diary" (diary, build, screensaver, gem),
// "+disabled build" (diary, build, mainmenu, gem, screensaver) and "+meal blinks".

#include "KSound.h"
#include "MiniGameInfo.h"
#include "MissionHarness.h"
#include "OBuilding.h"
#include "OCutscene.h"
#include "ODataHandler.h"
#include "OGUIBar.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OMainWindow.h"
#include "OMerchant.h"
#include "OResourceBar.h"
#include "OScreenSaver.h"
#include "OWorld.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

class ViewHarness : public MissionHarness {
public:
    explicit ViewHarness(int mission = 1, const std::string& script = "")
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "loading", "fonts", "buildmenu", "diary", "merchant",
                          "cutscene", "dialog", "ships"},
                         mission) {
        for (int slot :
             {SOUND_DIARY_OPEN, SOUND_DIARY_PAGE, SOUND_OBJECTIVE_COMPLETE, SOUND_LOCKED})
            gSound.slots[slot] = new KSound;
        for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
            OGame::SetMiniGameCreator(eMiniGameType(type), EnterProbe);
        if (!script.empty()) {
            const std::string name = (mission < 10 ? "0" : "") + std::to_string(mission);
            kingdom.folders.WriteData("missions/" + name + "/script_" + name + ".lua", script);
        }
        Start();
        Take();
    }
    ~ViewHarness() override {
        delete game;
        game = nullptr;
        for (int type = MINIGAME_SAWMILL; type < MINIGAME_TYPE_COUNT; type++)
            OGame::SetMiniGameCreator(eMiniGameType(type), nullptr);
    }

    OGameView& View() { return *game->view; }
    OGUIBar& Bar() { return *View().guiBar; }
    OResourceBar& Resources() { return *View().resourceBar; }
    OGameLogic& Logic() { return *game->logic; }
    OWorld& World() { return *game->logic->world; }
    bool Paused() const { return game->logic->paused; }
    OBuilding* Building(const char* scriptName) {
        return static_cast<OBuilding*>(
            World().GetEntity(World().GetBuildingByScriptName(scriptName)));
    }
    // The building of the script name, unfrozen and finished, or null.
    OBuilding* Finished(const char* scriptName) {
        OBuilding* building = Building(scriptName);
        if (building) {
            building->Freeze(false);
            building->SetConstructionPercent(100);
        }
        return building;
    }

    // Runs action and writes into log how the panels and bars changed.
    template <typename Action> void Do(Action action) {
        const std::vector<std::string> before = Shown();
        // A panel made anew in the place of one is told apart by this mark: the view places
        // every new panel over the whole window, so a panel open across the action is one pixel
        // narrower while it runs.
        std::vector<std::pair<const sSlot*, std::string>> marked;
        for (const sSlot& slot : SLOTS) {
            if (OGismo* panel = slot.get(View())) {
                panel->width = MARK;
                marked.push_back({&slot, Describe(slot.kind, panel)});
            }
        }
        action();
        const std::vector<std::string> after = Shown();
        auto has = [](const std::vector<std::string>& lines, const std::string& line) {
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        };
        for (const std::string& line : before) {
            if (!has(after, line))
                log.push_back("-" + line);
        }
        for (const auto& [slot, line] : marked) {
            OGismo* panel = slot->get(View());
            if (panel && panel->width != MARK && has(after, line)) {
                log.push_back("-" + line);
                log.push_back("+" + line);
            }
        }
        for (const std::string& line : after) {
            if (!has(before, line))
                log.push_back("+" + line);
        }
        for (const sSlot& slot : SLOTS) {
            if (OGismo* panel = slot.get(View()); panel && panel->width == MARK)
                panel->width = 800;
        }
    }
    void Send(int message, int value = 0) {
        Do([&] { game->view->CallGismo(message, value); });
    }

    void Steps(int n) {
        for (int i = 0; i < n; i++)
            Step();
    }
    // Steps until the button bar's slide has ended (at most 100).
    void SlideToRest() {
        for (int i = 0; i < 100 && Bar().slideLeft > 0; i++)
            Step();
    }
    // How often the sound slot was played since the sounds were last forgotten.
    size_t Played(int slot) {
        size_t count = 0;
        for (const sSoundCall& call : sound->Calls("PlaySample"))
            count += call.sound == gSound.slots[slot] ? 1 : 0;
        return count;
    }
    size_t LockedPlays() { return Played(SOUND_LOCKED); }
    void ForgetSounds() { sound->calls.clear(); }
    // The picture file of the main window's cursor; empty without one.
    static std::string Cursor() {
        const OSprite* sprite = gMainWindow ? gMainWindow->cursorSprite : nullptr;
        if (!sprite || sprite->sheet == -1)
            return "";
        const std::string& file = gDataHandler.sheets[sprite->sheet]->fileName;
        return file.substr(file.find_last_of('/') + 1);
    }

private:
    static constexpr int MARK = 799;

    struct sSlot {
        const char* kind;
        OGismo* (*get)(OGameView& view);
    };
    static constexpr sSlot SLOTS[] = {
        {"buildmenu", [](OGameView& view) { return view.buildMenu; }},
        {"diary", [](OGameView& view) { return view.diary; }},
        {"chest", [](OGameView& view) { return view.chest; }},
        {"screensaver", [](OGameView& view) -> OGismo* { return view.screenSaver; }},
        {"merchant", [](OGameView& view) { return view.merchant; }},
        {"cutscene", [](OGameView& view) { return view.cutscene; }},
    };

    static std::string Describe(const std::string& kind, OGismo* panel) {
        if (kind == "merchant")
            return kind + " " + std::to_string(static_cast<OMerchant*>(panel)->merchant);
        if (kind == "cutscene") {
            auto* scene = static_cast<OCutscene*>(panel);
            return kind + " " + scene->name + " " + std::to_string(scene->messageCount) + " " +
                   std::to_string(scene->switchIndex);
        }
        return kind;
    }
    // What the view shows, one line a panel or a state of the bars.
    std::vector<std::string> Shown() {
        std::vector<std::string> lines;
        for (const sSlot& slot : SLOTS) {
            if (OGismo* panel = slot.get(View()))
                lines.push_back(Describe(slot.kind, panel));
        }
        OGUIBar& bar = Bar();
        if (bar.hidden)
            lines.push_back("bar hidden");
        if (!bar.guiBarClicksEnabled)
            lines.push_back("bar clicks off");
        const std::pair<const OButton*, const char*> blinks[] = {
            {&bar.diaryButton, "diary"},
            {&bar.buildMenuButton, "build"},
            {&bar.screenSaverButton, "screensaver"},
            {&bar.autogemButton, "gem"}};
        for (const auto& [button, name] : blinks) {
            if (button->blinking)
                lines.push_back(std::string("blink ") + name);
        }
        const std::pair<const OButton*, const char*> enables[] = {
            {&bar.diaryButton, "diary"},
            {&bar.buildMenuButton, "build"},
            {&bar.mainMenuButton, "mainmenu"},
            {&bar.autogemButton, "gem"},
            {&bar.screenSaverButton, "screensaver"}};
        for (const auto& [button, name] : enables) {
            if (!button->enabled)
                lines.push_back(std::string("disabled ") + name);
        }
        if (Resources().mealText.blinking)
            lines.push_back("meal blinks");
        return lines;
    }
    // A mini-game that only says it was entered.
    static OGismo* EnterProbe(IWorld*) {
        struct Entered : OGismo {
            void Create(OGismo* parent) override {
                OGismo::Create(parent);
                SetVisible(false);
            }
        };
        return new Entered;
    }
};
