#pragma once
// The farm's world. Crate complexes travel in from the right, stop in the middle and leave to
// the left; products ride a conveyor from the right to the belt's end at x 220 and queue there;
// the player drags each product onto a matching shadow in a crate or into the exit chute at
// the bottom left. A crate whose shadows are all filled closes and pays meal; a complex whose
// crates are all closed leaves, fades, shakes every free product off the line and pays a bonus.
//
// Lists (each walked in handle order): backgrounds (the help picture among them, ObjectId 28,
// frozen), statics, units (the conveyor's belts and gears, and the speed button, ObjectId 2),
// the crate list (crates, their shadows and closed crates), products, and the crate-filled
// texts. One refresh draws them in that order, with the button after the statics, the dragged
// product above the others, then the texts, the bonus text, the effects and the help picture.
//
// The members the entities keep for their world carry the farm's bookkeeping; the accessors
// below name them. A crate-list entity knows its complex's id and size and, for a shadow, the
// handle of its crate (the owner; -1 for a crate); a product lying in a crate knows the
// complex's id (-1 on the line). Products in a crate travel with it (TravelState).
//
// The production queue lists the products the conveyor brings for the current complex: its
// building appends one per shadow, then shuffles (the needed products stand at entries 7 on,
// in the order their shadows were made, among random repeats); each product taken advances
// the cursor first, so the first is entry 1.

#include "OFarmGameData.h"
#include "OMiniGameBG.h"
#include "OMiniGameBoxBG.h"
#include "OMiniGameIni.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "pos2.h"
#include "pos3.h"

#include <array>
#include <cstdint>
#include <memory>

class OEntityProtoRegistry;
class OMiniGameEntityDesc;
class OMiniGameRewardTxt;

// The farm's names for the members its entities keep for it.
inline int& ComplexIdOf(OMiniGameBoxBG* box) {
    return box->Tag2;
}
inline int& ComplexWidthOf(OMiniGameBoxBG* box) {
    return box->Tag3;
}
inline int& ComplexHeightOf(OMiniGameBoxBG* box) {
    return box->Tag4;
}
inline int& OwnerOf(OMiniGameBoxBG* box) {
    return box->Tag5;
}
inline int& ComplexIdOf(OMiniGameBG* product) {
    return product->Tag3;
}
inline int& LineTagOf(OMiniGameUnit* unit) {
    return unit->Tag1;
}

// What the farm's sound table plays (rows).
enum eFarmSound : int {
    FARM_SOUND_PICK_UP = 2,
    FARM_SOUND_PUT_DOWN = 3,
    FARM_SOUND_CRATE_FILLED_TEXT = 4,
    FARM_SOUND_CRATE_FULL = 5,
    FARM_SOUND_INTO_CRATE = 6,
    FARM_SOUND_SPEED_BUTTON = 7,
    FARM_SOUND_COMPLEX_BONUS = 8,
};

// The meal multiplier of the tuning's summands for the houses and watered farms that count
// (64 bits: the summands come from the tuning file); 0 when none counts.
int64_t FarmMealMultiplier(const OMiniGameIni::sFarm& tuning, int64_t houses, int64_t farms);
// A crate's pay times the multiplier (the pay as it is when the multiplier is 0), held at the
// ends of 64 bits.
int64_t FarmMealPayment(int amount, int64_t multiplier);
// What the farm pays into the meal counter: the payment within an int's range (beyond it a
// payment fills or empties the counter all the same).
int FarmMealPaid(int64_t payment);

class OFarmWorld : public OMiniGameWorld {
public:
    static constexpr int QUEUE_SIZE = 250;
    static constexpr int HELP_PICTURE = 28; // ObjectId
    static constexpr int SPEED_BUTTON = 2;  // ObjectId
    static constexpr int LINE_UNIT = 30;    // the line-unit tag
    static constexpr float BUTTON_SPEED = 2.5f;

    // The farm's effects and sounds; the music and the ambient loop start. The queue is empty.
    explicit OFarmWorld(IMiniGameKingdom& kingdom);

    // The bonus text "mg_cbonus_farm" at (400, 260) when the texts have it, then the standard
    // entities; complex ids start at 0.
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    // After a lost game: the standard entities afresh, complex ids from 0. The queue stays.
    void Restart();

    // One entity of the class from the registry's default record with this position; null when
    // the prototype is missing (or there is no registry).
    OMiniGameUnit* CreateStandardUnit(const char* file, pos3 position);
    OMiniGameBG* CreateStandardBG(const char* file, pos3 position);
    OMiniGameBoxBG* CreateStandardBox(const char* file, pos3 position);
    // The backdrop, the hidden help picture, the conveyor with its gears, the chute's line and
    // the speed button; a missing file skips that entity only.
    void CreateStandardEntities();
    // Deletes every listed entity; the delete queue keeps its entries.
    void RemoveAllEntities();

    // Complexes and the production queue.
    int GetUniqueID() { return idCounter++; }
    // A complex from a layout, just beyond the right edge with its top row at y 66, and the
    // queue of its products. Nothing for a null layout.
    void CreateBoxComplex(const sBoxComplex* layout);
    // A crate of a code at origin; a code 10..12 becomes its drawn colour in place. The
    // crate's handle, or -1 for code 0 or above 9 or a crate that cannot be made.
    int CreateBox(int& code, const pos2* origin, unsigned complexId, const sBoxComplex* layout);
    // The crate's product shadows, drawn by its colour and size; false, with nothing made, for a
    // handle that is no crate in use or a code that is not 1..9.
    bool CreateBoxShadow(int code, pos2 origin, unsigned complexId, int crateHandle);
    // One shadow of a product in the crate's cell (column, row), and its product in the queue;
    // nothing when its prototype is missing.
    void CreateShadow(int product, int complexId, pos2 origin, int crateHandle, int column,
                      int row);
    void ClearProductionQueue();
    void AddProductionQueue(int product);
    // The cursor on (back to 0 at the end) and the product there (-1: empty).
    int GetNextProductionQueue();
    // The queue rebuilt from the products appended so far (see above); cursor 0. With none
    // appended the queue is left empty.
    void ShuffleProductionQueue();
    // The next product of the queue onto the conveyor, unless a product's right edge is beyond
    // 805; empty entries are passed over. The name is not used.
    void CreateProduction(const char* name = nullptr);

    // The production line.
    // The conveyor speed of a free product: 0 at the belt's end or touching the product ahead,
    // else its scroll speed (2.5 times while the button is held).
    void SetProductionSpeedX(int handle);
    // Room for a new product: no free product's right edge beyond 755.
    bool PossibleProduction();
    // Room for a new complex: no crate-list entity's right edge beyond 805.
    bool PossibleBox();
    // The jam: free products all stand and there is no room for another.
    bool ProductionLineHalt();
    // An unfinished crate or shadow has gone past the left edge (left edge at -20 or less).
    bool EmptyBoxInTerminus();
    // The travel state of the complex leading among those moving in or stopped (-1: none), its
    // leading entity's left edge, complex width and handle.
    int GetFirstBoxTravelState(float& left, int& width, int& handle);
    // A travel state for the complex of a crate-list entity, with the products lying in it.
    void SetBoxComplexTravelState(eTravelState state, int handle);
    void SetBoxComplexIDTravelState(eTravelState state, int complexId);
    // The sum of the squared sizes of the entities of the complex of a crate-list entity; 0 for
    // a handle not in use.
    int GetBox(int handle);
    // Presses the speed button when the mouse is within 30 pixels of its point; the result is
    // whether it is held.
    bool ButtonOn(pos2 mouse);
    void ButtonOff();

    // Filling and scoring.
    // The free product to pick at p: the nearest within 50 pixels (a tie: the first); the
    // pick-up sound. Products in a crate or the chute are never picked.
    OMiniGameBG* GetNearestProduction(pos2 p);
    // The first open shadow of the product's MatchID whose cells hold the product's position;
    // -1 for none.
    int GetNearestBoxIdx(OMiniGameBG* product);
    // Hover (drop false: highlights the shadow, or snaps the product into the chute's mouth)
    // or drop; true when the product was placed in a shadow or the chute.
    bool DraggedMouseOver(OMiniGameBG* product, bool drop);
    bool NearestExitProductionLine(OMiniGameBG* product, bool drop);
    // Every shadow of the crate filled (and at least one).
    bool IsBoxFull(int complexId, int crateHandle);
    // Closes a full crate: its shadows and products go, a closed crate takes its place, meal is
    // paid and, when showText, the crate-filled text starts; the complex's last crate also
    // completes the complex.
    void StartBoxClose(int crateHandle, bool showText);
    // Every entity of the complex closed (and at least one).
    bool IsBoxComplexFull(int complexId);
    void BoxComplexSuicide(int complexId);
    // Every product that is not held falls off the line.
    void StartProductionShake();
    void FullComplexBonus();
    bool ShowCrateFilled(pos2 pos, float speedX);
    // Adds meal; unless plain, times the kingdom's multiplier.
    void AddResource(int amount, bool plain);

    // A crate-list entity or product by handle; null when not in use.
    OMiniGameBoxBG* Box(int handle);
    OMiniGameBG* Product(int handle);
    // The first unit with this ObjectId, the help picture; null when there is none.
    OMiniGameUnit* UnitWithId(int objectId);
    OMiniGameBG* HelpPicture();
    // f(entity) for every entity of the list, in handle order.
    template <typename F> void EachBox(F f) {
        ForEach(crates, [&](OEntity* e) { f(static_cast<OMiniGameBoxBG*>(e)); });
    }
    template <typename F> void EachProduct(F f) {
        ForEach(products, [&](OEntity* e) { f(static_cast<OMiniGameBG*>(e)); });
    }
    template <typename F> void EachUnit(F f) {
        ForEach(units, [&](OEntity* e) { f(static_cast<OMiniGameUnit*>(e)); });
    }

    // The lists; the crate-filled texts are in logos (Logo) or fades (LogoFade).
    int backgrounds, statics, units, crates, products, logos, fades;
    OMiniGameRewardTxt* rewardText = nullptr; // owned by the base; null without its text
    int idCounter = 0;
    int cursor = 0;
    bool buttonHeld = false;
    std::array<int, QUEUE_SIZE> queue;

protected:
    void RefreshEntities() override;
    // Every listed entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    // A product's left edge and right edge on the conveyor.
    static float LeftOf(const OMiniGameBG* product);
    static float RightOf(const OMiniGameBG* product);
    // An entity that joined no list of this world cannot take part: it goes, and the result
    // is null.
    template <typename T> T* Listed(OEntity* entity);
    // One entity from the registry's default record of its class.
    using DescMaker = std::unique_ptr<OMiniGameEntityDesc> (OEntityProtoRegistry::*)(const char*);
    template <typename T> T* CreateStandard(DescMaker maker, const char* file, pos3 position);
};
