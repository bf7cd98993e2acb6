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

    // The walkers behind the main menu pace between a meeting point and a point off the side
    // of the screen, greeting the viewer at the meeting point.
    void GameRefresh_JOB_MENU();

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
    // Keeps the frame inside the current animation.
    void KeepFrameInRange();
    // The whole block; false at the first value that does not read.
    bool LoadBlock(OSaveReader& in);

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
