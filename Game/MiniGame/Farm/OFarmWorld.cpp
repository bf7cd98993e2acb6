/*
 * Owns the farm's entities in seven lists and answers the logic's and view's questions: room for a
 * new product or crate complex, the lead complex's travel state, a halted line, an unfinished
 * crate at the terminus, each product's belt speed and the speed button. RefreshEntities draws the
 * lists in a fixed layered order each step, and that is also where finished crates and logos,
 * fallen products and products past the chute end are removed and each free product's speed is
 * recomputed. Crates and products belong to a complex through ComplexIdOf; -1 marks a free
 * product. Create builds the standard scene; Restart rebuilds it without adding the reward text
 * again.
 */
#include "OFarmWorld.h"

#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameRewardTxt.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the belt ends, and where free products and crates must have passed before the next
// product or complex may start.
constexpr float BELT_END = 220;
constexpr float PRODUCT_ROOM = 755;
constexpr float CRATE_ROOM = 805;
// An unfinished crate whose left edge has gone this far has left the screen.
constexpr float TERMINUS = -20;
// Falling products go below the screen, products in the chute past its end.
constexpr float FALLEN = 600;
constexpr float CHUTE_END = -90;
// The speed button answers within this radius of the point this far right of and below it.
constexpr float BUTTON_RADIUS = 30;
// With the button at (700, 500), presses count within 30 of (730, 530).
constexpr float BUTTON_CENTRE = 30;

} // namespace

OFarmWorld::OFarmWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_FARM), kingdom) {
    // Each AddList returns the list handle used later by List, ForEach and the Each helpers.
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    crates = AddList(ENTITY_MINIGAME_BOX_BG, COLLECTION_TRANSPORT);
    products = AddList(ENTITY_MINIGAME_BG, COLLECTION_PRODUCTION);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    fades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    queue.fill(-1);
}

void OFarmWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    idCounter = 0;
    rewardText = AddRewardText("mg_cbonus_farm", {400, 260});
    // Clears any entities before the standard scene is built, so the scene is never doubled.
    RemoveAllEntities();
    CreateStandardEntities();
}

void OFarmWorld::Restart() {
    idCounter = 0;
    RemoveAllEntities();
    CreateStandardEntities();
}

template <typename T> T* OFarmWorld::Listed(OEntity* entity) {
    // An entity given a negative id is taken out of its list and reported as null, so callers'
    // null checks skip it.
    if (entity && entity->id < 0) {
        RemoveEntityFromDim(entity);
        return nullptr;
    }
    return static_cast<T*>(entity);
}

template <typename T>
T* OFarmWorld::CreateStandard(DescMaker maker, const char* file, pos3 position) {
    // Without the registry nothing is created and callers receive null.
    if (!gEntityProtoRegistry)
        return nullptr;
    std::unique_ptr<OMiniGameEntityDesc> desc = (gEntityProtoRegistry->*maker)(file);
    // A null description is still passed on; only a real one receives the position.
    if (desc)
        desc->position = position;
    return Listed<T>(CreateEntity(std::move(desc)));
}

OMiniGameUnit* OFarmWorld::CreateStandardUnit(const char* file, pos3 position) {
    return CreateStandard<OMiniGameUnit>(&OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc, file,
                                         position);
}

OMiniGameBG* OFarmWorld::CreateStandardBG(const char* file, pos3 position) {
    return CreateStandard<OMiniGameBG>(&OEntityProtoRegistry::CreateDefaultMiniGameBGDesc, file,
                                       position);
}

OMiniGameBoxBG* OFarmWorld::CreateStandardBox(const char* file, pos3 position) {
    return CreateStandard<OMiniGameBoxBG>(&OEntityProtoRegistry::CreateDefaultMiniGameBoxBGDesc,
                                          file, position);
}

void OFarmWorld::CreateStandardEntities() {
    CreateStandardBG("farmbg.ent", {});
    // Frozen and tagged so HelpPicture finds it; it is drawn last and is not paused with the rest.
    if (OMiniGameBG* help = CreateStandardBG("help_farm.ent", {})) {
        help->Freeze(true);
        help->ObjectId = HELP_PICTURE;
    }
    // The conveyor: its belt and gears turn faster while the speed button is held.
    std::vector<std::string> line{"productionline.ent", "productionline_curve.ent"};
    // Together with the two belt files this tags 13 units as LINE_UNIT, the ones the speed button
    // speeds up.
    for (int gear = 1; gear <= 11; gear++)
        line.push_back("productionline_gear" + std::to_string(gear) + ".ent");
    for (const std::string& file : line)
        if (OMiniGameUnit* unit = CreateStandardUnit(file.c_str(), {}))
            LineTagOf(unit) = LINE_UNIT;
    CreateStandardBG("productionline_base.ent", {});
    // These left-side units get no tag, so the speed button leaves their speed alone.
    for (const char* file : {"productionline_left.ent", "productionline_left_curve.ent",
                             "productionline_left_gear1.ent", "productionline_left_gear2.ent",
                             "productionline_left_gear3.ent"})
        CreateStandardUnit(file, {});
    CreateStandardBG("productionline_left_base.ent", {});
    CreateStandardBG("handler.ent", {});
    // Held on its current frame until ButtonOn and ButtonOff set frames 1 and 0; DrawPass puts it
    // in the later unit pass, above the statics.
    if (OMiniGameUnit* button = CreateStandardUnit("button.ent", {})) {
        button->StopAnimation();
        button->DrawPass = true;
        button->ObjectId = SPEED_BUTTON;
    }
}

void OFarmWorld::RemoveAllEntities() {
    DeleteListedEntities();
}

void OFarmWorld::RefreshEntities() {
    OMiniGameBG* help = HelpPicture();
    // Backgrounds first, without the help picture, which must cover everything and is drawn at the
    // end.
    ForEach(backgrounds, [help](OEntity* entity) {
        if (entity != help)
            entity->Render();
    });
    // Units are drawn in two passes, the DrawPass ones after the statics.
    EachUnit([](OMiniGameUnit* unit) {
        if (!unit->DrawPass)
            unit->Render();
    });
    ForEach(statics, [](OEntity* entity) { entity->Render(); });
    EachUnit([](OMiniGameUnit* unit) {
        if (unit->DrawPass)
            unit->Render();
    });
    // A finished crate is drawn one last time before removal.
    EachBox([this](OMiniGameBoxBG* box) {
        box->Render();
        if (box->Finished)
            RemoveEntityFromDim(box);
        else if (box->BoxState == BOX_SHADOW_OPEN)
            box->Alpha = 1; // the hover highlight lasts one step
    });
    OMiniGameBG* dragged = nullptr;
    EachProduct([this, &dragged](OMiniGameBG* product) {
        if (product->Dragged) {
            // Only the first held product found is kept for drawing on top.
            dragged = dragged ? dragged : product;
            return;
        }
        // A falling product is removed once below y 600, a drifting one once at or left of x -90.
        if (product->FallSpeed != 0 && product->position.y > FALLEN) {
            RemoveEntityFromDim(product);
        } else if (product->DriftSpeedX != 0 && product->position.x <= CHUTE_END) {
            RemoveEntityFromDim(product);
        } else {
            // Speeds are recomputed every step before drawing, so a product restarts as soon as
            // the one ahead moves on.
            SetProductionSpeedX(product->id);
            product->Render();
        }
    });
    // The held product above all others.
    if (dragged)
        dragged->Render();
    // Logos, then fades; each is removed after the step on which it is finished.
    for (int list : {logos, fades})
        ForEach(list, [this](OEntity* entity) {
            entity->Render();
            if (static_cast<OMiniGameBG*>(entity)->Finished)
                RemoveEntityFromDim(entity);
        });
    if (rewardText)
        rewardText->Render();
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    if (help)
        help->Render();
}

void OFarmWorld::PauseEntities(bool pause) {
    OMiniGameBG* help = HelpPicture();
    // Every list is paused except the help picture, which stays live while shown.
    for (int list : {backgrounds, statics, units, crates, products, logos, fades})
        ForEach(list, [help, pause](OEntity* entity) {
            if (entity != help)
                static_cast<OMiniGameEntity*>(entity)->Paused = pause;
        });
}

// A pivot x of 20 at position 300 gives a left edge of 280; a width of 50 then gives a right edge
// of 330.
float OFarmWorld::LeftOf(const OMiniGameBG* product) {
    return product->position.x - product->proto->Pivot.x;
}

float OFarmWorld::RightOf(const OMiniGameBG* product) {
    return LeftOf(product) + product->proto->picture.GetWidth();
}

static float BoxLeft(const OMiniGameBoxBG* box) {
    return box->position.x - box->proto->Pivot.x;
}

void OFarmWorld::SetProductionSpeedX(int handle) {
    OMiniGameBG* product = Product(handle);
    if (!product || product->Dragged || product->Placed)
        return;
    const float left = LeftOf(product);
    // A product whose left edge has reached x 220 or less stands at the belt's end.
    if (left <= BELT_END) {
        product->SpeedX = 0;
        return;
    }
    // The nearest free product ahead (at a smaller or equal x); the first wins a tie.
    OMiniGameBG* ahead = nullptr;
    // 10000 serves as "nothing ahead yet".
    float best = 10000;
    EachProduct([&](OMiniGameBG* other) {
        // Products at a larger x are behind, since the belt carries products towards smaller x.
        if (other->id == product->id || other->Dragged || other->Placed ||
            other->position.x > product->position.x)
            return;
        const float distance = product->position.x - other->position.x;
        if (distance < best) {
            best = distance;
            ahead = other;
        }
    });
    // A product ahead with left 340 and width 60.7 reaches 340 + 60 = 400, so a product whose left
    // edge is at 400 stops.
    if (ahead && LeftOf(ahead) + std::trunc(ahead->proto->picture.GetWidth()) >= left) {
        product->SpeedX = 0;
        return;
    }
    const float base = product->proto->ScrollSpeedX;
    // The base speed is multiplied while the speed button is held.
    product->SpeedX = buttonHeld ? base * BUTTON_SPEED : base;
}

bool OFarmWorld::PossibleProduction() {
    bool room = true;
    EachProduct([&room](OMiniGameBG* product) {
        // Only free products on the belt count: a right edge at 760 blocks a new product, one at
        // 755 does not.
        if (!product->Dragged && ComplexIdOf(product) == -1 && RightOf(product) > PRODUCT_ROOM)
            room = false;
    });
    return room;
}

bool OFarmWorld::PossibleBox() {
    bool room = true;
    EachBox([&room](OMiniGameBoxBG* box) {
        // Any unfrozen crate whose right edge is still past x 805 blocks a new complex.
        if (!box->IsFrozen() && BoxLeft(box) + box->proto->picture.GetWidth() > CRATE_ROOM)
            room = false;
    });
    return room;
}

bool OFarmWorld::ProductionLineHalt() {
    // An empty conveyor is never halted.
    if (List(products).live == 0)
        return false;
    bool standing = true;
    EachProduct([&standing](OMiniGameBG* product) {
        // Frozen, held and placed products are ignored; any other product with speed on either
        // axis means the line still moves.
        if (!product->IsFrozen() && !product->Dragged && !product->Placed &&
            (product->SpeedX != 0 || product->SpeedY != 0))
            standing = false;
    });
    // A standing line with room at the entry is not a halt, since a new product can still come on.
    return standing && !PossibleProduction();
}

bool OFarmWorld::EmptyBoxInTerminus() {
    bool out = false;
    EachBox([&out](OMiniGameBoxBG* box) {
        // An unfrozen crate that is not closed with its left edge at x -20 or less has left the
        // screen.
        if (!box->IsFrozen() && BoxLeft(box) <= TERMINUS && box->BoxState != BOX_CLOSED)
            out = true;
    });
    return out;
}

int OFarmWorld::GetFirstBoxTravelState(float& left, int& width, int& handle) {
    // 20000 is larger than any on-screen x, so the first complex still travelling takes the lead.
    left = 20000;
    handle = -1;
    OMiniGameBoxBG* first = nullptr;
    EachBox([&](OMiniGameBoxBG* box) {
        if (box->TravelState == TRAVEL_LEAVING || box->TravelState == TRAVEL_NONE)
            return;
        // The position is compared with the left edge kept so far.
        if (box->position.x < left) {
            left = BoxLeft(box);
            handle = box->id;
            first = box;
        }
    });
    // -1 when every crate is leaving or has no travel state, which sends Travel to its default
    // case.
    if (!first)
        return -1;
    width = ComplexWidthOf(first);
    return first->TravelState;
}

void OFarmWorld::SetBoxComplexTravelState(eTravelState state, int handle) {
    if (OMiniGameBoxBG* box = Box(handle))
        SetBoxComplexIDTravelState(state, ComplexIdOf(box));
}

void OFarmWorld::SetBoxComplexIDTravelState(eTravelState state, int complexId) {
    if (complexId < 0)
        return; // free products carry -1: they belong to no complex
    EachBox([=](OMiniGameBoxBG* box) {
        if (ComplexIdOf(box) == complexId)
            box->TravelState = state;
    });
    EachProduct([=](OMiniGameBG* product) {
        if (ComplexIdOf(product) == complexId)
            product->TravelState = state;
    });
}

int OFarmWorld::GetBox(int handle) {
    OMiniGameBoxBG* box = Box(handle);
    if (!box)
        return 0;
    const int complexId = ComplexIdOf(box);
    // Crates of sizes 1 and 2 in one complex give 1 + 4 = 5.
    int sum = 0;
    EachBox([&](OMiniGameBoxBG* other) {
        if (ComplexIdOf(other) == complexId)
            sum += other->proto->Size * other->proto->Size;
    });
    return sum;
}

bool OFarmWorld::ButtonOn(pos2 mouse) {
    // A second press while held does nothing and returns false.
    if (buttonHeld)
        return false;
    OMiniGameUnit* button = UnitWithId(SPEED_BUTTON);
    if (!button)
        return false;
    const float dx = button->position.x + BUTTON_CENTRE - mouse.x;
    const float dy = button->position.y + BUTTON_CENTRE - mouse.y;
    // Strict comparison: a press exactly 30 away does not count.
    if (dx * dx + dy * dy < BUTTON_RADIUS * BUTTON_RADIUS) {
        button->SetAnimationFrame(1);
        buttonHeld = true;
        sounds.StartSound(FARM_SOUND_SPEED_BUTTON);
        EachUnit([](OMiniGameUnit* unit) {
            if (LineTagOf(unit) == LINE_UNIT)
                unit->FrameStep = BUTTON_SPEED * unit->proto->MoveSpeed;
        });
    }
    // False when the press missed the button.
    return buttonHeld;
}

void OFarmWorld::ButtonOff() {
    // Releasing without a press does nothing, so it is harmless to call on every mouse-up.
    if (!buttonHeld)
        return;
    EachUnit([](OMiniGameUnit* unit) {
        if (LineTagOf(unit) == LINE_UNIT)
            unit->FrameStep = unit->proto->MoveSpeed;
    });
    if (OMiniGameUnit* button = UnitWithId(SPEED_BUTTON))
        button->SetAnimationFrame(0);
    buttonHeld = false;
    sounds.StopSound(FARM_SOUND_SPEED_BUTTON);
}

OMiniGameBoxBG* OFarmWorld::Box(int handle) {
    ODim<OEntity*>& list = List(crates);
    // An invalid handle gives null instead of reading past the list.
    return list.IsValid(handle) ? static_cast<OMiniGameBoxBG*>(list[handle]) : nullptr;
}

OMiniGameBG* OFarmWorld::Product(int handle) {
    ODim<OEntity*>& list = List(products);
    return list.IsValid(handle) ? static_cast<OMiniGameBG*>(list[handle]) : nullptr;
}

OMiniGameUnit* OFarmWorld::UnitWithId(int objectId) {
    OMiniGameUnit* found = nullptr;
    EachUnit([&](OMiniGameUnit* unit) {
        // The first unit with a matching id wins; later duplicates are ignored.
        if (!found && unit->ObjectId == objectId)
            found = unit;
    });
    return found;
}

OMiniGameBG* OFarmWorld::HelpPicture() {
    OMiniGameBG* found = nullptr;
    ForEach(backgrounds, [&](OEntity* entity) {
        auto* bg = static_cast<OMiniGameBG*>(entity);
        if (!found && bg->ObjectId == HELP_PICTURE)
            found = bg;
    });
    return found;
}
