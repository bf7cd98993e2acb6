/*
 * Builds and runs the build menu. Create makes the offered entries' buttons in kCreateOrder, using
 * the profile's building flags, and starts their build-here particles. Each frame Render only
 * notes which button is hovered and what to show for it; Render2 then draws the particles and,
 * when a new entry is hovered, builds its picture and cost labels. A click goes through
 * OnGismoCalling to Report, which uses deletedFlag to learn whether the first of its two sends
 * deleted the menu.
 */
#include "OBuildMenu.h"

#include "KingdomOrders.h"
#include "OFHelper.h"
#include "OMainWindow.h"
#include "OParticleFrame.h"
#include "OSound.h"
#include "kCol.h"

namespace {

// The models folder of every sprite of the menu: exit button, entries and hover pictures.
const char* const kFolder = "gui/buildmenu";

using Flags = OProfile::sBuildings;

// Which build-here particle prototype an entry starts; NONE starts none.
enum eBuildHere { BUILD_HERE_NONE, BUILD_HERE_PALACE, BUILD_HERE_SPECIAL };

// One row of kEntries. The table is indexed by eBuildEntry, so its rows must stay in the enum's
// order. hereX and hereY are only read when buildHere is not NONE.
struct sBuildEntry {
    const char* sprite;
    eBuildOrder order; // sent on a paid click
    const char* hoverPicture;
    eBuildHere buildHere = BUILD_HERE_NONE;
    float hereX = 0; // where the build-here particle stands
    float hereY = 0;
};

// By eBuildEntry.
const sBuildEntry kEntries[BUILD_ENTRY_COUNT] = {
    {"bm_build_house01", ORDER_HOUSE01, "bm_bm_basescreen_house_01"},
    {"bm_build_house02", ORDER_HOUSE02, "bm_bm_basescreen_house_02"},
    {"bm_build_house03", ORDER_HOUSE03, "bm_bm_basescreen_house_03"},
    {"bm_build_house04", ORDER_HOUSE04, "bm_bm_basescreen_house_04"},
    {"bm_build_farm01", ORDER_FARM01, "bm_bm_basescreen_farm_01"},
    {"bm_build_farm02", ORDER_FARM02, "bm_bm_basescreen_farm_02"},
    {"bm_build_farm03", ORDER_FARM03, "bm_bm_basescreen_farm_03"},
    {"bm_build_farm04", ORDER_FARM04, "bm_bm_basescreen_farm_04"},
    {"bm_build_sawmill", ORDER_SAWMILL, "bm_bm_basescreen_sawmill"},
    {"bm_build_windmill", ORDER_WINDMILL, "bm_bm_basescreen_windmill"},
    {"bm_build_watermill", ORDER_WATERMILL, "bm_bm_basescreen_watermill"},
    {"bm_build_tavern", ORDER_TAVERN, "bm_bm_basescreen_tavern"},
    {"bm_build_goldmine", ORDER_GOLDMINE, "bm_bm_basescreen_goldmine"},
    {"bm_build_stonemine", ORDER_STONEMINE, "bm_bm_basescreen_stonemine"},
    {"bm_palace_phase01", ORDER_PALACE, "bm_bm_basescreen_palace_01", BUILD_HERE_PALACE, 404, 376},
    {"bm_build_special", ORDER_SPECIAL, "bm_build_basescreen_special", BUILD_HERE_SPECIAL, 404,
     376},
    {"bm_build_specialelevation", ORDER_SPECIAL, "bm_build_basescreen_specialelevation",
     BUILD_HERE_SPECIAL, 50, 340},
    {"bm_build_specialwortex", ORDER_WORTEX, "bm_build_basescreen_specialwortex",
     BUILD_HERE_SPECIAL, 404, 336},
};

// A farm needs its house started and completed.
bool FarmOffered(bool farmEnabled, bool farmBuilt, bool houseBuilt, bool houseCompleted) {
    // Example: house 01 started but not completed, farm 01 enabled and not built: false until the
    // house is completed.
    return farmEnabled && houseBuilt && houseCompleted && !farmBuilt;
}

// Reads only the flags passed in; a value outside the enum is never offered.
bool Offered(eBuildEntry entry, const Flags& f) {
    switch (entry) {
    case BUILD_ENTRY_HOUSE01:
        return f.House01Enabled && !f.House01Built;
    case BUILD_ENTRY_HOUSE02:
        return f.House02Enabled && !f.House02Built;
    case BUILD_ENTRY_HOUSE03:
        return f.House03Enabled && !f.House03Built;
    case BUILD_ENTRY_HOUSE04:
        return f.House04Enabled && !f.House04Built;
    case BUILD_ENTRY_FARM01:
        return FarmOffered(f.Farm01Enabled, f.Farm01Built, f.House01Built, f.House01Completed);
    case BUILD_ENTRY_FARM02:
        return FarmOffered(f.Farm02Enabled, f.Farm02Built, f.House02Built, f.House02Completed);
    case BUILD_ENTRY_FARM03:
        return FarmOffered(f.Farm03Enabled, f.Farm03Built, f.House03Built, f.House03Completed);
    case BUILD_ENTRY_FARM04:
        return FarmOffered(f.Farm04Enabled, f.Farm04Built, f.House04Built, f.House04Completed);
    case BUILD_ENTRY_SAWMILL:
        return f.SawMillEnabled && !f.SawMillBuilt;
    case BUILD_ENTRY_WINDMILL:
        return f.WindMillEnabled && !f.WindMillBuilt;
    case BUILD_ENTRY_WATERMILL:
        return f.WaterMillEnabled && !f.WaterMillBuilt;
    case BUILD_ENTRY_TAVERN:
        return f.TavernEnabled && !f.TavernBuilt;
    case BUILD_ENTRY_GOLDMINE:
        return f.GoldMineEnabled && !f.GoldMineBuilt;
    case BUILD_ENTRY_STONEMINE:
        return f.StoneMineEnabled && !f.StoneMineBuilt;
    case BUILD_ENTRY_PALACE:
        // Only before the first phase: the later ones are not ordered here.
        return f.PalaceEnabled && f.PalacePhasesBuilt == 0 && f.PalacePhase == 0;
    case BUILD_ENTRY_SPECIAL:
        return f.SpecialBuildingEnabled && !f.SpecialBuildingBuilt;
    // The elevation look also checks SpecialBuildingBuilt, so once the special building is started
    // neither look of it is offered.
    case BUILD_ENTRY_SPECIAL_ELEVATION:
        return f.SpecialElevationEnabled && !f.SpecialBuildingBuilt;
    // The wortex needs the special building completed, not only started.
    case BUILD_ENTRY_WORTEX:
        return f.SpecialBuildingCompleted && f.SpecialWortexEnabled && !f.SpecialWortexBuilt;
    default:
        return false;
    }
}

// The order in which the buttons are made (the later ones lie on top).
const eBuildEntry kCreateOrder[BUILD_ENTRY_COUNT] = {
    BUILD_ENTRY_PALACE,   BUILD_ENTRY_SPECIAL,  BUILD_ENTRY_SPECIAL_ELEVATION,
    BUILD_ENTRY_WORTEX,   BUILD_ENTRY_GOLDMINE, BUILD_ENTRY_STONEMINE,
    BUILD_ENTRY_SAWMILL,  BUILD_ENTRY_TAVERN,   BUILD_ENTRY_WATERMILL,
    BUILD_ENTRY_WINDMILL, BUILD_ENTRY_HOUSE01,  BUILD_ENTRY_HOUSE02,
    BUILD_ENTRY_HOUSE03,  BUILD_ENTRY_HOUSE04,  BUILD_ENTRY_FARM01,
    BUILD_ENTRY_FARM02,   BUILD_ENTRY_FARM03,   BUILD_ENTRY_FARM04};

// The order in which the hovered button is looked for.
const eBuildEntry kHoverOrder[BUILD_ENTRY_COUNT] = {
    // the houses, the mills, mines and tavern, the farms, then the palace and the specials
    BUILD_ENTRY_HOUSE01,
    BUILD_ENTRY_HOUSE02,
    BUILD_ENTRY_HOUSE03,
    BUILD_ENTRY_HOUSE04,
    BUILD_ENTRY_SAWMILL,
    BUILD_ENTRY_WINDMILL,
    BUILD_ENTRY_WATERMILL,
    BUILD_ENTRY_TAVERN,
    BUILD_ENTRY_GOLDMINE,
    BUILD_ENTRY_STONEMINE,
    BUILD_ENTRY_FARM01,
    BUILD_ENTRY_FARM02,
    BUILD_ENTRY_FARM03,
    BUILD_ENTRY_FARM04,
    BUILD_ENTRY_PALACE,
    BUILD_ENTRY_SPECIAL,
    BUILD_ENTRY_SPECIAL_ELEVATION,
    BUILD_ENTRY_WORTEX};

} // namespace

// Every slot starts at -1, so an entry never offered holds no particle id.
OBuildMenu::OBuildMenu() {
    for (int& particle : buildHereParticles)
        particle = -1;
}

// deletedFlag is set only while Report is under way; writing through it tells Report that its send
// deleted the menu. The cursor reset is skipped when there is no main window.
OBuildMenu::~OBuildMenu() {
    ClearHover();
    for (int& particle : buildHereParticles)
        gParticleFrame.KillParticle(particle);
    if (gMainWindow)
        gMainWindow->SetCursor(CURSOR_NORMAL);
    if (deletedFlag)
        *deletedFlag = true;
}

bool OBuildMenu::IsOffered(eBuildEntry entry) {
    // Reads the global profile at each call, so the answer follows the flags as they stand now.
    return Offered(entry, gProfile.Buildings);
}

void OBuildMenu::Create(OGismo* parent) {
    if (gMainWindow)
        gMainWindow->SetCursor(CURSOR_BUILD_MENU);
    OGismo::Create(parent);
    fadeInRequest = true;
    exitButton.Create(this, kFolder, "bm_exitbutton", "no_particle", false, GISMO_ALIGN_LEFT);
    // The palace prototype is loaded whatever is offered, named by the mission number in two
    // digits: mission 2 gives "palace_buildhere_02".
    palaceProto = gParticleFrame.LoadParticlePrototype(
        Format("palace_buildhere_%02u", unsigned(gProfile.Mission)).c_str());
    // Creation order sets the stacking: the houses and farms, made last, lie over the palace and
    // the specials.
    for (eBuildEntry entry : kCreateOrder) {
        if (!IsOffered(entry))
            continue;
        const sBuildEntry& e = kEntries[entry];
        buttons[entry].Create(this, kFolder, e.sprite, nullptr, false, GISMO_ALIGN_LEFT);
        if (e.buildHere == BUILD_HERE_SPECIAL)
            specialProto = gParticleFrame.LoadParticlePrototype("special_buildhere");
        // Only the palace and the three special entries get a particle; every other entry keeps
        // -1.
        const int proto = e.buildHere == BUILD_HERE_PALACE    ? palaceProto
                          : e.buildHere == BUILD_HERE_SPECIAL ? specialProto
                                                              : -1;
        if (proto != -1)
            buildHereParticles[entry] = gParticleFrame.StartParticle(
                unsigned(proto), pos2{e.hereX, e.hereY}, PARTICLE_GROUP_BUILD_MENU);
    }
    SetKeyFocus();
}

// Compares addresses with the eighteen slots, created or not, so the exit button and any other
// sender give -1.
int OBuildMenu::EntryOf(const OGismo* sender) const {
    for (int i = 0; i < BUILD_ENTRY_COUNT; i++) {
        if (sender == &buttons[i])
            return i;
    }
    return -1;
}

// deletedFlag points at this frame's local, so the destructor can report a deletion made during
// the first send. The view is read beforehand because parent cannot be read once the menu is gone.
// Clearing the flag before the second send keeps it from pointing at the local after Report
// returns, whether or not the view then deletes the menu. After a deletion only a paid order is
// resent, from the view, and only when that view is not null.
void OBuildMenu::Report(int message, bool paidOrder) {
    bool deleted = false;
    deletedFlag = &deleted;
    OGismo* const view = parent;
    CallGismo(MSG_BUILD_MENU_CLOSED, 0);
    if (!deleted) {
        deletedFlag = nullptr;
        CallGismo(message, 0); // the view deletes the menu
    } else if (paidOrder && view) {
        view->CallGismo(message, 0);
    }
}

// The exit button needs no check of the price; only entry buttons are checked against the stock.
bool OBuildMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &exitButton) {
        Report(MSG_BUILD_MENU_EXIT, false);
        return true;
    }
    const int entry = EntryOf(sender);
    if (entry < 0)
        return false;
    const eBuildOrder order = kEntries[entry].order;
    // An unaffordable click plays the locked sound and returns false, so the menu stays open and
    // nothing is reported.
    if (!KingdomOrders::IsAffordable(order)) {
        gSound.Play(gSound.slots[SOUND_LOCKED], false);
        return false;
    }
    Report(KingdomOrders::Message(order), true);
    return true;
}

// Each reset deletes its gismo; all four are null afterwards.
void OBuildMenu::ClearHover() {
    hoverPicture.reset();
    stoneLabel.reset();
    woodLabel.reset();
    goldLabel.reset();
}

// The first hovered button in kHoverOrder wins. The picture and cost are picked only when that
// button changes, so the picture is built once per hover and not every frame; Render2 builds it.
// Example: moving from house 01 to the sawmill sets "bm_bm_basescreen_sawmill" and the sawmill's
// cost. With no button hovered, the picture and labels are deleted at once.
void OBuildMenu::Render() {
    for (eBuildEntry entry : kHoverOrder) {
        if (!buttons[entry].mouseOver)
            continue;
        if (hoveredButton != &buttons[entry]) {
            hoveredButton = &buttons[entry];
            pendingHoverPicture = kEntries[entry].hoverPicture;
            hoverCost = KingdomOrders::Cost(kEntries[entry].order);
        }
        return;
    }
    hoveredButton = nullptr;
    ClearHover();
}

std::unique_ptr<OTrueTypeTextGismo> OBuildMenu::Label(int cost, int stock, float x, float y) {
    auto label = std::make_unique<OTrueTypeTextGismo>();
    // Red only when the cost exceeds the stock: a cost of 50 with 50 in stock is shown in
    // colorEnough.
    label->Create(this, Format("%d", cost).c_str(), cost > stock ? colorNotEnough : colorEnough,
                  "gautami", 23, x, y, GISMO_ALIGN_CENTER);
    return label;
}

// The picture takes its own sprite's position first. It is then moved HOVER_PICTURE_SHIFT to the
// right, while the labels are measured from the position it had before. Example: with x0 at 100
// the picture stands at 123 and the wood, stone and gold labels are centred at 149, 193 and 237,
// all at y0.
void OBuildMenu::ShowHover() {
    ClearHover();
    hoverPicture = std::make_unique<OPicture>();
    hoverPicture->Create(this, kFolder, pendingHoverPicture.c_str(), GISMO_ALIGN_LEFT, "png",
                         false);
    hoverPicture->mouseEnabled = false;
    const float x0 = hoverPicture->x;
    const float y0 = hoverPicture->y;
    hoverPicture->SetPosition(x0 + HOVER_PICTURE_SHIFT, y0);
    const OProfile::sResources& stock = gProfile.Resources;
    woodLabel = Label(hoverCost.Wood, stock.Wood, x0 + WOOD_LABEL_X, y0);
    stoneLabel = Label(hoverCost.Stone, stock.Stone, x0 + STONE_LABEL_X, y0);
    goldLabel = Label(hoverCost.Gold, stock.Gold, x0 + GOLD_LABEL_X, y0);
    // Cleared so Render2 builds this hover only once.
    pendingHoverPicture.clear();
}

void OBuildMenu::Render2() {
    // pendingHoverPicture is non-empty only in a frame after Render picked a newly hovered button.
    gParticleFrame.Render(PARTICLE_GROUP_BUILD_MENU);
    if (!pendingHoverPicture.empty())
        ShowHover();
}
