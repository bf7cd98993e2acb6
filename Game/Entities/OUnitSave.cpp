// A person's block in "mission.save": one value a line, integers and flags with "%d", floats
// with "%f", and two end words. The world writes the prototype's name before it and makes the
// person from that name before reading the block back.

#include "OUnit.h"

#include "OProfile.h"
#include "OSaveFields.h"

namespace {

// A route holds at most one point per cell of the path finder's grid, and a walk adds a few.
constexpr int32_t kMostWayPoints = 4096;
// Building positions run from Entrance to the last garden place.
constexpr int32_t kLastBuildingPos = 49;

} // namespace

void OUnit::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

void OUnit::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!LoadBlock(in))
        gProfile.LoadError = true;
}

bool OUnit::LoadBlock(OSaveReader& in) {
    return Fields(in);
}

template <typename Archive> bool OUnit::Fields(Archive& ar) {
    auto pos = [&ar](auto& p) { return ar.Float(p.x) && ar.Float(p.y); };
    auto entity = [&ar](auto& e) { return ar.Unsigned(e.kind) && ar.Int(e.id); };
    auto point = [](auto& a, auto& p) { return a.Float(p.x) && a.Float(p.y); };

    if (!EntityFields(ar))
        return false;
    if (!ar.Float(position.x) || !ar.Float(position.y) || !ar.Float(position.z) || !pos(target) ||
        !pos(wayPoint) || !pos(basketOffset))
        return false;
    if (!ar.Flag(usePathFinder) || !ar.Flag(reservedFlag1) || !ar.Flag(reservedFlag2))
        return false;
    if (!Entries(ar, wayPoints, kMostWayPoints, point) || !ar.Word("WayPoints_END"))
        return false;

    if (!ar.Enum(direction, int32_t(DIRECTION_COUNT)) || !ar.Float(speed) ||
        !ar.Enum(job, JOB_STATE_COUNT) || !ar.Enum(nextJob, JOB_STATE_COUNT) ||
        !ar.Enum(previousJob, JOB_STATE_COUNT) || !ar.Flag(neverGrowsUp))
        return false;
    if (!entity(home) || !entity(jobTarget) || !entity(nextJobTarget) || !entity(previousJobTarget))
        return false;
    if (!ar.Unsigned(jobSubState))
        return false;
    for (uint32_t& counter : jobCounters) {
        if (!ar.Unsigned(counter))
            return false;
    }
    // A tavern queue place indexes the profile's queue.
    if (!ar.Check(job != JOB_TAVERNQUEUE ||
                  jobCounters[0] < uint32_t(OProfile::TAVERN_QUEUE_PLACES)))
        return false;
    if (!ar.Int(occupiedPosIdx, -1, kLastBuildingPos) || !ar.Unsigned(idleDelay))
        return false;
    for (pos2& p : jobPos) {
        if (!pos(p))
            return false;
    }
    if (!ar.Float(satiety))
        return false;

    eAnimationState state = animState;
    float frame = animFrame;
    if (!ar.Enum(state, ANIMATION_STATE_COUNT) || !ar.Enum(moveAnimState, ANIMATION_STATE_COUNT) ||
        !ar.Float(frame))
        return false;
    if constexpr (Archive::reading) {
        // The model may lack the animation: the usual fall-backs choose another, and the frame
        // stays within whatever was chosen.
        SetAnimationState(state);
        animFrame = frame;
        KeepFrameInRange();
    }
    return ar.Word("Unit_END");
}
