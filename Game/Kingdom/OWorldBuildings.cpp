// The world's building lookups and orders: the tavern and the palace for the people, the
// buildings the script and the game view name, the sites an order un-freezes, the workers a
// construction queues and the building under a click.

#include "OWorld.h"

#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OSound.h"

#include <string>

namespace {

// Clicks reach a building within 50 px of its position.
constexpr float kReachSquared = 2500;

// True only when the building has a prototype, text is non-null and the prototype's name contains
// text anywhere, so "farm" matches every name holding "farm".
bool NameContains(const OBuilding* building, const char* text) {
    return building->proto && text && building->proto->name.find(text) != std::string::npos;
}

// A slot of -1, which the lookups return when nothing matches, gives a default identifier instead
// of a building one.
sEntityIdentifier BuildingId(int slot) {
    return slot == -1 ? sEntityIdentifier{} : sEntityIdentifier{ENTITY_BUILDING, slot};
}

} // namespace

// Scans the slots in index order, so when several buildings match, the lowest valid slot wins; -1
// when none does.
template <typename F> int OWorld::FindBuilding(F take) {
    for (int i = 0; i < buildings.count; i++) {
        if (buildings.IsValid(i) && take(buildings[i]))
            return i;
    }
    return -1;
}

// Compares squared distances, which needs no square root; frozen buildings and those take rejects
// are never candidates.
template <typename F> int OWorld::NearestBuilding(pos2 point, F take) {
    int nearest = -1;
    float best = 0;
    ForEachInUse(buildings, [&](OBuilding* building) {
        if (building->IsFrozen() || !take(building))
            return;
        const float dx = building->position.x - point.x, dy = building->position.y - point.y;
        const float distance = dx * dx + dy * dy;
        // Testing nearest == -1 lets the first candidate set best, whatever its starting 0.
        if (nearest == -1 || distance < best) {
            nearest = building->id;
            best = distance;
        }
    });
    // Only the nearest candidate is tested against the reach: a building 30 px across and 40 px
    // down gives 900 + 1600 = 2500, not below 2500, so -1.
    return nearest != -1 && best < kReachSquared ? nearest : -1;
}

sEntityIdentifier OWorld::GetTavern() {
    return BuildingId(FindBuilding([](OBuilding* building) {
        return !building->IsFrozen() && building->proto &&
               building->proto->miniGameType == MINIGAME_TAVERN;
    }));
}

sEntityIdentifier OWorld::GetPalace() {
    return BuildingId(scriptNames.Palace(buildings));
}

sEntityIdentifier OWorld::GetBuildingByScriptName(const char* name) {
    return name ? BuildingId(scriptNames.First(buildings, name)) : sEntityIdentifier{};
}

sEntityIdentifier OWorld::GetSpecialBuilding() {
    return BuildingId(FindBuilding([](OBuilding* building) {
        return !building->IsFrozen() && building->ScriptName == "Special";
    }));
}

sEntityIdentifier OWorld::GetSpecialWortex() {
    return BuildingId(FindBuilding([](OBuilding* building) {
        return !building->IsFrozen() && building->ScriptName == "Wortex";
    }));
}

// Wakes only a frozen building still marked canUnfreeze, whose name holds text and whose
// BuildingNumber equals number.
sEntityIdentifier OWorld::UnFreezeBuilding(const char* text, unsigned int number) {
    const int slot = FindBuilding([&](OBuilding* building) {
        return building->IsFrozen() && building->canUnfreeze && NameContains(building, text) &&
               building->BuildingNumber == int(number);
    });
    if (slot != -1)
        buildings[slot]->Freeze(false);
    return BuildingId(slot);
}

sEntityIdentifier OWorld::FreezeBuilding(const char* text, unsigned int number) {
    const int slot = FindBuilding([&](OBuilding* building) {
        return !building->IsFrozen() && NameContains(building, text) &&
               building->BuildingNumber == int(number);
    });
    if (slot != -1) {
        buildings[slot]->Freeze(true);
        // Clearing canUnfreeze means UnFreezeBuilding can never wake this building again.
        buildings[slot]->canUnfreeze = false;
    }
    return BuildingId(slot);
}

void OWorld::AddBuildingWorkers(sEntityIdentifier id) {
    // A non-building identifier, an invalid slot or a building without a prototype queues nothing.
    if (id.kind != ENTITY_BUILDING || !buildings.IsValid(id.id) || !buildings[id.id]->proto)
        return;
    const OBuildingProto* proto = buildings[id.id]->proto;
    for (uint32_t i = 0; i < proto->Builders; i++)
        AddNewJob(JOB_BUILDER, id, false);
    // Special buildings and wortexes get builders only; every other building also gets as many
    // transport workers as builders.
    if (proto->SpecialBuilding || proto->SpecialWortex)
        return;
    for (uint32_t i = 0; i < proto->Builders; i++)
        AddNewJob(JOB_TRANSPORT_WORKER, id, false);
}

sEntityIdentifier OWorld::GetNearestBuildingID(pos2 point) {
    return BuildingId(NearestBuilding(point, [](OBuilding*) { return true; }));
}

int OWorld::GetNearestBuildingMiniGameType(pos2 point) {
    const int slot = NearestBuilding(point, [](OBuilding* building) {
        // Finished buildings and any farm, even unfinished, answer a click.
        return building->percent >= 100 || NameContains(building, "farm");
    });
    if (slot == -1)
        return MINIGAME_NONE;
    OBuilding* building = buildings[slot];
    // A pirated building plays the locked sound and opens no mini-game.
    if (building->pirated) {
        gSound.Play(gSound.slots[SOUND_LOCKED], false);
        return MINIGAME_NONE;
    }
    return building->proto ? int(building->proto->miniGameType) : MINIGAME_NONE;
}

bool OWorld::IsAnyPiratedBuilding() {
    return FindBuilding([](OBuilding* building) {
               // Frozen buildings are left out even when pirated.
               return !building->IsFrozen() && building->pirated;
           }) != -1;
}
