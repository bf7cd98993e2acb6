#pragma once
// The kingdom view of a running sample mission, its bars and panels replaced by probes that
// write into the harness's log what happens to them: "make diary", "create diary" (with the
// merchant's number or the cutscene's name, count and switch), "delete diary", and for the
// bars the messages they get ("guibar 33 1") and "guibar clicks 0". The sounds the view plays
// (objective, locked, diary) are recorded; every mini-game is a probe that only hides itself.

#include "MiniGameInfo.h"
#include "MissionHarness.h"
#include "OBuilding.h"
#include "ODataHandler.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OMainWindow.h"
#include "OWorld.h"

#include <string>
#include <vector>

class ProbePanel : public OGismo {
public:
    explicit ProbePanel(std::string kind) : kind(std::move(kind)) { Say("make " + this->kind); }
    ~ProbePanel() override { Say("delete " + kind); }
    void Create(OGismo* parent) override {
        OGismo::Create(parent);
        Say("create " + kind + detail);
    }
    bool OnGismoCalling(OGismo* sender, int message, int value) override {
        if (sender != this || (kind != "guibar" && kind != "resourcebar"))
            return false;
        Say(kind + " " + std::to_string(message) + " " + std::to_string(value));
        return true;
    }
    static void Say(const std::string& line) {
        if (log)
            log->push_back(line);
    }

    std::string kind;
    std::string detail;
    std::string name; // a cutscene's
    bool clicks = true;
    static inline std::vector<std::string>* log = nullptr;
};

class ViewHarness : public MissionHarness {
public:
    // The mission's script is replaced by script when one is given.
    explicit ViewHarness(int mission = 1, const std::string& script = "")
        : MissionHarness({"entities", "people", "texts", "world", "missions", "gameview",
                          "buildings", "loading", "fonts", "ships"},
                         mission) {
        ProbePanel::log = &log;
        OGameView::Panels = sGameViewPanels{
            [](OGismo* view) -> OGismo* { return Made(view, "resourcebar"); },
            [](OGismo* view) -> OGismo* { return Made(view, "guibar"); },
            [](OGismo* bar, bool on) {
                static_cast<ProbePanel*>(bar)->clicks = on;
                ProbePanel::Say(std::string("guibar clicks ") + (on ? "1" : "0"));
            },
            [] { return New("buildmenu"); },
            [] { return New("diary"); },
            [] { return New("chest"); },
            [] { return New("screensaver"); },
            [] { return New("merchant"); },
            [] { return New("cutscene"); },
            [](OGismo* merchant, OGismo* view, unsigned number) {
                static_cast<ProbePanel*>(merchant)->detail = " " + std::to_string(number);
                merchant->Create(view);
            },
            [](OGismo* scene, OGismo* view, const char* name, unsigned count, unsigned at) {
                auto* probe = static_cast<ProbePanel*>(scene);
                probe->name = name;
                probe->detail =
                    " " + probe->name + " " + std::to_string(count) + " " + std::to_string(at);
                scene->Create(view);
            },
            [](OGismo*) { ProbePanel::Say("merchant scroll hidden"); },
            [](OGismo*) { ProbePanel::Say("merchant numbers"); },
            [](const OGismo* scene) { return static_cast<const ProbePanel*>(scene)->name; },
        };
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
        OGameView::Panels = sGameViewPanels{};
        ProbePanel::log = nullptr;
    }

    OGameView& View() { return *game->view; }
    OWorld& World() { return *game->logic->world; }
    bool Paused() const { return game->logic->paused; }
    void Send(int message, int value = 0) { game->view->CallGismo(message, value); }
    // How often the sound slot was played since the last call of Played.
    size_t Played(int slot) {
        size_t count = 0;
        for (const sSoundCall& call : sound->Calls("PlaySample"))
            count += call.sound == gSound.slots[slot] ? 1 : 0;
        return count;
    }
    void ForgetSounds() { sound->calls.clear(); }
    // The picture file of the main window's cursor; empty without one.
    static std::string Cursor() {
        const OSprite* sprite = gMainWindow ? gMainWindow->cursorSprite : nullptr;
        if (!sprite || sprite->sheet == -1)
            return "";
        const std::string& file = gDataHandler.sheets[sprite->sheet]->fileName;
        return file.substr(file.find_last_of('/') + 1);
    }
    // The building of the script name, unfrozen and finished, or null.
    OBuilding* Finished(const char* scriptName);

private:
    static OGismo* New(const char* kind) { return new ProbePanel(kind); }
    static OGismo* Made(OGismo* view, const char* kind) {
        OGismo* bar = New(kind);
        bar->Create(view);
        bar->SetPosition(0, 0, 0, 0); // never a mouse target
        return bar;
    }
    // A mini-game that only says it was entered.
    static OGismo* EnterProbe() {
        struct Entered : OGismo {
            void Create(OGismo* parent) override {
                OGismo::Create(parent);
                SetVisible(false);
            }
        };
        return new Entered;
    }
};

inline OBuilding* ViewHarness::Finished(const char* scriptName) {
    OWorld& world = World();
    auto* building =
        static_cast<OBuilding*>(world.GetEntity(world.GetBuildingByScriptName(scriptName)));
    if (building) {
        building->Freeze(false);
        building->SetConstructionPercent(100);
    }
    return building;
}
