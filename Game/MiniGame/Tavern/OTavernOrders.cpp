// The order operations of the tavern's world: the order form with its icons, ticks, cursor and
// timer; picking an ingredient from its bowl and dropping its mark on the raw pizza; the stack
// of raw pizzas; the question marks over empty supplies and the chef who refills them.

#include "OEntityProtoRegistry.h"
#include "OTavernWorld.h"
#include "SafeInt.h"

#include <vector>

namespace {

// Sound slots of the tavern's table.
constexpr int SOUND_CHEF = 13;
// The raw pizza's effect and sound, both ways.
constexpr int PIZZA_EFFECT = 10;
constexpr int PIZZA_SOUND = 7;
// A mark is dropped on the pizza within this distance, squared; a question mark answers
// within this one.
constexpr float DROP_REACH2 = 6400;
// A drop must land within 80 px of the pizza, and a question mark answers within 30 px.
constexpr float QUESTION_REACH2 = 900;
// The question marks whose chef comes from the right.
constexpr int RIGHT_SIDE_MARKS[] = {11, 15, 16, 17, 18, 19};
// The control points of the chef's magic, from the left and from the right.
constexpr pos2 MAGIC_CTRL_A{200, 30};
// ShowZezoze swaps these two points when the chef comes from the right.
constexpr pos2 MAGIC_CTRL_B{400, 30};

bool IsQuestionMark(const OMiniGameBG* bg) {
    const int id = OTavernWorld::MatchIdOf(bg);
    // Question marks take a contiguous range of ids, up to the stack's own mark.
    return id >= OTavernWorld::ROLE_FIRST_QUESTION && id <= OTavernWorld::ROLE_STACK_QUESTION;
}

bool IsEmpty(OMiniGameUnit* bowl) {
    // A bowl counts as empty when it is hidden or tagged MARK_EMPTY. The spices bowl can be hidden
    // while its mark is dragged, and it counts as empty then.
    return !OTavernWorld::Shown(bowl) || bowl->Tag1 == OTavernWorld::MARK_EMPTY;
}

// A mark put away after a drop or a lost game.
void PutAway(OMiniGameBG* mark) {
    mark->TagFlag = false;
    mark->Freeze(true);
    // Clearing TAG_DRAGGED means searches for the dragged mark no longer find this one.
    mark->ObjectId = -1;
    mark->SetPos(pos2{0, 0});
}

} // namespace

void OTavernWorld::CreateOrderList() {
    for (int i = 0; i < TAVERN_ORDER_ITEMS; i++) {
        const sOrder& item = PizzeriaOrder[size_t(i)];
        // Items without an icon file get a null slot, which ShowOrderForm skips when it deletes
        // the icons.
        orderIcons[i] = item.iconFile
                            ? MakePicture(item.iconFile, true, false, pos3{item.x, item.y, 0})
                            : nullptr;
    }
}

void OTavernWorld::ShowOrderForm(bool show) {
    // Showing affects only the form and its list. Hiding also hides the timer, deletes the ticks
    // and deletes the icons.
    if (OMiniGameBG* form = Picture(orders, ROLE_ORDER_FORM))
        form->Freeze(!show);
    if (show) {
        ShowOrderList(true);
        return;
    }
    ShowOrderList(false);
    ShowOrderFormTimer(false);
    ClearOrdersIconOK();
    for (OMiniGameBG*& icon : orderIcons) {
        if (icon)
            icon->Delete();
        // The slots are nulled, so hiding a second time deletes nothing twice.
        icon = nullptr;
    }
}

void OTavernWorld::ShowOrderList(bool show) {
    Each<OMiniGameBG>(orders, [show](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        // Ids 1 to TAVERN_INGREDIENTS are the pictures of the order list.
        if (id >= 1 && id <= TAVERN_INGREDIENTS)
            bg->Freeze(!show);
    });
}

void OTavernWorld::ShowOrderFormTimer(bool show) {
    Each<OMiniGameBG>(orders, [show](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        if (id == ROLE_TIMER_BAR || id == ROLE_TIMER_FRAME)
            bg->Freeze(!show);
    });
}

bool OTavernWorld::ShowActOrder(bool) {
    OMiniGameBG* cursor = Picture(orders, ROLE_ORDER_CURSOR);
    // With no cursor picture the call reports true, as if an item were current.
    if (!cursor)
        return true;
    const int item = GetActOrderIdx();
    // When no item is current, the cursor is hidden and the call returns false, which ends the
    // play hint.
    if (item < 0) {
        cursor->Freeze(true);
        return false;
    }
    const sOrder& order = PizzeriaOrder[size_t(item)];
    cursor->SetPos(pos2{order.cursorX, order.cursorY});
    cursor->Freeze(false);
    return true;
}

void OTavernWorld::InitOrderCursor() {
    if (OMiniGameBG* cursor = Picture(orders, ROLE_ORDER_CURSOR))
        cursor->Alpha = 0;
}

void OTavernWorld::ClearOrdersIconOK() {
    Each<OMiniGameBG>(orders, [](OMiniGameBG* bg) {
        if (MatchIdOf(bg) == ROLE_TICK)
            bg->Delete();
    });
}

void OTavernWorld::SetOrderIconOK(int item) {
    if (item < 0 || item >= TAVERN_ORDER_ITEMS)
        return;
    sOrder& order = PizzeriaOrder[size_t(item)];
    // The done flag is what moves GetActOrderIdx on when the data's cursor advances.
    order.done = true;
    // The first hidden topping with this item's id appears on the pizza, so each drop reveals one
    // topping.
    OMiniGameUnit* topping = First<OMiniGameUnit>(toppings, [&order](OMiniGameUnit* u) {
        return u->IsFrozen() && MatchIdOf(u) == order.toppingId;
    });
    if (topping) {
        topping->Freeze(false);
        if (OMiniGameUnit* bowl = Unit(bowls, order.bowlKind)) {
            // GetNearestRaw hides the spices bowl on every pick, so a drop shows it again.
            if (order.bowlKind == TAVERN_SPICES_BOWL)
                bowl->Freeze(false);
            PlayUpDownEffect(bowl, false);
        }
    }
    // The tick is placed at the item's own position on the form.
    MakePicture("ord_ok.ent", false, true, pos3{order.x, order.y, 0});
    InitOrderCursor();
}

OMiniGameBG* OTavernWorld::GetNearestRaw(pos2 p) {
    const int item = GetActOrderIdx();
    // When no item is current, nothing can be picked.
    if (item < 0)
        return nullptr;
    const int kind = PizzeriaOrder[size_t(item)].bowlKind;
    OMiniGameUnit* bowl = First<OMiniGameUnit>(bowls, [&](OMiniGameUnit* u) {
        // Only a shown, non-empty bowl of the current item's kind that lies under the mouse can be
        // picked.
        return MatchIdOf(u) == kind && Shown(u) && u->Tag1 != MARK_EMPTY && NearestRawingIng(u, p);
    });
    if (!bowl)
        return nullptr;
    if (!bowl->NextAnimationFrame()) {
        // It was on its last frame: empty now.
        if (kind != TAVERN_SPICES_BOWL) {
            bowl->StopAnimation();
            bowl->Freeze(true);
        }
        // Any bowl other than spices is also stopped and hidden. The spices bowl is only tagged
        // empty, and its frames stay as they are.
        bowl->Tag1 = MARK_EMPTY;
    }
    // The spices bowl hides on every pick, not only on its last one.
    if (kind == TAVERN_SPICES_BOWL)
        bowl->Freeze(true);
    PlayUpDownEffect(bowl, true);
    // The mark returned here becomes the view's dragged picture.
    return SetMouseCursor(bowl, p);
}

bool OTavernWorld::NearestRawingIng(OMiniGameUnit* bowl, pos2 p) {
    if (!bowl || !bowl->proto)
        return false;
    const OMiniGameUnitProto& proto = *bowl->proto;
    const OSprite* first = proto.frames.sprites.empty() ? nullptr : proto.frames.sprites.front();
    // The size comes from the first frame's sprite, or 0 x 0 when there is none, and
    // BowlUnderMouse decides from it.
    return BowlUnderMouse(proto.MatchID, pos2{bowl->position.x, bowl->position.y}, proto.InitPos,
                          first ? first->GetWidth() : 0, first ? first->GetHeight() : 0, p);
}

OMiniGameBG* OTavernWorld::SetMouseCursor(OMiniGameUnit* bowl, pos2 p) {
    const int kind = MatchIdOf(bowl);
    if (!IngredientOfBowl(kind))
        return nullptr;
    // A mark's picture id is its bowl's kind plus TAVERN_MARK_OFFSET.
    OMiniGameBG* mark = Picture(orders, kind + TAVERN_MARK_OFFSET);
    if (!mark)
        return nullptr;
    mark->SetPos(p);
    mark->Freeze(false);
    mark->TagFlag = true;
    mark->ObjectId = TAG_DRAGGED;
    return mark;
}

bool OTavernWorld::DraggedMouseOver(OMiniGameBG* mark, bool drop) {
    if (!mark || !drop)
        return false;
    OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA);
    if (!pizza)
        return false;
    const float dx = pizza->position.x - mark->position.x;
    const float dy = pizza->position.y - mark->position.y;
    // Example: dx 60 and dy 50 give 6100 < 6400, so the drop counts. dx 70 and dy 40 give 6500, so
    // it does not.
    if (dx * dx + dy * dy >= DROP_REACH2)
        return false;
    // The mark put away is whichever mark carries the TAG_DRAGGED tag, found by searching the
    // orders.
    if (OMiniGameBG* dragged =
            First<OMiniGameBG>(orders, [](OMiniGameBG* bg) { return bg->ObjectId == TAG_DRAGGED; }))
        PutAway(dragged);
    return true;
}

void OTavernWorld::PlayUpDownEffect(OMiniGameUnit* bowl, bool up) {
    const int kind = MatchIdOf(bowl);
    int effect, sound;
    // Ingredients have their own effect and separate pick and drop sounds. The raw pizza uses one
    // effect and one sound both ways. Other kinds play nothing.
    if (const sIngredient* ingredient = IngredientOfBowl(kind)) {
        effect = ingredient->effect;
        sound = up ? ingredient->pickSound : ingredient->dropSound;
    } else if (kind == TAVERN_RAW_PIZZA) {
        effect = PIZZA_EFFECT;
        sound = PIZZA_SOUND;
    } else {
        return;
    }
    OMiniGameUnit* at = bowl;
    // A drop plays at the raw pizza when it exists, and at the bowl otherwise.
    if (!up)
        if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
            at = pizza;
    effects.StartEffect(effect, PARTICLE_GROUP_MINIGAME_1, pos2{at->position.x, at->position.y});
    sounds.StartSound(sound);
}

bool OTavernWorld::PizzaReady() {
    return Shown(Unit(bowls, TAVERN_RAW_PIZZA));
}

int OTavernWorld::CalcRawPizza() {
    int count = 0;
    Each<OMiniGameBG>(statics, [&count](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        // The bool adds 1 for each shown stack pizza.
        count += id >= ROLE_FIRST_STACK_PIZZA && id <= ROLE_LAST_STACK_PIZZA && Shown(bg);
    });
    return count;
}

bool OTavernWorld::DecRawPizza() {
    OMiniGameBG* last = nullptr;
    // The last shown stack pizza in the iteration is the one taken.
    Each<OMiniGameBG>(statics, [&last](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        if (id >= ROLE_FIRST_STACK_PIZZA && id <= ROLE_LAST_STACK_PIZZA && Shown(bg))
            last = bg;
    });
    if (!last)
        return false;
    last->Freeze(true);
    return true;
}

void OTavernWorld::MoveRawPizza() {
    // The raw pizza appears only when a stack pizza was actually taken.
    if (DecRawPizza())
        if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
            pizza->Freeze(false);
}

void OTavernWorld::InitRawPizza() {
    Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        if (id >= ROLE_FIRST_STACK_PIZZA && id <= ROLE_LAST_STACK_PIZZA)
            bg->Freeze(false);
    });
}

int OTavernWorld::CalcEmptyRawingIng() {
    // An empty stack counts as one empty supply.
    int empty = CalcRawPizza() == 0 ? 1 : 0;
    Each<OMiniGameUnit>(bowls, [&empty](OMiniGameUnit* bowl) {
        if (MatchIdOf(bowl) != TAVERN_RAW_PIZZA && IsEmpty(bowl))
            empty++;
    });
    return empty;
}

void OTavernWorld::ShowEmptyQuestionMark(bool show) {
    if (!show) {
        Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
            if (!IsQuestionMark(bg))
                return;
            // Hiding also clears Placed, so no mark stays clicked into the next question round.
            bg->Placed = false;
            bg->Freeze(true);
        });
        return;
    }
    auto showMarks = [this](int id) {
        Each<OMiniGameBG>(statics, [id](OMiniGameBG* bg) {
            if (MatchIdOf(bg) == id) {
                bg->Freeze(false);
                // ObjectId takes the supply's id, which ShowZezoze and ZezozeSpell read from the
                // clicked mark.
                bg->ObjectId = id;
            }
        });
    };
    const bool stackEmpty = CalcRawPizza() == 0;
    // The empty ids are collected first and their marks shown afterwards.
    std::vector<int> empty;
    Each<OMiniGameUnit>(bowls, [&](OMiniGameUnit* bowl) {
        if (!bowl->proto)
            return;
        if (bowl->proto->MatchID == TAVERN_RAW_PIZZA) {
            if (stackEmpty)
                empty.push_back(ROLE_STACK_QUESTION);
        } else if (IsEmpty(bowl)) {
            empty.push_back(bowl->proto->MatchID);
        }
    });
    for (int id : empty)
        showMarks(id);
}

bool OTavernWorld::OverQuestionMark(pos2 p) {
    OMiniGameBG* mark = First<OMiniGameBG>(statics, [p](OMiniGameBG* bg) {
        if (!IsQuestionMark(bg) || !Shown(bg))
            return false;
        const float dx = bg->position.x - p.x;
        const float dy = bg->position.y - p.y;
        return dx * dx + dy * dy < QUESTION_REACH2;
    });
    if (!mark)
        return false;
    // Placed marks the clicked mark, and ShowZezoze and ZezozeSpell find it by that flag.
    mark->Placed = true;
    return true;
}

void OTavernWorld::ShowZezoze(bool show) {
    if (!show) {
        Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
            const int id = MatchIdOf(bg);
            if (id == ROLE_ZEZOZE_LEFT || id == ROLE_ZEZOZE_RIGHT)
                bg->BlendSpeed = -bg->proto->BlendSpeed;
        });
        return;
    }
    OMiniGameBG* clicked = First<OMiniGameBG>(
        statics, [](OMiniGameBG* bg) { return IsQuestionMark(bg) && Shown(bg) && bg->Placed; });
    int side = ROLE_ZEZOZE_LEFT;
    // A clicked mark whose id is in RIGHT_SIDE_MARKS brings the chef from the right. Without a
    // clicked mark, the chef comes from the left.
    if (clicked)
        for (int tag : RIGHT_SIDE_MARKS)
            if (clicked->ObjectId == tag)
                side = ROLE_ZEZOZE_RIGHT;
    OMiniGameBG* chef = Picture(statics, side);
    if (!chef)
        return;
    // The chef's scene is brought to the front before he fades in.
    SetZezozePriority(true);
    chef->Alpha = 0;
    chef->BlendSpeed = chef->proto->BlendSpeed;
    chef->Freeze(false);
    sounds.StartSound(SOUND_CHEF);
    // Without a clicked mark the chef appears but casts no magic.
    if (!clicked)
        return;
    const pos2 first = side == ROLE_ZEZOZE_LEFT ? MAGIC_CTRL_A : MAGIC_CTRL_B;
    const pos2 second = side == ROLE_ZEZOZE_LEFT ? MAGIC_CTRL_B : MAGIC_CTRL_A;
    sSplineMove move;
    // The magic runs as a spline from the chef to the clicked mark, with SafeInt converting the
    // float positions.
    move.startX = move.currentX = SafeInt(chef->position.x);
    move.startY = move.currentY = SafeInt(chef->position.y);
    move.endX = SafeInt(clicked->position.x);
    move.endY = SafeInt(clicked->position.y);
    move.ctrl1X = int(first.x);
    move.ctrl1Y = int(first.y);
    move.ctrl2X = int(second.x);
    move.ctrl2Y = int(second.y);
    move.group = PARTICLE_GROUP_MINIGAME_1;
    effects.StartEffect(EFFECT_MAGIC, &move);
}

// front sets the flags on the chef's backdrop, both bells, the chili and spices bowls and the
// resource bar in one pass.
void OTavernWorld::SetZezozePriority(bool front) {
    if (OMiniGameBG* backdrop = Picture(backgrounds, ROLE_CHEF_BACKDROP))
        backdrop->TagFlag = front;
    Each<OMiniGameUnit>(units, [front](OMiniGameUnit* u) {
        const int id = MatchIdOf(u);
        if (id == ROLE_CHEF_BELL || id == ROLE_WAITRESS_BELL)
            u->DrawPass = front;
    });
    Each<OMiniGameUnit>(bowls, [front](OMiniGameUnit* u) {
        const int id = MatchIdOf(u);
        if (id == TAVERN_CHILI_BOWL || id == TAVERN_SPICES_BOWL)
            u->DrawPass = front;
    });
    Each<OMiniGameBG>(statics, [front](OMiniGameBG* bg) {
        if (MatchIdOf(bg) == ROLE_RESOURCE_BAR)
            bg->TagFlag = front;
    });
}

void OTavernWorld::ZezozeSpell() {
    OMiniGameBG* clicked = First<OMiniGameBG>(
        statics, [](OMiniGameBG* bg) { return IsQuestionMark(bg) && Shown(bg) && bg->Placed; });
    if (!clicked)
        return;
    const int tag = clicked->ObjectId;
    // The stack's mark refills every stack pizza and takes one to the table only if none is there.
    if (tag == ROLE_STACK_QUESTION) {
        InitRawPizza();
        if (!PizzaReady())
            MoveRawPizza();
        if (OMiniGameUnit* pizza = Unit(bowls, TAVERN_RAW_PIZZA))
            pizza->Tag1 = MARK_REFILLED;
        return;
    }
    // Only the first empty bowl of the clicked kind is refilled: its animation is stopped, it is
    // shown, and it is tagged refilled.
    OMiniGameUnit* bowl = First<OMiniGameUnit>(
        bowls, [tag](OMiniGameUnit* u) { return MatchIdOf(u) == tag && IsEmpty(u); });
    if (!bowl)
        return;
    bowl->StopAnimation();
    bowl->Freeze(false);
    bowl->Tag1 = MARK_REFILLED;
}

bool OTavernWorld::ZezozeActive() {
    return First<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        const int id = MatchIdOf(bg);
        // This is true while either of the chef's pictures is shown.
        return (id == ROLE_ZEZOZE_LEFT || id == ROLE_ZEZOZE_RIGHT) && Shown(bg);
    });
}

bool OTavernWorld::GameOver(OMiniGameBG* mark) {
    if (mark)
        if (OMiniGameBG* dragged = First<OMiniGameBG>(
                orders, [](OMiniGameBG* bg) { return bg->ObjectId == TAG_DRAGGED; })) {
            // A dragged spices mark shows its hidden bowl again before the mark is put away.
            if (MatchIdOf(dragged) == TAVERN_SPICES_BOWL + TAVERN_MARK_OFFSET)
                if (OMiniGameUnit* spices = Unit(bowls, TAVERN_SPICES_BOWL))
                    spices->Freeze(false);
            PutAway(dragged);
        }
    ShowEmptyQuestionMark(false);
    BellChefOnOff(false);
    // This returns true after the cleanup every time, and the view relies on that to end its drag.
    return true;
}
