#pragma once
// The tavern's world: the kitchen seen from the counter. Customers pass the window, the
// waitress brings an order, the player drags the order's ingredients from their bowls onto the
// raw pizza, the peel carries it into the oven, the waitress serves it and walks out, and each
// served pizza feeds people waiting at the tavern and spends meal and flour. A timer bar limits
// the time of a pizza; bowls and the stack of raw pizzas run out and the chef Zezoze refills
// one supply each time he is called.
//
// Every entity is found by the MatchID of its entity file within the list its collection
// selects (roles below), never kept: the tavern's own flags ride on the entities' spare
// members: a picture's TagFlag and a unit's DrawPass are its layer (drawn in the first or the
// second pass), a picture's ObjectId its tag (28 the help picture, 14 the dragged cursor mark,
// or a question mark's bowl), its Placed flag a clicked question mark, and a unit's Tag1 its
// mark (22 an empty bowl, -1 refilled). Hiding an entity freezes it.
//
// The order operations are in OTavernOrders.cpp, the kitchen's in OTavernKitchen.cpp.

#include "OMiniGameBG.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "OTavernGameData.h"
#include "OTrueTypeText.h"
#include "TavernRules.h"
#include "pos2.h"

#include <cstdint>

class OTavernWorld final : public OMiniGameWorld {
public:
    // MatchIDs by list.
    enum eRole : int {
        // baked
        ROLE_OVEN = 10,
        // order
        ROLE_TICK = 11,
        ROLE_ORDER_CURSOR = 12,
        ROLE_ORDER_FORM = 13,
        ROLE_TIMER_BAR = 14,
        ROLE_TIMER_FRAME = 15,
        // static: question marks 11 to 21
        ROLE_FIRST_QUESTION = 11,
        ROLE_STACK_QUESTION = 21,
        ROLE_ZEZOZE_LEFT = 1000,
        ROLE_ZEZOZE_RIGHT = 1001,
        ROLE_WAITRESS = 1002,
        ROLE_WAITRESS_HAND = 1003,
        ROLE_ORDER_NOTE = 1004,
        ROLE_CARRIED_PIZZA = 1005,
        ROLE_FIRST_STACK_PIZZA = 2001,
        ROLE_LAST_STACK_PIZZA = 2005,
        ROLE_PEEL = 3000,
        ROLE_RESOURCE_BAR = 3004,
        ROLE_NEVER_DRAWN = 19,
        // animated units
        ROLE_WAITRESS_LEAVING = 1006,
        ROLE_CHEF_BELL = 3001,
        ROLE_WAITRESS_BELL = 3002,
        // background
        ROLE_CHEF_BACKDROP = 2,
    };
    // Tags of pictures.
    static constexpr int TAG_DRAGGED = 14;
    static constexpr int TAG_HELP = 28;
    // A bowl's mark: run empty, or refilled by the chef.
    static constexpr int MARK_EMPTY = 22;
    static constexpr int MARK_REFILLED = -1;
    // The effect of the hints; the chef's magic.
    static constexpr int EFFECT_HINT = 10;
    static constexpr int EFFECT_MAGIC = 11;

    // The MatchID of a picture's or a unit's prototype; 0, which no role has, without one.
    template <typename T> static int MatchIdOf(const T* entity) {
        return entity && entity->proto ? entity->proto->MatchID : 0;
    }
    // Whether an entity is there and shown (hiding freezes it).
    static bool Shown(OEntity* entity);
    // The first entity of a list, as T, with the MatchID; null when none has it.
    template <typename T> T* ByMatch(int list, int matchId) {
        return First<T>(list, [matchId](T* entity) { return MatchIdOf(entity) == matchId; });
    }

    // The waitress as ShowWaitress shows her.
    enum eWaitress : int {
        WAITRESS_NONE = 0,
        WAITRESS_ORDER_TAKEN = 1,
        WAITRESS_ARRIVED = 2,
        WAITRESS_WITH_PIZZA = 3,
        WAITRESS_PIZZA_ONLY = 4,
    };

    // The tavern's effects and sounds (its music and ambient loop start) and the clouds of the
    // mission's background file.
    explicit OTavernWorld(IMiniGameKingdom& kingdom);
    ~OTavernWorld() override;

    // Keeps the size; the entities anew (the clouds stay) and the timer full.
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    void CreateStandardEntities();
    // Deletes the entities of every list but the clouds.
    void RemoveAllEntities();
    // The clouds of "missions/NN/entities/backgrounds_NN.ini" of the profile's mission.
    void InitCloudSet();

    // The meal and flour counters.
    void PrintResources();
    // New pizza: no waitress or chef, the cursor on the current item, the form and the baked
    // pizza hidden.
    void InitPizzeria();
    // End of a pizza: ticks gone, waitress, toppings and raw pizza hidden at home, timer full.
    void ReInit();
    void InitTimer();
    // Every 20th step: the bar loses a pixel row, unless paused or hidden.
    void RefreshTimer();
    bool IsGameOver() const { return timer < 1; }
    // One step of the peel; true once it has carried the pizza into the oven.
    bool PeelMove();
    void ShowPizzaOwen(bool show);
    void ShowBakedPizza(eBakedPizza picture);
    void BellChefOnOff(bool on);
    void BellWaitressOnOff(bool on);
    bool IsBellChiefOn();
    bool IsBellWaitressOn();
    // The MatchID of a silent bell within 40 pixels of p; -1 when none.
    int GetNearestBell(pos2 p);
    void ShowWaitress(eWaitress waitress);
    void ArriveWaitress() { ShowWaitress(WAITRESS_ARRIVED); }
    bool OverWaitressOrder(pos2 p);
    // One step of the waitress walking out; true once she is gone.
    bool WaitressOut();
    void ShowReadyToServe(bool show);
    // One step of the customer at the window; false once nobody walks.
    bool WalkingManOrGirl();
    bool HungryMan() const;
    bool EnoughFood() const;
    bool EnoughFlour() const;
    // A served pizza: "OnPizzaFinished", up to k people fed, k portions of meal and flour spent.
    void FeedPeople();
    // The hint effect at the place the number names.
    void ShowHelpParticle(int n);
    void MouseOver(pos2, bool) {}
    void Restart() {}

    // The order operations.
    int GetActOrderIdx() const { return CurrentItem(PizzeriaOrder); }
    void CreateOrderList();
    void ShowOrderForm(bool show);
    void ShowOrderList(bool show);
    void ShowOrderFormTimer(bool show);
    // The cursor on the current item; false (hidden) without one, true without a cursor.
    bool ShowActOrder(bool = true);
    void InitOrderCursor();
    void ClearOrdersIconOK();
    void SetOrderIconOK(int item);
    // A pick from the current item's bowl under the mouse: its cursor mark, dragged; null when
    // none.
    OMiniGameBG* GetNearestRaw(pos2 p);
    bool NearestRawingIng(OMiniGameUnit* bowl, pos2 p);
    OMiniGameBG* SetMouseCursor(OMiniGameUnit* bowl, pos2 p);
    // A mark dropped (drop) within 80 pixels of the raw pizza: put away, true.
    bool DraggedMouseOver(OMiniGameBG* mark, bool drop);
    void PlayUpDownEffect(OMiniGameUnit* bowl, bool up);
    bool PizzaReady();
    int CalcRawPizza();
    bool DecRawPizza();
    void MoveRawPizza();
    void InitRawPizza();
    int CalcEmptyRawingIng();
    void ShowEmptyQuestionMark(bool show);
    bool OverQuestionMark(pos2 p);
    void ShowZezoze(bool show);
    void SetZezozePriority(bool front);
    void ZezozeSpell();
    bool ZezozeActive();
    // The time ran out: a dragged mark put away, the question marks and the chef's bell off.
    bool GameOver(OMiniGameBG* mark);

    // The lists.
    int clouds = -1, backgrounds = -1, statics = -1, units = -1, toppings = -1, bowls = -1,
        orders = -1, baked = -1, logos = -1, logoFades = -1, animBackgrounds = -1;

    OTrueTypeText mealText, flourText, orderText;
    int shownMeal = 0, shownFlour = 0; // what the counters show
    int timer = 0;                     // pixel rows of the bar left
    uint32_t peelHoldStart = 0;        // when the peel stopped at the top
    OMiniGameBG* orderIcons[TAVERN_ORDER_ITEMS] = {};

protected:
    void RefreshEntities() override;
    void PauseEntities(bool pause) override;

private:
    OMiniGameBG* Picture(int list, int matchId) { return ByMatch<OMiniGameBG>(list, matchId); }
    OMiniGameUnit* Unit(int list, int matchId) { return ByMatch<OMiniGameUnit>(list, matchId); }
    OMiniGameBG* MakePicture(const char* file, bool hidden, bool layer, pos3 at = {});
    OMiniGameUnit* MakeUnit(const char* file, bool hidden, bool layer, bool stopped);
    void RenderPictures(int list, bool layer, std::initializer_list<int> skip);
};
