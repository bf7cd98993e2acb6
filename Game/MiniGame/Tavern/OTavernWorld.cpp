/*
 * Builds and draws the tavern kitchen. The constructor allocates the lists, the counter and title
 * texts and the clouds once. Create deletes and rebuilds every other entity from the tables below
 * through MakePicture and MakeUnit, then refills the timer, which needs the timer bar to exist
 * already. Each step, RefreshEntities shortens the timer bar every TIMER_STEPS steps and draws the
 * lists back to front in a fixed order, so later calls cover earlier ones. The list indexes, the
 * cached counter values, timer and orderIcons are shared with the order and kitchen code.
 */
#include "OTavernWorld.h"

#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OMiniGameAnimBG.h"
#include "OProfile.h"

namespace {

// Steps between two pixel rows of the timer bar.
constexpr uint64_t TIMER_STEPS = 20;
// Where the counters and the order's title stand.
constexpr pos2 MEAL_TEXT{60, 166};
constexpr pos2 FLOUR_TEXT{138, 166};
constexpr pos2 ORDER_TEXT{439, 0};
// The customers and the waitress walk this many frames a step.
constexpr float WALK_FRAME_STEP = 0.4f;

// A picture of the kitchen: file, hidden, drawn in the first pass.
struct sPicture {
    const char* file;
    bool hidden;
    // Copied into the picture's TagFlag by MakePicture; true means it is drawn in the first pass.
    bool layer;
};
// A unit of the kitchen: file, hidden, drawn in the first pass, still.
struct sUnit {
    const char* file;
    bool hidden;
    bool layer;
    // True makes MakeUnit call StopAnimation before the unit is hidden or shown.
    bool stopped;
};

// Of these, only help_tavern.ent gets a tag (TAG_HELP), set in CreateStandardEntities, which keeps
// it out of the ordinary background passes.
const sPicture FIRST_PICTURES[] = {
    {"bg_window.ent", false, true},         {"help_tavern.ent", true, false},
    {"waitress.ent", true, true},           {"waitresspizza.ent", true, true},
    {"tavernbase_upper.ent", false, false}, {"tavernbase_lower.ent", false, false},
    {"bakedpizza_01.ent", true, false},     {"bakedpizza_02.ent", true, false},
    {"bakedpizza_03.ent", true, false},     {"bakedpizza_04.ent", true, false},
    {"bakedpizza_05.ent", true, false},     {"bakedpizza_06.ent", true, false},
    {"bakedpizza_07.ent", true, false},     {"bakedpizza_08.ent", true, false},
    {"bakedpizza_09.ent", true, false},     {"pizza_owen.ent", true, true},
};
// The bells and the ingredient bowls all start shown, drawn in the second pass, with their
// animation stopped.
const sUnit BELLS_AND_BOWLS[] = {
    {"bell_chef.ent", false, false, true},    {"bell_wait.ent", false, false, true},
    {"ing_cheese.ent", false, false, true},   {"ing_chili.ent", false, false, true},
    {"ing_corn.ent", false, false, true},     {"ing_egg.ent", false, false, true},
    {"ing_mushroom.ent", false, false, true}, {"ing_olive.ent", false, false, true},
    {"ing_onion.ent", false, false, true},    {"ing_salami.ent", false, false, true},
    {"ing_spices.ent", false, false, true},   {"ing_tomato.ent", false, false, true},
};
// Every order picture starts hidden; only the tick, cursor, marks and Zezoze pictures are drawn in
// the first pass.
const sPicture ORDER_PICTURES[] = {
    {"ord_rd_timer.ent", true, false},
    {"ord_gr_timer.ent", true, false},
    {"orderform.ent", true, false},
    {"ord_ok.ent", true, true},
    {"ord_cursor.ent", true, true},
    {"cheese_mark.ent", true, true},
    {"chili_mark.ent", true, true},
    {"corn_mark.ent", true, true},
    {"egg_mark.ent", true, true},
    {"mushroom_mark.ent", true, true},
    {"olive_mark.ent", true, true},
    {"onion_mark.ent", true, true},
    {"salami_mark.ent", true, true},
    {"spices_mark.ent", true, true},
    {"tomato_mark.ent", true, true},
    {"rawbutton_cheese.ent", true, false},
    {"rawbutton_chili.ent", true, false},
    {"rawbutton_corn.ent", true, false},
    {"rawbutton_egg.ent", true, false},
    {"rawbutton_mushroom.ent", true, false},
    {"rawbutton_olive.ent", true, false},
    {"rawbutton_onion.ent", true, false},
    {"rawbutton_pizza.ent", true, false},
    {"rawbutton_salami.ent", true, false},
    {"rawbutton_spices.ent", true, false},
    {"rawbutton_tomato.ent", true, false},
    {"zezoze_left.ent", true, true},
    {"zezoze_right.ent", true, true},
    {"order_waitr.ent", true, false},
    {"waitresshand.ent", true, false},
    {"orders_top01.ent", true, false},
    {"orders_top02.ent", true, false},
    {"orders_top03.ent", true, false},
    {"orders_top04.ent", true, false},
    {"peel.ent", true, false},
};
const char* const STACK[] = {"rawpizza_stck_01.ent", "rawpizza_stck_02.ent", "rawpizza_stck_03.ent",
                             "rawpizza_stck_04.ent", "rawpizza_stck_05.ent"};
// Hidden, first-pass and animated units; CreateStandardEntities also gives each one the slower
// WALK_FRAME_STEP.
const char* const WALKERS[] = {"waitress_walkaway.ent", "tavernwalk_girl.ent",
                               "tavernwalk_man.ent"};
// The toppings: two of each but spices, which has one.
const char* const TOPPINGS[] = {"rawing_tomato.ent", "rawing_cheese.ent", "rawing_corn.ent",
                                "rawing_onion.ent",  "rawing_salami.ent", "rawing_mushroom.ent",
                                "rawing_egg.ent",    "rawing_spices.ent", "rawing_olive.ent",
                                "rawing_chili.ent"};
// Compared by string content, not by pointer, when the topping copies are counted.
const char* const SPICES_TOPPING = "rawing_spices.ent";

} // namespace

// The list indexes returned by AddList are what the rest of the code passes around. The clouds are
// loaded only here, so a later Create keeps them.
OTavernWorld::OTavernWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_TAVERN), kingdom) {
    clouds = AddList(ENTITY_BACKGROUND);
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    toppings = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_RAWING);
    bowls = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_RAWING_ING);
    orders = AddList(ENTITY_MINIGAME_BG, COLLECTION_ORDER);
    baked = AddList(ENTITY_MINIGAME_BG, COLLECTION_BAKED);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    animBackgrounds = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
    const kCol white{1, 1, 1, 1};
    mealText.Create("0", white, "gautami", 21);
    flourText.Create("0", white, "gautami", 21);
    orderText.Create(gProfile.Messages["mg_tavern_pizzaorder"].c_str(), kCol{0, 0, 0, 1},
                     "harngton", 18);
    InitCloudSet();
}

// RemoveAllEntities leaves the clouds alone, so they are deleted here and the list is cleared so
// no dangling pointers remain.
OTavernWorld::~OTavernWorld() {
    RemoveAllEntities();
    ForEach(clouds, [](OEntity* cloud) { delete cloud; });
    List(clouds).Clear();
}

void OTavernWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // The base Create runs first; the entities are then rebuilt, and only afterwards can InitTimer
    // find the timer bar.
    RemoveAllEntities();
    CreateStandardEntities();
    InitTimer();
}

// Returns null when there is no registry. Otherwise the position is applied only when a
// description was produced, hiding is done by freezing, and the layer is stored in TagFlag.
OMiniGameBG* OTavernWorld::MakePicture(const char* file, bool hidden, bool layer, pos3 at) {
    if (!gEntityProtoRegistry)
        return nullptr;
    auto desc = gEntityProtoRegistry->CreateDefaultMiniGameBGDesc(file);
    if (desc)
        desc->position = at;
    auto* picture = static_cast<OMiniGameBG*>(CreateEntity(std::move(desc)));
    if (picture) {
        picture->Freeze(hidden);
        picture->TagFlag = layer;
    }
    return picture;
}

OMiniGameUnit* OTavernWorld::MakeUnit(const char* file, bool hidden, bool layer, bool stopped) {
    if (!gEntityProtoRegistry)
        return nullptr;
    auto* unit = static_cast<OMiniGameUnit*>(
        CreateEntity(gEntityProtoRegistry->CreateDefaultMiniGameUnitDesc(file)));
    if (unit) {
        if (stopped)
            unit->StopAnimation();
        unit->Freeze(hidden);
        unit->DrawPass = layer;
    }
    return unit;
}

void OTavernWorld::CreateStandardEntities() {
    // The help tag needs a prototype, so a help picture whose file failed to load stays untagged.
    for (const sPicture& p : FIRST_PICTURES)
        if (OMiniGameBG* picture = MakePicture(p.file, p.hidden, p.layer);
            picture && picture->proto && std::string(p.file) == "help_tavern.ent")
            picture->ObjectId = TAG_HELP;
    for (const sUnit& u : BELLS_AND_BOWLS)
        MakeUnit(u.file, u.hidden, u.layer, u.stopped);
    for (const sPicture& p : ORDER_PICTURES)
        MakePicture(p.file, p.hidden, p.layer);
    // The raw pizza is created hidden and still; it lives in the bowls list and is drawn on its
    // own after the peel.
    MakeUnit("rawpizza.ent", true, false, true);
    for (const char* file : STACK)
        MakePicture(file, false, false);
    for (const char* file : WALKERS)
        if (OMiniGameUnit* walker = MakeUnit(file, true, true, false))
            walker->FrameStep = WALK_FRAME_STEP;
    for (const char* file : TOPPINGS) {
        // For example, rawing_tomato.ent gives two units and rawing_spices.ent one, so the ten
        // files make 19 topping units.
        const int copies = std::string(file) == SPICES_TOPPING ? 1 : 2;
        for (int copy = 0; copy < copies; copy++)
            if (OMiniGameUnit* topping = MakeUnit(file, true, false, true); topping && copy == 1)
                topping->NextAnimationFrame();
    }
    MakePicture("tavern_resourcebar.ent", false, false);
}

void OTavernWorld::RemoveAllEntities() {
    DeleteListedEntities(clouds);
    // The cached order icons point into entities that are being deleted, so they are reset to
    // null.
    for (OMiniGameBG*& icon : orderIcons)
        icon = nullptr;
}

void OTavernWorld::InitCloudSet() {
    const unsigned mission = unsigned(gProfile.Mission);
    // With %02u, mission 3 reads "missions/03/entities/backgrounds_03.ini".
    const std::string path =
        Format("missions/%02u/entities/backgrounds_%02u.ini", mission, mission);
    OIniReader ini;
    // The file is optional; without it, or without a registry, the tavern simply has no clouds.
    if (!gEntityProtoRegistry || !ini.SetIni(gFH.MakeFullPath(path.c_str()), KFileNeed::Optional))
        return;
    for (const sCloudPlace& place : ReadCloudSet(ini)) {
        auto desc = gEntityProtoRegistry->CreateDefaultBackGroundDesc(place.proto.c_str());
        if (!desc)
            continue;
        desc->WindowPos = place.position;
        desc->frozen = false;
        OEntity* cloud = desc->CreateEntity(this);
        // A cloud the world keeps no list of belongs to nobody.
        if (cloud && cloud->id == -1)
            delete cloud;
    }
}

bool OTavernWorld::Shown(OEntity* entity) {
    return entity && !entity->IsFrozen();
}

// Draws the pictures of a list whose TagFlag equals layer and whose MatchID is not in skip, and
// skips pictures without a prototype. In statics, drawing the resource bar also prints the
// counters on it.
void OTavernWorld::RenderPictures(int list, bool layer, std::initializer_list<int> skip) {
    Each<OMiniGameBG>(list, [&](OMiniGameBG* bg) {
        if (bg->TagFlag != layer || !bg->proto)
            return;
        for (int id : skip)
            if (bg->proto->MatchID == id)
                return;
        bg->Render();
        if (list == statics && bg->proto->MatchID == ROLE_RESOURCE_BAR)
            PrintResources();
    });
}

void OTavernWorld::RefreshEntities() {
    // The timer runs on steps 0, 20, 40 and so on, so the bar loses at most one pixel row every 20
    // steps.
    if (StepCount % TIMER_STEPS == 0)
        RefreshTimer();
    // Clouds move only while the game is not paused but are drawn every step.
    Each<OEntity>(clouds, [this](OEntity* cloud) {
        if (!IsPaused())
            cloud->GameRefresh();
        cloud->Render();
    });
    auto isCustomer = [](const OMiniGameUnit* u) {
        const int id = MatchIdOf(u);
        return id == TAVERN_CUSTOMER_GIRL || id == TAVERN_CUSTOMER_MAN;
    };
    // Customers are drawn right after the clouds, so the first-pass backgrounds drawn next, such
    // as the window, cover them.
    Each<OMiniGameUnit>(units, [&](OMiniGameUnit* u) {
        if (isCustomer(u))
            u->Render();
    });
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->TagFlag && bg->ObjectId != TAG_HELP)
            bg->Render();
    });
    if (OMiniGameBG* carried = Picture(statics, ROLE_CARRIED_PIZZA))
        carried->Render();
    Each<OMiniGameUnit>(units, [&](OMiniGameUnit* u) {
        if (u->DrawPass && !isCustomer(u))
            u->Render();
    });
    Each<OMiniGameUnit>(bowls, [](OMiniGameUnit* u) {
        if (u->DrawPass && MatchIdOf(u) != TAVERN_RAW_PIZZA)
            u->Render();
    });
    // The resource bar is drawn here only when it is a first-pass picture; a second-pass bar is
    // drawn by RenderPictures below.
    if (OMiniGameBG* bar = Picture(statics, ROLE_RESOURCE_BAR); bar && bar->TagFlag) {
        bar->Render();
        PrintResources();
    }
    Each<OMiniGameBG>(statics, [this](OMiniGameBG* bg) {
        if (!bg->TagFlag || !bg->proto)
            return;
        const int id = bg->proto->MatchID;
        // These roles are drawn in their own places in the order, or not at all.
        if (id == ROLE_CARRIED_PIZZA || id == ROLE_NEVER_DRAWN || id == ROLE_PEEL ||
            id == ROLE_RESOURCE_BAR)
            return;
        bg->Render();
        // Once a shown Zezoze picture has faded out completely, it is sent back to the rear and
        // hidden.
        if ((id == ROLE_ZEZOZE_LEFT || id == ROLE_ZEZOZE_RIGHT) && Shown(bg) && bg->Alpha <= 0) {
            SetZezozePriority(false);
            bg->Freeze(true);
        }
    });
    // Particle group 2 sits between the two passes; group 1 is drawn later, on top of the pizza
    // and the logos.
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (!bg->TagFlag && bg->ObjectId != TAG_HELP)
            bg->Render();
    });
    // Unlike the first pass, this one does not skip the resource bar, so a second-pass bar and its
    // counters are drawn here.
    RenderPictures(statics, false, {ROLE_CARRIED_PIZZA, ROLE_NEVER_DRAWN, ROLE_PEEL});
    Each<OMiniGameAnimBG>(animBackgrounds, [](OMiniGameAnimBG* bg) { bg->Render(); });
    Each<OMiniGameUnit>(units, [](OMiniGameUnit* u) {
        if (!u->DrawPass)
            u->Render();
    });
    bool formShown = false;
    // Whether the order form is visible is noted while drawing, so that its title can be printed
    // later above everything drawn after the form.
    Each<OMiniGameBG>(orders, [&formShown](OMiniGameBG* bg) {
        if (bg->TagFlag)
            return;
        bg->Render();
        if (MatchIdOf(bg) == ROLE_ORDER_FORM && Shown(bg))
            formShown = true;
    });
    RenderPictures(baked, false, {});
    Each<OMiniGameUnit>(bowls, [](OMiniGameUnit* u) {
        if (!u->DrawPass && MatchIdOf(u) != TAVERN_RAW_PIZZA)
            u->Render();
    });
    // The peel, the raw pizza and then the toppings are drawn in this order, so the toppings lie
    // on the pizza and the pizza on the peel.
    if (OMiniGameBG* peel = Picture(statics, ROLE_PEEL))
        peel->Render();
    if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
        pizza->Render();
    Each<OMiniGameUnit>(toppings, [](OMiniGameUnit* u) { u->Render(); });
    RenderPictures(orders, true, {});
    Each<OMiniGameBG>(baked, [](OMiniGameBG* bg) {
        if (!bg->TagFlag || !Shown(bg))
            return;
        bg->Render();
        // A first-pass baked picture hides itself once its animation has finished.
        if (bg->Finished)
            bg->Freeze(true);
    });
    Each<OMiniGameBG>(logos, [](OMiniGameBG* bg) { bg->Render(); });
    Each<OMiniGameBG>(logoFades, [](OMiniGameBG* bg) { bg->Render(); });
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    if (formShown && gProfile.RenderThisStep)
        orderText.DrawCenter(ORDER_TEXT, 1);
    // The help picture is drawn last so it covers the whole kitchen.
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId == TAG_HELP)
            bg->Render();
    });
}

void OTavernWorld::PrintResources() {
    // A text is laid out again only when its number changed.
    if (kingdom.Stock(RESOURCE_MEAL) != shownMeal) {
        shownMeal = kingdom.Stock(RESOURCE_MEAL);
        mealText.SetText(Format("%d", shownMeal).c_str());
    }
    if (kingdom.Stock(RESOURCE_FLOUR) != shownFlour) {
        shownFlour = kingdom.Stock(RESOURCE_FLOUR);
        flourText.SetText(Format("%d", shownFlour).c_str());
    }
    if (!gProfile.RenderThisStep)
        return;
    mealText.DrawCenter(MEAL_TEXT, 1);
    flourText.DrawCenter(FLOUR_TEXT, 1);
}

void OTavernWorld::PauseEntities(bool pause) {
    for (int list = 0; list < ListCount(); list++) {
        // Clouds are skipped because RefreshEntities already checks IsPaused before moving them.
        if (list == clouds)
            continue;
        ForEach(list, [list, pause, this](OEntity* entity) {
            auto* miniGameEntity = static_cast<OMiniGameEntity*>(entity);
            // The help picture is never paused, so it keeps working while the game is paused.
            if (list == backgrounds && static_cast<OMiniGameBG*>(entity)->ObjectId == TAG_HELP)
                return;
            miniGameEntity->Paused = pause;
        });
    }
}

// The timer starts at the bar picture's height in pixel rows, with no rows cut. For example, a
// 100-row bar allows 100 refreshes, which is at least 2000 steps before IsGameOver becomes true.
void OTavernWorld::InitTimer() {
    OMiniGameBG* bar = Picture(orders, ROLE_TIMER_BAR);
    if (!bar)
        return;
    bar->CutLeft = 0;
    bar->CutTop = 0;
    // A bar without a prototype gives a timer of 0, so IsGameOver is true at once.
    timer = bar->proto ? int(bar->proto->picture.GetHeight()) : 0;
}

void OTavernWorld::RefreshTimer() {
    OMiniGameBG* bar = Picture(orders, ROLE_TIMER_BAR);
    // A paused game or a hidden bar stops the countdown.
    if (IsPaused() || !Shown(bar))
        return;
    // Each row lost is cut from the top of the bar. At timer 1 the row is cut and the timer
    // reaches 0; on the next call the timer drops to -1, is set back to 0, and CutTop stays the
    // same.
    timer--;
    if (timer >= 0)
        bar->CutTop += 1;
    else
        timer = 0;
}
