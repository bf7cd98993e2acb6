// A person's block in "mission.save": one value a line, integers and flags with "%d", floats
// with "%f", and two end words. The world writes the prototype's name before it and makes the
// person from that name before reading the block back.

#include "OUnit.h"

#include "OProfile.h"
#include "OSaveReader.h"

namespace {

// A route holds at most one point per cell of the path finder's grid, and a walk adds a few.
constexpr int32_t kMostWayPoints = 4096;
// Building positions run from Entrance to the last garden place.
constexpr int32_t kLastBuildingPos = 49;

void WriteInt(FILE* file, long long value) {
    fprintf(file, "%d\n", int(value));
}

void WriteFloat(FILE* file, float value) {
    fprintf(file, "%f\n", double(value));
}

// A value of an enumeration of `count` values, 0 to count - 1.
template <typename E> bool ReadEnum(OSaveReader& in, E& value, int count) {
    int32_t read = 0;
    if (!in.Int(read, 0, count - 1))
        return false;
    value = E(read);
    return true;
}

} // namespace

void OUnit::SaveMissionDuring(FILE* file) {
    OEntity::SaveMissionDuring(file);
    for (float value : {position.x, position.y, position.z, target.x, target.y, wayPoint.x,
                        wayPoint.y, basketOffset.x, basketOffset.y})
        WriteFloat(file, value);
    for (bool flag : {usePathFinder, reservedFlag1, reservedFlag2})
        WriteInt(file, flag ? 1 : 0);
    WriteInt(file, (long long)wayPoints.size());
    for (const pos2& point : wayPoints) {
        WriteFloat(file, point.x);
        WriteFloat(file, point.y);
    }
    fprintf(file, "%s\n", "WayPoints_END");
    WriteInt(file, direction);
    WriteFloat(file, speed);
    for (eJobState value : {job, nextJob, previousJob})
        WriteInt(file, value);
    WriteInt(file, neverGrowsUp ? 1 : 0);
    for (const sEntityIdentifier& entity : {home, jobTarget, nextJobTarget, previousJobTarget}) {
        WriteInt(file, entity.kind);
        WriteInt(file, entity.id);
    }
    WriteInt(file, jobSubState);
    for (uint32_t counter : jobCounters)
        WriteInt(file, counter);
    WriteInt(file, occupiedPosIdx);
    WriteInt(file, idleDelay);
    for (const pos2& pos : jobPos) {
        WriteFloat(file, pos.x);
        WriteFloat(file, pos.y);
    }
    WriteFloat(file, satiety);
    WriteInt(file, animState);
    WriteInt(file, moveAnimState);
    WriteFloat(file, animFrame);
    fprintf(file, "%s\n", "Unit_END");
}

void OUnit::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!LoadBlock(in))
        gProfile.LoadError = true;
}

bool OUnit::LoadBlock(OSaveReader& in) {
    auto readPos = [&](pos2& pos) { return in.Float(pos.x) && in.Float(pos.y); };
    auto readJob = [&](eJobState& value) { return ReadEnum(in, value, JOB_STATE_COUNT); };
    auto readAnimation = [&](eAnimationState& value) {
        return ReadEnum(in, value, ANIMATION_STATE_COUNT);
    };
    auto readEntity = [&](sEntityIdentifier& entity) {
        return in.Unsigned(entity.kind) && in.Int(entity.id);
    };

    // The entity's own flags, as OEntity writes them.
    if (!in.Flag(frozen) || !in.Flag(visible))
        return false;
    if (!in.Float(position.x) || !in.Float(position.y) || !in.Float(position.z) ||
        !readPos(target) || !readPos(wayPoint) || !readPos(basketOffset))
        return false;
    if (!in.Flag(usePathFinder) || !in.Flag(reservedFlag1) || !in.Flag(reservedFlag2))
        return false;
    int32_t count = 0;
    if (!in.Int(count, 0, kMostWayPoints))
        return false;
    for (int32_t i = 0; i < count; i++) {
        pos2 point;
        if (!readPos(point))
            return false;
        wayPoints.push_back(point);
    }
    if (!in.Word("WayPoints_END"))
        return false;

    int32_t facing = 0;
    if (!in.Int(facing, 0, int32_t(DIRECTION_COUNT) - 1))
        return false;
    direction = uint32_t(facing);
    if (!in.Float(speed) || !readJob(job) || !readJob(nextJob) || !readJob(previousJob) ||
        !in.Flag(neverGrowsUp))
        return false;
    if (!readEntity(home) || !readEntity(jobTarget) || !readEntity(nextJobTarget) ||
        !readEntity(previousJobTarget))
        return false;
    if (!in.Unsigned(jobSubState))
        return false;
    for (uint32_t& counter : jobCounters) {
        if (!in.Unsigned(counter))
            return false;
    }
    // A tavern queue place indexes the profile's queue.
    if (job == JOB_TAVERNQUEUE && jobCounters[0] >= uint32_t(OProfile::TAVERN_QUEUE_PLACES))
        return false;
    if (!in.Int(occupiedPosIdx, -1, kLastBuildingPos) || !in.Unsigned(idleDelay))
        return false;
    for (pos2& pos : jobPos) {
        if (!readPos(pos))
            return false;
    }
    if (!in.Float(satiety))
        return false;

    eAnimationState state = ANIM_STAND_STOP;
    float frame = 0;
    if (!readAnimation(state) || !readAnimation(moveAnimState) || !in.Float(frame))
        return false;
    // The model may lack the animation: the usual fall-backs choose another, and the frame
    // stays within whatever was chosen.
    SetAnimationState(state);
    animFrame = frame;
    KeepFrameInRange();
    return in.Word("Unit_END");
}
