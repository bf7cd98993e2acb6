#include "TestBed.h"

#include "GameHooks.h"
#include "KEvent.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "OBuilding.h"
#include "OButton.h"
#include "ODialog.h"
#include "OGame.h"
#include "OGameLogic.h"
#include "OGameView.h"
#include "OLuaFrame.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OUnit.h"
#include "OWorld.h"
#include "SteppingPlatform.h"
#include "ZADAPictures.h"
#include "eGismoMessage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// The frames of the start: splash, loading, the menu and the mission's first second.
constexpr int START_FRAMES = 4000;

// One building of every kind the test bed builds (a farm stands on its house's site).
constexpr const char* KINDS[] = {"Farm01", "SawMill",  "WindMill", "WaterMill",
                                 "Tavern", "GoldMine", "StoneMine"};

bool MenuShown() {
    return gMainWindow->menu && !gMainWindow->loading && !gMainWindow->splash;
}

} // namespace

TestBed::TestBed(bool headless) {
    char folder[] = "/tmp/velmarra-bench-XXXXXX";
    if (mkdtemp(folder))
        prefs = folder;
    setenv("XDG_CONFIG_HOME", prefs.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ZADA::setHeadlessGraphics(headless);
    SteppingPlatform::Install();
    InstallGameHooks();
}

TestBed::~TestBed() {
    delete gMainWindow;
    gMainWindow = nullptr;
    if (!prefs.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(prefs, ignored);
    }
}

bool TestBed::Start(std::string& error) {
    // What the program does before it makes its window.
    KMiscTools::initMiscTools();
    gProfile.LoadGlobalIni();
    gProfile.LoadProfiles();
    gProfile.LoadOptions();
    KRandom::seed(25);
    // Five steps to a drawn frame until the mission is set up, one from then on.
    SteppingPlatform::SetFrameMs(100);
    gMainWindow = new OMainWindow;
    if (!gMainWindow->Create()) {
        error = "the main window could not be made";
        return false;
    }
    if (!FramesUntil(&MenuShown, START_FRAMES)) {
        error = "the main menu never showed";
        return false;
    }
    gProfile.Mission = 2;
    gMainWindow->PendingStartMode = 0;
    gMainWindow->PendingStartGame = true;
    Frame();
    // The first second builds everything; the airship's intro follows, ending in the script's
    // "Start" dialog.
    for (int frame = 0; frame < START_FRAMES && !answered.count("Start"); frame++) {
        if (Game() && Clock().IsPaused())
            ClickDialog();
        Frame();
    }
    if (!answered.count("Start")) {
        error = "the test bed's intro did not end";
        return false;
    }
    for (const char* name : KINDS) {
        const OEntity* building = World().GetEntity(World().GetBuildingByScriptName(name));
        if (!building || static_cast<const OBuilding*>(building)->percent < 100) {
            error = std::string(name) + " is not complete";
            return false;
        }
    }
    AddAdults();
    // The palace ordered, free as a script's order: its site shows the build effect. The order
    // stops the mouse trail and shows the waiting cursor; both are put back as the end of an
    // airship's visit puts them, so that the trail runs too.
    OGameView& view = *Game()->view;
    view.scriptBuild = true;
    view.CallGismo(MSG_BUILD_PALACE, 0);
    view.scriptBuild = false;
    gMainWindow->SetCursor(CURSOR_NORMAL);
    gParticleFrame.RestartParticle(gMainWindow->MouseTrailParticle);
    SteppingPlatform::SetFrameMs(20);
    AnswerDialogs();
    return true;
}

void TestBed::Frame() {
    gMainWindow->Frame();
}

bool TestBed::FramesUntil(bool (*done)(), int limit) {
    for (int frame = 0; frame < limit && !done(); frame++)
        Frame();
    return done();
}

bool TestBed::AnswerDialogs(int limit) {
    for (int frame = 0; frame < limit && Clock().IsPaused(); frame++) {
        ClickDialog();
        Frame();
    }
    return !Clock().IsPaused();
}

void TestBed::ClickDialog() {
    OGame* game = Game();
    ODialog* dialog = game && game->view ? game->view->dialog : nullptr;
    if (!dialog || dialog->resultCode != 0)
        return;
    // The merchant's Yes would open the ship's panel: he is asked to come later instead.
    OButton& button = dialog->props.kind == "Merchant" ? dialog->secondButton : dialog->firstButton;
    answered.insert(dialog->props.name);
    dialog->OnGismoCalling(&button, MSG_BUTTON_CLICKED, 0);
}

OGame* TestBed::Game() const {
    return static_cast<OGame*>(gMainWindow->game);
}

OGameLogic& TestBed::Clock() const {
    return *Game()->logic;
}

OWorld& TestBed::World() const {
    return *Clock().world;
}

int TestBed::People() const {
    int people = 0;
    for (int i = 0; i < World().units.count; i++)
        people += World().units.IsValid(i);
    return people;
}

void TestBed::AddAdults() {
    OWorld& world = World();
    // The homes: the houses, or the farms standing on their sites.
    std::vector<sEntityIdentifier> homes;
    for (const char* name : {"House01", "House02", "House03", "House04"}) {
        const sEntityIdentifier id = world.GetBuildingByScriptName(name);
        auto* house = static_cast<OBuilding*>(world.GetEntity(id));
        if (house && house->percent >= 100)
            homes.push_back(id);
        else if (house && world.GetEntity(house->partner))
            homes.push_back(house->partner);
    }
    std::vector<pos2> free;
    for (int row = 0; row < OWorld::MAP_ROWS; row++)
        for (int column = 0; column < OWorld::MAP_COLUMNS; column++) {
            const pos2 centre{column * 20.0f + 10, row * 20.0f + 10};
            if (!world.IsBlockedPos(centre))
                free.push_back(centre);
        }
    OProfile::sPeople& people = gProfile.People;
    for (int n = 0; People() < PEOPLE && !free.empty() && n < 4 * PEOPLE; n++) {
        const pos2 at = free[size_t(KRandom::below(int(free.size())))];
        const bool man = people.Males <= people.Females;
        OUnit* unit = world.CreateUnit(man ? "man.ent" : "woman.ent", {at.x, at.y, 0});
        if (!unit)
            continue;
        if (!homes.empty())
            unit->home = homes[size_t(n) % homes.size()];
        unit->SetJob(JOB_UNEMPLOYED, {});
        (man ? people.Males : people.Females)++;
        people.Adults++;
    }
}

void TestBed::MoveMouse(int frame) {
    // A slow circle about the middle of the island, so that the mouse trail runs.
    const double turn = frame * 0.05;
    KEvent move;
    move.type = EVENT_MOUSEMOVE;
    move.mouseX = int(400 + 150 * std::cos(turn));
    move.mouseY = int(300 + 100 * std::sin(turn));
    gMainWindow->KEventCallBack(&move);
}
