// The world's section of "mission.save": one value a line. Every list is written with its slot
// count and, per slot, "1", the prototype's name and the entity's block, or "0"; reading puts
// each entity back into the slot it was saved in (the lists start empty, and an empty slot is
// taken and freed again afterwards).
//
// The reader checks what it reads: counts of at most 4096 slots or jobs, job states and target
// kinds the game knows, names of at most 99 characters, and a prototype for every name (an
// entity's block carries no length, so one of an unknown prototype cannot be skipped).

#include "OWorld.h"

#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OEntityProtoRegistry.h"
#include "OPostEffect.h"
#include "OPostEffectProto.h"
#include "OProfile.h"
#include "OSaveReader.h"
#include "OUnit.h"
#include "OUnitProto.h"

namespace {

// More slots or jobs than any mission makes; a larger count is damage.
constexpr int32_t kMostEntries = 4096;
// A text of a ship record longer than this is damage.
constexpr size_t kLongestText = 1023;

// The name of the entity's prototype, as the registry knows it.
std::string NameOf(const OEntity* entity) {
    switch (entity->kind) {
    case ENTITY_UNIT:
        return static_cast<const OUnit*>(entity)->proto->name;
    case ENTITY_BUILDING:
        return static_cast<const OBuilding*>(entity)->proto->name;
    case ENTITY_BACKGROUND:
        return static_cast<const OBackGround*>(entity)->proto->name;
    case ENTITY_POST_EFFECT:
        return static_cast<const OPostEffect*>(entity)->proto->name;
    default: // the world keeps no entity of another kind
        return {};
    }
}

template <typename T> void SaveList(FILE* file, ODim<T*>& list, const char* endWord) {
    fprintf(file, "%d\n", list.count);
    for (int i = 0; i < list.count; i++) {
        if (!list.IsValid(i)) {
            fprintf(file, "0\n");
            continue;
        }
        OEntity* entity = list[i];
        fprintf(file, "1\n%s\n", NameOf(entity).c_str());
        entity->SaveMissionDuring(file);
    }
    fprintf(file, "%s\n", endWord);
}

// A new description of the kind's prototype of that name; its prototype is null when the
// registry has none.
std::unique_ptr<OEntityDesc> DescOf(uint32_t kind, const char* name) {
    if (!gEntityProtoRegistry)
        return nullptr;
    switch (kind) {
    case ENTITY_UNIT:
        return gEntityProtoRegistry->CreateDefaultUnitDesc(name);
    case ENTITY_BUILDING:
        return gEntityProtoRegistry->CreateDefaultBuildingDesc(name);
    case ENTITY_BACKGROUND:
        return gEntityProtoRegistry->CreateDefaultBackGroundDesc(name);
    case ENTITY_POST_EFFECT:
        return gEntityProtoRegistry->CreateDefaultPostEffectDesc(name);
    default:
        return nullptr;
    }
}

// A text written on a line of its own: a line break would end it early.
std::string OneLine(const std::string& text) {
    return text.substr(0, std::min(text.find_first_of("\r\n"), kLongestText));
}

// Gives up an entity made while reading: one in a list leaves it like any deleted entity,
// one in none is destroyed at once.
void Discard(OEntity* entity) {
    if (entity->id == -1)
        delete entity;
    else
        entity->Delete();
}

} // namespace

void OWorld::SaveMissionDuring(FILE* file) {
    SaveList(file, units, "UnitDim_END");
    SaveList(file, buildings, "BuildingDim_END");
    SaveList(file, backGrounds, "BackGroundDim_END");
    SaveList(file, postEffects, "PostEffectDim_END");
    fprintf(file, "%d\n", int(jobs.size()));
    for (const sJob& job : jobs)
        fprintf(file, "%d\n%d\n%d\n", int(job.state), int(job.target.kind), job.target.id);
    fprintf(file, "Jobs_END\n");
    pirate.SaveMissionDuring(file);
    merchant.SaveMissionDuring(file);
    fprintf(file, "World_END\n");
}

void OWorld::LoadMissionDuring(FILE* file) {
    if (!LoadSection(file))
        gProfile.LoadError = true;
}

bool OWorld::LoadSection(FILE* file) {
    RemoveAllEntities();
    transportPointTaken = false;
    if (!LoadList(file, units, ENTITY_UNIT, "UnitDim_END") ||
        !LoadList(file, buildings, ENTITY_BUILDING, "BuildingDim_END") ||
        !LoadList(file, backGrounds, ENTITY_BACKGROUND, "BackGroundDim_END") ||
        !LoadList(file, postEffects, ENTITY_POST_EFFECT, "PostEffectDim_END"))
        return false;
    OSaveReader in(file);
    int32_t count = 0;
    if (!in.Int(count, 0, kMostEntries))
        return false;
    for (int32_t i = 0; i < count; i++) {
        int32_t state = 0, kind = 0;
        sJob job;
        if (!in.Int(state, 0, JOB_STATE_COUNT - 1) || !in.Int(kind, 0, ENTITY_POST_EFFECT) ||
            !in.Int(job.target.id))
            return false;
        job.state = eJobState(state);
        job.target.kind = uint32_t(kind);
        jobs.push_back(job);
    }
    if (!in.Word("Jobs_END"))
        return false;
    if (!pirate.LoadMissionDuring(file) || !merchant.LoadMissionDuring(file))
        return false;
    return OSaveReader(file).Word("World_END");
}

template <typename T>
bool OWorld::LoadList(FILE* file, ODim<T*>& list, uint32_t kind, const char* endWord) {
    const bool read = LoadSlots(file, list, kind);
    // The empty slots held while reading are freed whatever happened, so that no slot in use
    // is left without its entity.
    for (int i = 0; i < list.count; i++) {
        if (list.IsValid(i) && list[i] == nullptr)
            list.Remove(i);
    }
    return read && OSaveReader(file).Word(endWord);
}

template <typename T> bool OWorld::LoadSlots(FILE* file, ODim<T*>& list, uint32_t kind) {
    OSaveReader in(file);
    int32_t count = 0;
    if (!in.Int(count, 0, kMostEntries))
        return false;
    for (int32_t i = 0; i < count; i++) {
        int32_t used = 0;
        if (!in.Int(used))
            return false;
        if (used != 1) {
            // Held empty until the list is read, so the entities after it keep their ids.
            list.Add();
            continue;
        }
        std::string name;
        if (!in.Name(name))
            return false;
        std::unique_ptr<OEntityDesc> desc = DescOf(kind, name.c_str());
        OEntity* entity = desc ? desc->CreateEntity(this) : nullptr;
        if (!entity)
            return false;
        if (entity->kind != kind || entity->id != list.count - 1) {
            // A prototype whose class makes another kind of entity, or one the world keeps
            // no list of: it cannot take the saved slot.
            Discard(entity);
            return false;
        }
        const bool failedBefore = gProfile.LoadError;
        gProfile.LoadError = false;
        entity->LoadMissionDuring(file);
        const bool failed = gProfile.LoadError;
        gProfile.LoadError = failedBefore || failed;
        if (failed)
            return false;
    }
    return true;
}

void OWorld::sSailor::SaveMissionDuring(FILE* file) const {
    fprintf(file, "%d\n%d\n", int(ship.kind), ship.id);
    for (const std::string* text : {&scriptName, &textId, &panel, &resource})
        fprintf(file, "%s\n", OneLine(*text).c_str());
    fprintf(file, "%f\n%f\n", double(x), double(y));
    fprintf(file, "%d\n%d\n", shipNo, amount);
    fprintf(file, "World_sSailor_END\n");
}

bool OWorld::sSailor::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    int32_t kind = 0;
    if (!in.Int(kind, 0, ENTITY_POST_EFFECT) || !in.Int(ship.id) || !in.EndOfLine())
        return false;
    ship.kind = uint32_t(kind);
    for (std::string* text : {&scriptName, &textId, &panel, &resource}) {
        if (!in.Line(*text, kLongestText))
            return false;
    }
    return in.Float(x) && in.Float(y) && in.Int(shipNo) && in.Int(amount) &&
           in.Word("World_sSailor_END");
}
