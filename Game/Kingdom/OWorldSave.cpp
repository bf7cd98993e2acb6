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
#include "OSaveFields.h"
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

// Gives up an entity made while reading: one in a list leaves it like any deleted entity,
// one in none is destroyed at once.
void Discard(OEntity* entity) {
    if (entity->id == -1)
        delete entity;
    else
        entity->Delete();
}

} // namespace

template <typename Archive> bool OWorld::Fields(Archive& ar) {
    auto job = [](auto& a, auto& entry) {
        return a.Enum(entry.state, JOB_STATE_COUNT) &&
               a.Enum(entry.target.kind, int32_t(ENTITY_POST_EFFECT) + 1) && a.Int(entry.target.id);
    };
    return List(ar, units, ENTITY_UNIT, "UnitDim_END") &&
           List(ar, buildings, ENTITY_BUILDING, "BuildingDim_END") &&
           List(ar, backGrounds, ENTITY_BACKGROUND, "BackGroundDim_END") &&
           List(ar, postEffects, ENTITY_POST_EFFECT, "PostEffectDim_END") &&
           Entries(ar, jobs, kMostEntries, job) && ar.Word("Jobs_END") &&
           RecordFields(ar, pirate) && RecordFields(ar, merchant) && ar.Word("World_END");
}

void OWorld::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

void OWorld::LoadMissionDuring(FILE* file) {
    if (!LoadSection(file))
        gProfile.LoadError = true;
}

bool OWorld::LoadSection(FILE* file) {
    RemoveAllEntities();
    transportPointTaken = false;
    OSaveReader in(file);
    const bool read = Fields(in);
    // The buildings' script names are read after they took their slots.
    scriptNames.Invalidate();
    return read;
}

template <typename T>
bool OWorld::List(OSaveWriter& out, ODim<T*>& list, uint32_t, const char* endWord) {
    if (!out.Int(list.count, 0, kMostEntries))
        return false;
    for (int i = 0; i < list.count; i++) {
        if (!list.IsValid(i)) {
            if (!out.Int(0))
                return false;
        } else if (!out.Int(1) || !out.Name(NameOf(list[i])) || !Section(out, *list[i])) {
            return false;
        }
    }
    return out.Word(endWord);
}

template <typename T>
bool OWorld::List(OSaveReader& in, ODim<T*>& list, uint32_t kind, const char* endWord) {
    const bool read = LoadSlots(in, list, kind);
    // The empty slots held while reading are freed whatever happened, so that no slot in use
    // is left without its entity.
    for (int i = 0; i < list.count; i++) {
        if (list.IsValid(i) && list[i] == nullptr)
            list.Remove(i);
    }
    return read && in.Word(endWord);
}

template <typename T> bool OWorld::LoadSlots(OSaveReader& in, ODim<T*>& list, uint32_t kind) {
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
        if (!Section(in, *entity))
            return false;
    }
    return true;
}

namespace {

template <typename Archive, typename Sailor> bool SailorFields(Archive& ar, Sailor& s) {
    if (!ar.Enum(s.ship.kind, int32_t(ENTITY_POST_EFFECT) + 1) || !ar.Int(s.ship.id) ||
        !ar.EndOfLine())
        return false;
    for (auto* text : {&s.scriptName, &s.textId, &s.panel, &s.resource}) {
        if (!ar.Line(*text, kLongestText))
            return false;
    }
    return ar.Float(s.x) && ar.Float(s.y) && ar.Int(s.shipNo) && ar.Int(s.amount) &&
           ar.Word("World_sSailor_END");
}

} // namespace

bool OWorld::sSailor::SaveMissionDuring(OSaveWriter& out) const {
    return SailorFields(out, *this);
}

bool OWorld::sSailor::LoadMissionDuring(OSaveReader& in) {
    return SailorFields(in, *this);
}
