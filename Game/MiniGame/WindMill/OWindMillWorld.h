#pragma once
// The wind mill's world. Sacks ride up a lift; the sack at the top hands its number of grains
// to five slots, one per grain kind, that circle the big millstone. Grains come one by one
// along a conveyor from the right and queue up at its left end; the player drags each onto the
// slot of its kind, which pays flour and counts the sack down, or into the recycler, which
// costs the next full sack its bonus. A full sack leaves to the right and pays.
//
// Roles: the help picture is the picture with ObjectId 28 (always hidden: the frame has its own
// help screen); the recycler has ObjectId 6 while it is ready and 7 while it slides out to
// x -60 and back; the lift's shadow has ObjectId 10; the lift's moving stage is tagged 10 and
// the conveyor's 9 (Tag2). Special entities are found by walking the lists, never kept.
//
// The grain line is in OWindMillGrainLine.cpp, the sacks and millstones in OWindMillSacks.cpp.

#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameBagBG.h"
#include "OMiniGameMillStone.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "pos2.h"
#include "pos3.h"

#include <memory>

class OEntityProtoRegistry;
class OMiniGameEntityDesc;
class OMiniGameRewardTxt;

class OWindMillWorld final : public OMiniGameWorld {
public:
    // ObjectId of the pictures with a role.
    enum eObjectId : int {
        OBJECT_RECYCLER_READY = 6,
        OBJECT_RECYCLER_TRAVELLING = 7,
        OBJECT_LIFT_SHADOW = 10,
        OBJECT_HELP_PICTURE = 28,
    };
    // Tag2 of the moving stages.
    enum eStageTag : int {
        STAGE_CONVEYOR = 9,
        STAGE_LIFT = 10,
    };
    // A sack's TravelState.
    enum eSackState : int {
        SACK_RISING = 0,
        SACK_AT_TOP = 1, // its number went to the slots
        SACK_LEAVING = 2,
    };
    // The recycler turns back once its position reaches this x.
    static constexpr float RECYCLER_TURN_X = -60;

    // The wind mill's effects and sounds; its music and ambient loop start.
    explicit OWindMillWorld(IMiniGameKingdom& kingdom);
    ~OWindMillWorld() override;

    // Keeps the size and builds the standard entities, and the sack bonus text when the texts
    // have "mg_windmrw_master".
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    // A new game after a lost one: the standard entities again, the lift empty. The bonus flag
    // and the flour effect stay.
    void Restart();

    // Entities made from a prototype's default record, at a position (0, 0, 0: the
    // prototype's own); null without such a prototype.
    OMiniGameUnit* CreateStandardUnit(const char* file, pos3 position);
    OMiniGameBG* CreateStandardBG(const char* file, pos3 position);
    OMiniGameAnimBG* CreateStandardAnimBG(const char* file, pos3 position);
    // A millstone at its prototype's place, whole and opaque; a hidden one is frozen, still
    // and without a number.
    OMiniGameMillStone* CreateStandardMillStone(const char* file, bool hidden);
    void CreateStandardEntities();
    // Deletes the entities of every list at once; what waits in the delete queue stays there.
    void RemoveAllEntities();

    // The grain line.
    // The kind of the next grain, or -1 for any (see NextProduction).
    int GetNextProduction();
    // Room for a new grain: no grain on the line has its right edge beyond x 775.
    bool PossibleProduction();
    // A new grain of the file at its prototype's place, unless a grain on the line still has
    // its right edge beyond x 805.
    void CreateProduction(const char* file);
    // The conveyor rule for the grain at the handle: it stops at x 220 or behind the grain
    // ahead, else moves at its prototype's ScrollSpeedX. Held or falling grains are left alone.
    void SetProductionSpeedX(int handle);
    // The line is jammed: it has grains, none of them on it moves or falls, and there is no room
    // for another.
    bool ProductionLineHalt();
    // The grains on the line fall off and are deleted below the screen.
    void StartProductionShake();
    // The grain on the line nearest to p, within 50 pixels, picked up (with its sound); null
    // when none is that near.
    OMiniGameBG* GetNearestProduction(pos2 p);
    // A held grain over the slots and the recycler. Hovering highlights the slot of its kind
    // within 90 pixels (or the recycler) and answers false. Dropping it there answers true: a
    // slot pays Production, counts down and hides at 0, counts the top sack down and spins the
    // big stone; the recycler takes it and the bonus is lost. The caller deletes a grain taken.
    bool DraggedMouseOver(OMiniGameBG* grain, bool drop);
    // The ready recycler within 100 pixels of the grain: highlighted on hover, sent off on a
    // drop (true).
    bool NearestRecycler(OMiniGameBG* grain, bool drop);
    // The flour of the last grain still pours.
    bool ActiveFlourEmittingEffect() const { return FlourEffect != -1; }

    // The sacks and millstones.
    // The handle of the highest sack that is not frozen; -1 when there is none.
    int GetTopBagIdx();
    // The top sack has arrived (within 2 pixels of its prototype's EndPosY).
    bool IsAvailableBag();
    // No sack reaches with its bottom edge below y 480: a new one has room.
    bool PossibleBag();
    // The top sack needs no more grains.
    bool BagIsFull();
    // A new sack of 10 to 9 + range grains at its prototype's place, or at height y when y is
    // above 0; false when no sack could be made.
    bool StartBag(int range, float y);
    // The lift rule for the sack at the handle: at the top it stops and, the first time, hands
    // its number to the slots; below, it waits under the sack ahead or rises (and so does the
    // lift's stage).
    void SetBagSpeedY(int handle);
    // The lift's stage scrolls (not while paused), or stops once every sack stands still.
    void StartVerticalTransport();
    void StopVerticalTransport();
    // The top sack needs one grain less.
    void BagAmountDec();
    // The full top sack leaves to the right and pays BagFull, and BagFullBonus when no grain
    // went into the recycler since the last full sack; "OnSackCompleted" is raised. False when
    // there is no top sack or it is leaving already.
    bool BagOut();
    // Hands a new top sack's number to the slots and shows them again.
    void SetMillStoneAmount(int amount);
    // One grain more for the big stone to spin on; MillStoneClear stops that.
    void MillStoneInc();
    void MillStoneClear();
    // One step of the big stone's speed; the slots circle as fast.
    void SetMillStoneRotateSpeed();

    // The lists, for the logic, the view and tests; ForEach walks them in handle order.
    int backgrounds = -1, statics = -1, units = -1, grains = -1, logos = -1, logoFades = -1,
        stages = -1, sacks = -1, millstones = -1;

    OMiniGameRewardTxt* rewardText = nullptr; // the sack bonus text; owned by the world base
    bool BonusEarned = true;                  // no grain went into the recycler since
    int FlourEffect = -1;                     // the flour particle still pouring; -1 none

protected:
    void RefreshEntities() override;
    // Every listed entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    using DescMaker =
        std::unique_ptr<OMiniGameEntityDesc> (OEntityProtoRegistry::*)(const char* protoName);
    // An entity of the file from the registry's default record of its class.
    OEntity* CreateStandard(DescMaker make, const char* file, pos3 position);
    template <typename T> T* At(int list, int handle) {
        ODim<OEntity*>& entities = List(list);
        return entities.IsValid(handle) ? static_cast<T*>(entities[handle]) : nullptr;
    }
    // The entity of the list next ahead of self along one coordinate of the position (towards
    // smaller values): of the others not skipped whose coordinate is not greater than self's,
    // the nearest within 10000, the first of equals. Null when there is none.
    template <typename T, typename Coord, typename Skip>
    T* Ahead(int list, const T* self, Coord coord, Skip skip) {
        T* ahead = nullptr;
        float nearest = 10000;
        Each<T>(list, [&](T* other) {
            if (other == self || skip(other) || coord(other->position) > coord(self->position))
                return;
            const float distance = coord(self->position) - coord(other->position);
            if (distance < nearest) {
                nearest = distance;
                ahead = other;
            }
        });
        return ahead;
    }
    OMiniGameAnimBG* Stage(int tag);
    OMiniGameMillStone* BigStone();
    OMiniGameBagBG* TopBag();
    void MoveRecycler(OMiniGameBG* recycler);
    void Pay(int amount);
};
