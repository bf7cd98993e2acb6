// The kitchen and the service of the tavern's world: the peel and the oven, the bells, the
// waitress and the customers, the people fed by a served pizza, the hints and the resets.

#include "IRunningGame.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameIni.h"
#include "OTavernWorld.h"

namespace {

// Sound slots of the tavern's table.
constexpr int SOUND_BAKED = 3;
// Sound slots for the peel moving down and up, the bell and the oven, played by the calls below.
constexpr int SOUND_PEEL_DOWN = 4;
constexpr int SOUND_PEEL_UP = 5;
constexpr int SOUND_BELL = 8;
constexpr int SOUND_OVEN = 9;
// The oven glow and the baked pictures fade at this rate.
constexpr float BAKED_FADE = 0.1f;
// A bell answers within this distance, squared.
constexpr float BELL_REACH2 = 1600;
// The waitress has left at this x, a customer has passed the window at this one.
constexpr float WAITRESS_GONE_X = 50;
// In both walks the x decreases until it reaches these values.
constexpr float CUSTOMER_GONE_X = 200;
// The hint for a point without an entity: the middle of the table.
constexpr pos2 TABLE_MIDDLE{400, 500};

// Visibility here is the freeze flag: showing unfreezes an entity and hiding freezes it. A null
// entity is ignored.
void Show(OEntity* entity, bool show) {
    if (entity)
        entity->Freeze(!show);
}

void RaiseEvent(const char* name) {
    // With no running game, no event is raised.
    if (gRunningGame)
        gRunningGame->CallEventFunction(name);
}

// A prototype's own place plus its pivot, as the entity stands when made.
template <typename Entity> pos3 Home(const Entity* entity) {
    // Example: InitPos (100, 200) and Pivot (10, 20) give (110, 220, 0). An entity without a
    // prototype keeps its current position.
    const auto* proto = entity->BaseProto();
    return proto ? pos3{proto->InitPos.x + proto->Pivot.x, proto->InitPos.y + proto->Pivot.y, 0}
                 : entity->position;
}

} // namespace

// Resets the visuals at the start of each pizza: no waitress, no chef, no order form and no baked
// picture.
void OTavernWorld::InitPizzeria() {
    ShowWaitress(WAITRESS_NONE);
    ShowZezoze(false);
    ShowActOrder();
    ShowOrderForm(false);
    ShowBakedPizza(BAKED_PIZZA_NONE);
    // The cursor's alpha goes to zero, so the cursor stays invisible until its alpha is raised
    // again.
    InitOrderCursor();
}

void OTavernWorld::ReInit() {
    ClearOrdersIconOK();
    // The waitress and the carried pizza go back to their InitPos without the pivot, unlike the
    // toppings and the raw pizza below.
    Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        if (id != ROLE_WAITRESS && id != ROLE_CARRIED_PIZZA)
            return;
        bg->SpeedX = bg->SpeedY = 0;
        bg->Freeze(true);
        bg->position = pos3{bg->proto->InitPos.x, bg->proto->InitPos.y, 0};
    });
    auto putBack = [](OMiniGameUnit* unit) {
        unit->SpeedX = unit->SpeedY = 0;
        unit->Freeze(true);
        unit->position = Home(unit);
    };
    Each<OMiniGameUnit>(toppings, putBack);
    if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
        putBack(pizza);
    // The order timer restarts full, which is why a restart gives a full timer.
    InitTimer();
}

// Called every frame during the peel state, it runs four phases told apart by visibility and
// SpeedY. A hidden peel is placed at its start. A negative SpeedY means rising until PeelLimitTop,
// then holding. A zero SpeedY means waiting PeelHold ms and then carrying the shown toppings and
// the raw pizza. Any other SpeedY means moving until PeelLimitBottom, where the peel hides and the
// call returns true. The SpeedY < 0 test must come before the == 0 test.
bool OTavernWorld::PeelMove() {
    OMiniGameBG* peel = Picture(statics, ROLE_PEEL);
    if (!peel)
        return false;
    const OMiniGameIni::sTavern& tuning = gMiniGameIni.Tavern;
    if (!Shown(peel)) {
        Show(peel, true);
        peel->position = pos3{float(tuning.PeelInitX), float(tuning.PeelInitY), 0};
        // Both velocity components take the negated PeelSpeedX, so SpeedY is negative and marks
        // the rising phase.
        peel->SpeedX = peel->SpeedY = -tuning.PeelSpeedX;
        sounds.StartSound(SOUND_PEEL_UP);
        peelHoldStart = 0;
        return false;
    }
    if (peel->SpeedY < 0) {
        if (peel->position.y <= float(tuning.PeelLimitTop)) {
            peel->SpeedX = peel->SpeedY = 0;
            // A zero SpeedY now marks the hold phase, timed from this moment.
            peelHoldStart = KMiscTools::getMilliseconds();
        }
        return false;
    }
    if (peel->SpeedY == 0) {
        // The unsigned difference stays correct across the clock's wrap and is then compared as a
        // float with PeelHold.
        if (float(uint32_t(KMiscTools::getMilliseconds() - peelHoldStart)) >= tuning.PeelHold) {
            const pos2 speed{tuning.PeelSpeedX, tuning.PeelSpeedY};
            auto carry = [speed](OMiniGameUnit* unit) {
                unit->SpeedX = speed.x;
                unit->SpeedY = speed.y;
            };
            Each<OMiniGameUnit>(toppings, [&](OMiniGameUnit* topping) {
                if (Shown(topping))
                    carry(topping);
            });
            if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
                carry(pizza);
            peel->SpeedX = speed.x;
            peel->SpeedY = speed.y;
        }
        return false;
    }
    // Example: with PeelLimitBottom 400, a y of 399.5 keeps the peel moving, and 400 ends the
    // move.
    if (peel->position.y < float(tuning.PeelLimitBottom))
        return false;
    Show(peel, false);
    sounds.StartSound(SOUND_PEEL_DOWN);
    return true;
}

// Showing fades the glow in from alpha 0. Hiding only reverses the blend speed and leaves the
// fade-out to the picture.
void OTavernWorld::ShowPizzaOwen(bool show) {
    OMiniGameBG* oven = Picture(baked, ROLE_OVEN);
    if (!oven)
        return;
    if (show) {
        Show(oven, true);
        oven->Alpha = 0;
        oven->BlendSpeed = BAKED_FADE;
        sounds.StartSound(SOUND_OVEN);
    } else {
        oven->BlendSpeed = -BAKED_FADE;
    }
}

void OTavernWorld::ShowBakedPizza(eBakedPizza picture) {
    Each<OMiniGameBG>(baked, [&](OMiniGameBG* bg) {
        // The oven glow is skipped here, so changing the baked picture never touches
        // ShowPizzaOwen's glow.
        if (!bg->proto || bg->proto->MatchID == ROLE_OVEN)
            return;
        // Each other baked picture is hidden unless its MatchID equals the requested picture. A
        // matching one fades in from zero with a sound.
        if (bg->proto->MatchID != picture) {
            bg->Freeze(true);
            return;
        }
        bg->Freeze(false);
        bg->Alpha = 0;
        bg->BlendSpeed = BAKED_FADE;
        sounds.StartSound(SOUND_BAKED);
    });
}

namespace {
void Ring(OMiniGameUnit* bell, bool on, OMiniGameSound& sounds) {
    if (on) {
        // Ringing advances one animation frame. IsBellChiefOn and IsBellWaitressOn treat any frame
        // other than 0 as ringing.
        bell->NextAnimationFrame();
        sounds.StartSound(SOUND_BELL);
    } else {
        bell->StopAnimation();
    }
}
} // namespace

void OTavernWorld::BellChefOnOff(bool on) {
    Each<OMiniGameUnit>(units, [&](OMiniGameUnit* u) {
        if (MatchIdOf(u) == ROLE_CHEF_BELL)
            Ring(u, on, sounds);
    });
}

void OTavernWorld::BellWaitressOnOff(bool on) {
    Each<OMiniGameUnit>(units, [&](OMiniGameUnit* u) {
        if (MatchIdOf(u) == ROLE_WAITRESS_BELL)
            Ring(u, on, sounds);
    });
}

bool OTavernWorld::IsBellChiefOn() {
    return First<OMiniGameUnit>(units, [](OMiniGameUnit* u) {
        // The pointer First returns converts to the bool result.
        return MatchIdOf(u) == ROLE_CHEF_BELL && int(u->Frame) != 0;
    });
}

bool OTavernWorld::IsBellWaitressOn() {
    return First<OMiniGameUnit>(units, [](OMiniGameUnit* u) {
        return MatchIdOf(u) == ROLE_WAITRESS_BELL && int(u->Frame) != 0;
    });
}

int OTavernWorld::GetNearestBell(pos2 p) {
    OMiniGameUnit* bell = First<OMiniGameUnit>(units, [p](OMiniGameUnit* u) {
        const int id = MatchIdOf(u);
        if (id != ROLE_CHEF_BELL && id != ROLE_WAITRESS_BELL)
            return false;
        const float dx = u->position.x - p.x;
        const float dy = u->position.y - p.y;
        // The press must be within 40 px of a silent bell. Example: dx 30 and dy 20 give 1300 <
        // 1600, so the bell answers. A ringing bell never answers.
        return dx * dx + dy * dy < BELL_REACH2 && int(u->Frame) == 0;
    });
    return bell ? MatchIdOf(bell) : -1;
}

void OTavernWorld::ShowWaitress(eWaitress waitress) {
    // Which of the waitress, her hand, her note and the carried pizza each look shows.
    static constexpr bool SHOWN[5][4] = {
        {false, false, false, false}, {true, true, false, false},  {true, true, true, false},
        {true, false, false, true},   {false, false, false, true},
    };
    // A value outside the table's rows is ignored.
    if (waitress < WAITRESS_NONE || waitress > WAITRESS_PIZZA_ONLY)
        return;
    Each<OMiniGameBG>(statics, [&](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        // The table column is id minus ROLE_WAITRESS, so only the four roles in this range are
        // touched.
        if (id >= ROLE_WAITRESS && id <= ROLE_CARRIED_PIZZA)
            bg->Freeze(!SHOWN[waitress][id - ROLE_WAITRESS]);
    });
}

bool OTavernWorld::OverWaitressOrder(pos2 p) {
    OMiniGameBG* note = Picture(statics, ROLE_ORDER_NOTE);
    if (!note || !note->proto)
        return false;
    const float w = note->proto->picture.GetWidth();
    const float h = note->proto->picture.GetHeight();
    // This is a half-open box from the note's position with its picture's size. Example: at (300,
    // 100) with size 50 x 40, it accepts x in [300, 350) and y in [100, 140).
    return p.x >= note->position.x && p.x < note->position.x + w && p.y >= note->position.y &&
           p.y < note->position.y + h;
}

// Polled until it returns true; with no walker it is true at once. The first call starts the
// walker at InitPos, moving left at MoveSpeed with the carried pizza at the same speed. Later
// calls wait until x is 50 or less, then stop and hide both.
bool OTavernWorld::WaitressOut() {
    OMiniGameUnit* walker = Unit(units, ROLE_WAITRESS_LEAVING);
    if (!walker)
        return true;
    auto eachCarried = [this](float speedX, bool hide) {
        Each<OMiniGameBG>(statics, [&](OMiniGameBG* bg) {
            if (MatchIdOf(bg) != ROLE_CARRIED_PIZZA)
                return;
            bg->SpeedX = speedX;
            if (hide)
                bg->Freeze(true);
        });
    };
    if (!Shown(walker)) {
        ShowWaitress(WAITRESS_PIZZA_ONLY);
        walker->position = pos3{walker->proto->InitPos.x, walker->proto->InitPos.y, 0};
        Show(walker, true);
        walker->SpeedX = -walker->proto->MoveSpeed;
        eachCarried(walker->SpeedX, false);
        return false;
    }
    if (walker->position.x > WAITRESS_GONE_X)
        return false;
    walker->SpeedX = 0;
    Show(walker, false);
    eachCarried(0, true);
    return true;
}

void OTavernWorld::ShowReadyToServe(bool show) {
    if (!show) {
        // The ready logo is deleted rather than hidden, and showing it creates a new entity each
        // time.
        Each<OMiniGameBG>(logos, [](OMiniGameBG* bg) { bg->Delete(); });
        return;
    }
    if (gEntityProtoRegistry)
        CreateEntity(gEntityProtoRegistry->CreateDefaultMiniGameBGDesc("pizza_is_ready.ent"));
}

// Returns true while a customer walks. When the shown customer reaches x 200 or less, that
// customer is hidden and the call returns false. With no customer shown, a random draw picks a
// kind and starts a frozen customer of that kind. If there is no free customer of that kind, the
// call returns false.
bool OTavernWorld::WalkingManOrGirl() {
    auto isCustomer = [](OMiniGameUnit* u) {
        const int id = MatchIdOf(u);
        return id == TAVERN_CUSTOMER_GIRL || id == TAVERN_CUSTOMER_MAN;
    };
    if (OMiniGameUnit* walking = First<OMiniGameUnit>(
            units, [&](OMiniGameUnit* u) { return isCustomer(u) && Shown(u); })) {
        if (walking->position.x > CUSTOMER_GONE_X)
            return true;
        Show(walking, false);
        walking->SpeedX = 0;
        return false;
    }
    const int customer = CustomerOfDraw(KRandom::next());
    OMiniGameUnit* next = First<OMiniGameUnit>(
        units, [customer](OMiniGameUnit* u) { return MatchIdOf(u) == customer && u->IsFrozen(); });
    if (!next)
        return false;
    next->position = pos3{next->proto->InitPos.x, next->proto->InitPos.y, 0};
    Show(next, true);
    next->SpeedX = -next->proto->MoveSpeed;
    return true;
}

bool OTavernWorld::HungryMan() const {
    return kingdom.Figures().TavernQueueCount > 0;
}

bool OTavernWorld::EnoughFood() const {
    // Meal and flour checks both use the number of guests one pizza feeds, taken from the tuning
    // file.
    return EnoughPortions(kingdom, RESOURCE_MEAL, kingdom.Figures().TavernMealCost,
                          gMiniGameIni.Tavern.PeopleFedBy1pizza);
}

bool OTavernWorld::EnoughFlour() const {
    return EnoughPortions(kingdom, RESOURCE_FLOUR, kingdom.Figures().TavernFlourCost,
                          gMiniGameIni.Tavern.PeopleFedBy1pizza);
}

void OTavernWorld::FeedPeople() {
    const int guests = gMiniGameIni.Tavern.PeopleFedBy1pizza;
    RaiseEvent("OnPizzaFinished");
    // Up to k guests; the loop ends with the queue, whatever k the tuning file holds.
    for (int i = 0; i < guests; i++) {
        if (kingdom.Figures().TavernQueueCount <= 0)
            break;
        RaiseEvent("OnOneManNoHungry");
        kingdom.FeedTavernGuest();
    }
    // Prices are read after the feeding loop. Portions are charged for the full tuning count,
    // whatever number the loop fed.
    const sKingdomFigures prices = kingdom.Figures();
    SpendPortions(kingdom, RESOURCE_MEAL, prices.TavernMealCost, guests);
    SpendPortions(kingdom, RESOURCE_FLOUR, prices.TavernFlourCost, guests);
}

// n picks the target of the help particle; the logic's hint values 3 to 7 land on the bells, the
// question marks, the note and the play target.
void OTavernWorld::ShowHelpParticle(int n) {
    auto at = [this](pos2 p) { effects.StartEffect(EFFECT_HINT, PARTICLE_GROUP_MINIGAME_1, p); };
    auto atEntity = [&](OMiniGameEntity* entity, bool pivot) {
        if (!entity)
            return;
        pos2 p{entity->position.x, entity->position.y};
        // Only the order form and the note add their pivot to the position.
        if (pivot && entity->BaseProto()) {
            p.x += entity->BaseProto()->Pivot.x;
            p.y += entity->BaseProto()->Pivot.y;
        }
        at(p);
    };
    switch (n) {
    case 0:
        atEntity(Picture(orders, ROLE_ORDER_FORM), true);
        break;
    case 2:
        atEntity(First<OMiniGameBG>(baked, [](OMiniGameBG* bg) { return Shown(bg); }), false);
        break;
    case 3:
        atEntity(Unit(units, ROLE_CHEF_BELL), false);
        break;
    case 4:
        atEntity(Unit(units, ROLE_WAITRESS_BELL), false);
        break;
    case 5:
        // Every shown question mark gets its own particle.
        Each<OMiniGameBG>(statics, [&](OMiniGameBG* bg) {
            const int id = MatchIdOf(bg);
            if (id >= ROLE_FIRST_QUESTION && id <= ROLE_STACK_QUESTION && Shown(bg))
                atEntity(bg, false);
        });
        break;
    case 6:
        atEntity(Picture(statics, ROLE_ORDER_NOTE), true);
        break;
    case 7: {
        OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA);
        // With no raw pizza on the table, the hint points at the middle of the table.
        if (!Shown(pizza)) {
            at(TABLE_MIDDLE);
            break;
        }
        // While a mark is dragged the hint points at the pizza, and otherwise at the current
        // item's bowl.
        if (First<OMiniGameBG>(orders,
                               [](OMiniGameBG* bg) { return bg->ObjectId == TAG_DRAGGED; })) {
            atEntity(pizza, false);
            break;
        }
        const int item = GetActOrderIdx();
        if (item >= 0)
            atEntity(Unit(bowls, PizzeriaOrder[size_t(item)].bowlKind), false);
        break;
    }
    default:
        break;
    }
}
