/*
 * Maps each building script name to its first slot, rebuilt from the building list only at the
 * first lookup after Invalidate; First and Palace each call Refresh before answering, and Refresh
 * also keeps the palace's slot so Palace needs no map search.
 */
#include "OScriptNameIndex.h"

#include "OBuilding.h"

namespace {

constexpr std::string_view PALACE = "Palace";

} // namespace

void OScriptNameIndex::Refresh(const ODim<OBuilding*>& buildings) {
    if (!stale)
        return;
    first.clear();
    // Slots in order, so that each name keeps the first slot it is met in.
    for (int i = 0; i < buildings.count; i++) {
        if (buildings.IsValid(i))
            first.emplace(buildings[i]->ScriptName, i);
    }
    const auto found = first.find(PALACE);
    palace = found == first.end() ? -1 : found->second;
    stale = false;
}

int OScriptNameIndex::First(const ODim<OBuilding*>& buildings, std::string_view name) {
    Refresh(buildings);
    const auto found = first.find(name);
    return found == first.end() ? -1 : found->second;
}

int OScriptNameIndex::Palace(const ODim<OBuilding*>& buildings) {
    Refresh(buildings);
    return palace;
}
