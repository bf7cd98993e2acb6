#pragma once
// A person of the kingdom (EntityKind 1): an ordinary man, woman or child, a story character,
// or a walker behind the main menu. It walks on its world (to a target along a route from the
// world's path finder, or wandering at random), animates in eight directions from its
// prototype's sprites, follows one job at a time and gets hungry. Coordinates are pixels of the
// 800 × 600 layout with y growing downwards; `position` is the standing point (the pivot of
// the current animation).
//
// Jobs are state machines of numbered sub-states. Each tick the handler of the job runs the
// branch of the current sub-state; a branch that moves to another sub-state has that branch
// run at once in the same tick with `entered` set (its entry action), until a branch keeps its
// sub-state or the person's job changes. SetJob starts a job in sub-state 1, which runs on the
// next tick.

#include "OEntity.h"
#include "eAnimationState.h"
#include "eJobState.h"
#include "pos2.h"
#include "pos3.h"
#include "sEntityIdentifier.h"

#include <cstdint>
#include <vector>

class OBuilding;
class OSaveReader;
class OSprites;
class OUnitProto;

// The direction of a movement (dx, dy), y down: 0 up, clockwise to 7 up-left.
unsigned DirectionFromVector(float dx, float dy);

class OUnit : public OEntity {
public:
    // Draws, in this order, the facing, the speed and the idle delay from KRandom.
    OUnit();
    ~OUnit() override = default;

    // From an OUnitDesc: a direction of 0 or more replaces the random facing; a position of
    // (0, 0, 0) means the window position plus the pivot of standing still in that facing.
    void Create(const OEntityDesc* desc, IWorld* world) override;
    // Nothing while frozen or invisible; the shadow first, then the current frame.
    void Render() override;
    // One tick: hunger, then the job's handler.
    void GameRefresh() override;
    // The person's block in "mission.save". A block that does not read as written sets the
    // profile's LoadError and stops where it went wrong.
    void LoadMissionDuring(FILE* file) override;
    void SaveMissionDuring(FILE* file) override;

    // --- Walking
    // Starts a walk to target, planned at the next MoveWithTarget; replaces any walk under way.
    void SetTargetPos(pos2 target, bool usePathFinder);
    // One step of the walk; true when there is none or it has just ended (the person stops
    // close to the target, not on it).
    bool MoveWithTarget();
    // One step of wandering: now and then a turn, away from the top and left edges, around
    // blocked cells.
    void MoveWithoutTarget();
    // The position one step of `speed` further in `direction`; the position itself stays.
    pos3 MoveOneStep() const;
    // Splits the leg to the first way point into a 45-degree part and a straight part.
    void Insert45DegreeWayPoint();
    // Faces the way of a movement.
    void SetDirection(float dx, float dy) { direction = DirectionFromVector(dx, dy); }

    // --- Animation
    // Selects the state's sprites in the present direction, else in the nearest direction
    // that has them (which the person then faces), else the walk; a new state starts at frame 0.
    void SetAnimationState(eAnimationState state);
    // Advances the frame by animSpeed / 50; true when the animation wrapped or has no frames.
    bool StepAnimationFrame();
    // Stands still at frame 0.
    void StopAnimation();
    // The frames of the current animation: a strip's count or the number of sprites.
    unsigned FrameCount() const;

    // --- Jobs
    // Starts a job in sub-state 1 with its target; the old job and target become the previous
    // ones, the counters and job positions are cleared and any offered job is dropped. The
    // building position the person holds is not given back. Returns the new sub-state, 1.
    int SetJob(eJobState newJob, sEntityIdentifier target);
    // The airship's way of giving a job: exactly SetJob.
    int SetShipBasketJob(eJobState newJob, sEntityIdentifier target);
    // The world offers a queued job: taken only by an unemployed person with no job on offer
    // and satiety 40 or more, who switches to it at its next decision.
    bool SetNextJob(eJobState newJob, sEntityIdentifier target);
    // Eats a meal from the stock when there is one and the person is below 30.
    void Eat();
    // An adult (not in JOB_KID) with satiety 20 or more.
    bool IsNotHungryAdult() const;

    bool IsKid() const;
    bool IsMan() const;
    bool IsWoman() const;
    // Forgets the job positions and the building position held (the building keeps it taken).
    void ClearAllJobPos();

    // --- The handlers, one per job (the households in OUnitJobHouse.cpp, OUnitJobKid.cpp and
    // OUnitJobEat.cpp, the workers in OUnitJobWork.cpp, the story characters and the happy end
    // in OUnitJobStory.cpp)
    // Newcomers moving in: out of the door after a wait, a greeting, then their job.
    void GameRefresh_JOB_HOUSE_INSIDE_WELCOME();
    void GameRefresh_JOB_HOUSE_GARDEN_WELCOME();
    void GameRefresh_JOB_UNEMPLOYED_WELCOME();
    // The woman at home: four children at 15, 30, 45 and 60 seconds spent inside, showing
    // herself at 5, 20, 35 and 50, and off to the garden at 65.
    void GameRefresh_JOB_HOUSE_INSIDE();
    void GameRefresh_JOB_HOUSE_GARDEN();
    // A child plays until it grows up into an unemployed adult of its house.
    void GameRefresh_JOB_KID();
    void GameRefresh_JOB_UNEMPLOYED();
    // Hungry: home to eat, or to the tavern queue once the tavern and the wind mill stand.
    void GameRefresh_JOB_GOTO_EAT();
    void GameRefresh_JOB_TAVERNQUEUE();
    void GameRefresh_JOB_BUILDER();
    void GameRefresh_JOB_TRANSPORT_WORKER();
    void GameRefresh_JOB_WINDMILL();
    void GameRefresh_JOB_SAWMILL();
    // Riding the airship's basket until it is down, then the character's island job.
    void GameRefresh_JOB_SHIP_BASKET();
    // The story characters wander and pose.
    void GameRefresh_JOB_VAVIDADO();
    void GameRefresh_JOB_ZOVEROVE();
    void GameRefresh_JOB_ZAVORUD();
    void GameRefresh_JOB_VUZEDE();
    void GameRefresh_JOB_QUEEN();
    // The wizard walks to the palace and casts the spell that ends the outro.
    void GameRefresh_JOB_VAVIDADO_OUTRO();
    // Everybody cheers once the palace's firework has started.
    void GameRefresh_JOB_HAPPY_END();
    // The walkers behind the main menu pace between a meeting point and a point off the side
    // of the screen, greeting the viewer at the meeting point.
    void GameRefresh_JOB_MENU();

    // The millisecond clock when a baby last cried, shared by every mother: a cry needs more
    // than 5 s since the last one. Not saved.
    static uint32_t lastBabyCry;

    OUnitProto* proto = nullptr; // not owned
    pos3 position;               // the standing point
    pos2 target;                 // the end of the walk; (0, 0): no walk
    pos2 wayPoint;               // walked to now; (0, 0): the walk is not planned yet
    std::vector<pos2> wayPoints; // after wayPoint, in walking order
    bool usePathFinder = false;
    bool reservedFlag1 = false; // kept false in play; saved and loaded
    bool reservedFlag2 = false;
    uint32_t direction;
    float animFrame = 0;
    OSprites* currentSprites = nullptr; // the prototype's; null: nothing to draw
    eAnimationState animState = ANIM_STAND_STOP;
    eAnimationState moveAnimState = ANIM_STAND_MOVE;
    eJobState job = JOB_NONE;
    eJobState nextJob = JOB_NONE;
    eJobState previousJob = JOB_NONE;
    float speed; // units per tick
    bool shadow = true;
    float animSpeed = 24; // frames per second
    sEntityIdentifier home;
    bool neverGrowsUp = false;
    pos2 basketOffset;   // from the airship's basket while riding it
    float satiety = 100; // 100 after a meal; hungry below 20
    sEntityIdentifier jobTarget;
    sEntityIdentifier nextJobTarget;
    sEntityIdentifier previousJobTarget;
    uint32_t jobSubState = 0;
    uint32_t idleDelay; // ticks
    uint32_t jobCounters[3] = {};
    pos2 jobPos[3];
    int occupiedPosIdx = -1; // the building position held; -1 none

private:
    // Runs the current job's sub-state branches for one tick (see the header comment).
    template <typename Branch> void RunSubStates(Branch branch);
    // Close to a point: within 1.2 × speed.
    bool IsCloseTo(pos2 point) const;
    // A walk branch: starts the walk on entry (and takes its first step), walks on in later
    // ticks; true once it has ended.
    bool Walk(bool entered, pos2 to, bool withPathFinder);
    // The building the identifier names, or null (a target gone after damaged data).
    OBuilding* BuildingOf(sEntityIdentifier building) const;
    // The building's Entrance point moved by (dx, dy).
    static pos2 EntranceOf(OBuilding& building, float dx = 0, float dy = 0);
    // Plays the sound manager's effect of a slot.
    static void PlaySlot(int slot);
    // The three welcome jobs.
    struct sWelcome;
    void Welcome(const sWelcome& how);
    // A building position held is given back (indexes 0 to 49 only) and forgotten.
    void ReleaseHeldPos(OBuilding* building);
    // Once the palace's firework has started the person cheers: the job becomes JOB_HAPPY_END
    // in sub-state 1 (targets and the previous job stay) and that handler runs at once; true.
    bool PalaceCheck();
    // Turns clockwise by steps and keeps the animation state in the new direction.
    void TurnBy(unsigned steps);
    // A hungry worker's job goes back into the world's queue (at the front or the back), and
    // the person goes to eat, unemployed afterwards.
    void LeaveToEat(bool atFront);
    // Whether the world lets people walk where the person stands.
    bool StandsWalkable();
    // Takes the first free tavern-queue place and walks to it; false when all are taken.
    bool TakeTavernQueuePlace();
    // A new animation while waiting in the tavern queue.
    void QueueWaiting();
    // The building's work animation for this person (the builders' sub-state 11).
    eAnimationState BuilderAnimation(const OBuilding& site) const;
    // The garden work of sub-state 11, on entry and at every animation end.
    void GardenWork(OBuilding& garden, bool entered);
    void GardenAnimation(const OBuilding& garden);
    // The kid's play of sub-state 4, on entry and at every animation end.
    void KidPlay(bool entered);
    // The unemployed standing still, at an animation end.
    void UnemployedStanding();
    // The wind-mill hand's sub-state 11 entry: an animation for the mill's state.
    void WindMillWork(OBuilding& mill);
    // Wandering (sub-state 2) and posing (sub-state 4) of the story characters.
    struct sPoser;
    void StoryWander(bool entered);
    void StoryPose(bool entered, const sPoser& poser);
    void StoryCharacter(const sPoser& poser, bool palaceCheck);
    // One cast of the outro's spell has ended: the voices, and after the sixth the outro's end.
    void CastOnce();
    // Keeps the frame inside the current animation.
    void KeepFrameInRange();
    // The whole block; false at the first value that does not read.
    bool LoadBlock(OSaveReader& in);
    // The block over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);

    // Set by SetJob, so that the sub-state loop of the job it replaced stops.
    bool jobChanged = false;
};

template <typename Branch> void OUnit::RunSubStates(Branch branch) {
    // Entry actions that keep handing on to one another without ever settling would hold the
    // tick for ever; no job needs more than a few.
    constexpr int kMostBranchesPerTick = 64;
    const eJobState running = job;
    bool entered = false;
    for (int run = 0; run < kMostBranchesPerTick; run++) {
        const uint32_t before = jobSubState;
        jobChanged = false;
        branch(entered);
        if (jobChanged || job != running || jobSubState == before)
            return;
        entered = true;
    }
}
