/*
 * Keeps the mission's entities in one slot list per kind. Adding an entity gives back the slot
 * that becomes its id. Removing one frees that slot at once and queues the object in
 * pendingDeletes, which GameRefresh destroys after every list and both ships have had their tick.
 * Each change to the building list invalidates the script name index, and teardown destroys the
 * entities before the registry releases the mission's resources.
 */
#include "OWorld.h"

#include "OBackGround.h"
#include "OBackGroundProto.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OEntityProtoRegistry.h"
#include "OParticleFrame.h"
#include "OPathFinder.h"
#include "OPostEffect.h"
#include "OPostEffectProto.h"
#include "OProfile.h"
#include "OUnit.h"
#include "OUnitProto.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Destroys every entity of the list and empties it, so that new slots start at 0 again.
template <typename T> void DestroyAll(ODim<T*>& list) {
    for (int i = 0; i < list.count; i++) {
        if (list.IsValid(i))
            delete list[i];
    }
    list.Clear();
}

} // namespace

OWorld::OWorld() : pathFinder(new OPathFinder(this)) {
    memset(blockMap, 1, sizeof blockMap);
    memset(palaceBlockMap, 1, sizeof palaceBlockMap);
}

OWorld::~OWorld() {
    // Nulled before the entities go, so GetBlockedCells, which tests it, answers null rather than
    // reading the freed finder.
    delete pathFinder;
    pathFinder = nullptr;
    RemoveAllEntities();
    if (gEntityProtoRegistry)
        gEntityProtoRegistry->UnloadMissionSpecificEntityResources();
}

// --- Entities

int OWorld::AddEntityToDim(OEntity* entity) {
    // Add answers -1 when no slot is free; the pointer is stored only in a real slot, which
    // becomes the entity's id.
    auto add = [&](auto& list, auto* typed) {
        int slot = list.Add();
        if (slot != -1)
            list[slot] = typed;
        return slot;
    };
    switch (entity->kind) {
    case ENTITY_UNIT: {
        int slot = add(units, static_cast<OUnit*>(entity));
        // A person joins the draw list only with a slot, which matches RemoveEntityFromDim: it
        // drops the draw entry only after a removal from units.
        if (slot != -1)
            unitsToDraw.push_back(static_cast<OUnit*>(entity));
        return slot;
    }
    case ENTITY_BUILDING:
        scriptNames.Invalidate();
        return add(buildings, static_cast<OBuilding*>(entity));
    case ENTITY_BACKGROUND:
        return add(backGrounds, static_cast<OBackGround*>(entity));
    case ENTITY_POST_EFFECT:
        return add(postEffects, static_cast<OPostEffect*>(entity));
    default:
        return -1;
    }
}

void OWorld::RemoveEntityFromDim(OEntity* entity) {
    auto remove = [&](auto& list) {
        // Both checks matter: if a freed slot has been reused by another entity, that other entity
        // must not be removed and queued.
        if (!list.IsValid(entity->id) || list[entity->id] != entity)
            return false;
        list.Remove(entity->id);
        return true;
    };
    bool removed = false;
    switch (entity->kind) {
    case ENTITY_UNIT:
        removed = remove(units);
        if (removed) {
            auto drawn = std::find(unitsToDraw.begin(), unitsToDraw.end(), entity);
            if (drawn != unitsToDraw.end())
                unitsToDraw.erase(drawn);
        }
        break;
    case ENTITY_BUILDING:
        removed = remove(buildings);
        scriptNames.Invalidate();
        break;
    case ENTITY_BACKGROUND:
        removed = remove(backGrounds);
        break;
    case ENTITY_POST_EFFECT:
        removed = remove(postEffects);
        break;
    default:
        break;
    }
    // Only a removed entity is queued, so removing one twice queues it once and GameRefresh
    // deletes it once.
    if (!removed)
        return;
    int slot = pendingDeletes.Add();
    if (slot != -1)
        pendingDeletes[slot] = entity;
}

OEntity* OWorld::GetEntity(sEntityIdentifier entity) {
    auto find = [&](auto& list) -> OEntity* {
        return list.IsValid(entity.id) ? list[entity.id] : nullptr;
    };
    switch (entity.kind) {
    case ENTITY_UNIT:
        return find(units);
    case ENTITY_BUILDING:
        return find(buildings);
    case ENTITY_BACKGROUND:
        return find(backGrounds);
    case ENTITY_POST_EFFECT:
        return find(postEffects);
    default:
        return nullptr;
    }
}

bool OWorld::IsValidEntity(sEntityIdentifier entity) {
    return GetEntity(entity) != nullptr;
}

bool OWorld::IsBlockedPos(const pos2& pos) {
    // For 800 × 600 each cell is 20 × 20 px: point (415, 230) reads column 20, row 11, cell 11 ×
    // 40 + 20 = 460.
    const unsigned cellWidth = width / MAP_COLUMNS, cellHeight = height / MAP_ROWS;
    // Beyond the world's size (or any size at all, or not a number) is blocked.
    const float farthest = float(std::max(width, height));
    // The negated tests also reject NaN. Both coordinates are measured against the larger side,
    // 800 here, so y = 700 passes but gives row 35 and is blocked below.
    if (cellWidth == 0 || cellHeight == 0 || !(pos.x < farthest) || !(pos.y < farthest))
        return true;
    // Negatives are clamped to 0, and the test above keeps values under the larger side, so the
    // cast to unsigned stays in range.
    const unsigned column = unsigned(std::max(pos.x, 0.0f)) / cellWidth;
    const unsigned row = unsigned(std::max(pos.y, 0.0f)) / cellHeight;
    if (column >= unsigned(MAP_COLUMNS) || row >= unsigned(MAP_ROWS))
        return true;
    const uint8_t* map = gProfile.Buildings.PalacePhase > 0 ? palaceBlockMap : blockMap;
    return map[row * MAP_COLUMNS + column] != 0;
}

const uint8_t* OWorld::GetBlockedCells() {
    static_assert(MAP_COLUMNS == OPathFinder::GRID_WIDTH && MAP_ROWS == OPathFinder::GRID_HEIGHT,
                  "the block map has the path finder's cells");
    // Null unless the finder has the world's size and cells are at least a pixel wide and high, so
    // callers never read the map on another grid.
    if (!pathFinder || pathFinder->worldWidth != width || pathFinder->worldHeight != height ||
        width / MAP_COLUMNS == 0 || height / MAP_ROWS == 0)
        return nullptr;
    return gProfile.Buildings.PalacePhase > 0 ? palaceBlockMap : blockMap;
}

OUnit* OWorld::CreateUnit(const char* protoName, const pos3& pos) {
    if (!gEntityProtoRegistry || !protoName)
        return nullptr;
    std::unique_ptr<OUnitDesc> desc = gEntityProtoRegistry->CreateDefaultUnitDesc(protoName);
    desc->position = pos;
    return static_cast<OUnit*>(desc->CreateEntity(this));
}

OUnit* OWorld::CreateKid(const pos3& pos) {
    OProfile::sPeople& people = gProfile.People;
    // Ties go to a boy: with 3 males and 3 females a boy is made and males become 4; the next kid,
    // at 4 against 3, is a girl.
    if (people.Males <= people.Females) {
        people.Males++;
        return CreateUnit("boy.ent", pos);
    }
    people.Females++;
    return CreateUnit("girl.ent", pos);
}

void OWorld::AddNewJob(eJobState job, sEntityIdentifier target, bool atFront) {
    sJob queued{job, target};
    if (atFront)
        jobs.insert(jobs.begin(), queued);
    else
        jobs.push_back(queued);
}

// --- The mission

void OWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    width = inWidth;
    height = inHeight;
    // GetBlockedCells hands out a map only while the finder's size equals the world's, and this
    // keeps them equal.
    pathFinder->SetWorldSize(width, height);
    transportPointTaken = false;
    gProfile.SaveMissionStart();
    LoadMission(unsigned(gProfile.Mission));
}

void OWorld::DispatchJobs() {
    // Only the front job is offered; once a person takes it, the next person sees the new front,
    // so each person gets at most one job per tick.
    ForEachInUse(units, [&](OUnit* person) {
        if (jobs.empty())
            return;
        const sJob& front = jobs.front();
        if (person->SetNextJob(front.state, front.target))
            jobs.erase(jobs.begin());
    });
}

void OWorld::GameRefresh() {
    DispatchJobs();
    ForEachInUse(backGrounds, [](OBackGround* scenery) { scenery->GameRefresh(); });
    RefreshBuildings();
    ForEachInUse(units, [](OUnit* person) { person->GameRefresh(); });
    int notHungry = 0;
    ForEachInUse(units, [&](OUnit* person) { notHungry += person->IsNotHungryAdult() ? 1 : 0; });
    gProfile.People.NotHungryAdults = notHungry;
    ForEachInUse(postEffects, [](OPostEffect* effect) { effect->GameRefresh(); });
    FollowShip(pirate, true);
    FollowShip(merchant, false);
    // Destroying here, after every refresh, means an entity removed mid-tick is destroyed once;
    // freeing its queue slot keeps it from being deleted again.
    for (int i = 0; i < pendingDeletes.count; i++) {
        if (!pendingDeletes.IsValid(i))
            continue;
        delete pendingDeletes[i];
        pendingDeletes.Remove(i);
    }
}

void OWorld::RefreshBuildings() {
    // Reset and recounted every tick, so the profile never keeps last tick's totals.
    gProfile.PiratedFarms = 0;
    gProfile.PiratedHouses = 0;
    ForEachInUse(buildings, [](OBuilding* building) {
        building->GameRefresh();
        // A pirated building with a tree position counts as a farm; one without it but with the
        // farm mini-game counts as a house; any other counts as neither.
        if (!building->pirated || !building->proto)
            return;
        // Farms are the buildings with trees.
        if (building->proto->HasPosition(BPOS_TREE_SPRITE01))
            gProfile.PiratedFarms++;
        else if (building->proto->miniGameType == MINIGAME_FARM)
            gProfile.PiratedHouses++;
    });
}

void OWorld::RenderUnits() {
    // Equal y keep draw-list order: y 300, 120, 300 becomes 120, then both 300s as they stood, and
    // the list stays sorted for the next frame.
    if (unitsToDraw.size() > 1)
        std::stable_sort(unitsToDraw.begin(), unitsToDraw.end(),
                         [](OUnit* a, OUnit* b) { return a->position.y < b->position.y; });
    for (OUnit* person : unitsToDraw)
        person->Render();
}

void OWorld::Render() {
    ForEachInUse(backGrounds, [](OBackGround* scenery) { scenery->Render(); });
    ForEachInUse(buildings, [](OBuilding* building) { building->Render(); });
    RenderUnits();
    ForEachInUse(buildings, [](OBuilding* building) { building->Render2(); });
    ForEachInUse(postEffects, [](OPostEffect* effect) { effect->Render(); });
    gParticleFrame.Render(PARTICLE_GROUP_WORLD);
    ForEachInUse(buildings, [](OBuilding* building) { building->Render3(); });
    pathFinder->Render();
}

// --- Lookups and orders

namespace {
// The slot of the first frozen entity in slot order whose prototype name contains text; -1.
template <typename T> int FirstFrozenNamed(ODim<T*>& list, const char* text) {
    for (int i = 0; i < list.count; i++) {
        T* entity = list.IsValid(i) ? list[i] : nullptr;
        if (entity && entity->IsFrozen() && entity->proto &&
            entity->proto->name.find(text) != std::string::npos)
            return i;
    }
    return -1;
}
} // namespace

sEntityIdentifier OWorld::UnFreezeBackGround(const char* text) {
    const int slot = FirstFrozenNamed(backGrounds, text);
    if (slot == -1)
        return {};
    backGrounds[slot]->Freeze(false);
    return {ENTITY_BACKGROUND, slot};
}

void OWorld::UnFreezePostEffect(const char* text) {
    const int slot = FirstFrozenNamed(postEffects, text);
    if (slot != -1)
        postEffects[slot]->Freeze(false);
}

void OWorld::DeleteVuzede() {
    for (int i = 0; i < units.count; i++) {
        if (units.IsValid(i) && units[i]->proto && units[i]->proto->UnitType == UNIT_VUZEDE) {
            units[i]->Delete();
            return;
        }
    }
}

void OWorld::RemoveAllEntities() {
    // Queued deletions go first: they are already out of every list, so each object is destroyed
    // exactly once.
    DestroyAll(pendingDeletes);
    DestroyAll(units);
    unitsToDraw.clear();
    DestroyAll(buildings);
    scriptNames.Invalidate();
    DestroyAll(backGrounds);
    DestroyAll(postEffects);
}
