#pragma once
// The first building in slot order of each script name, for the world's lookups by name: every
// person asks for the palace every tick, the script for the building of its arrow. Made afresh
// from the buildings at the first lookup after the world said they changed (one added or
// removed, all removed, the list loaded). A building's script name is given at its creation,
// before it takes its slot, and by a load, so those changes are all that can move an answer.

#include "ODim.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

class OBuilding;

class OScriptNameIndex {
public:
    // The buildings have changed: the next lookup reads them again.
    void Invalidate() { stale = true; }
    // The first slot in use whose building's script name is name; -1 when none.
    int First(const ODim<OBuilding*>& buildings, std::string_view name);
    // The same for "Palace", without a search.
    int Palace(const ODim<OBuilding*>& buildings);

private:
    void Refresh(const ODim<OBuilding*>& buildings);

    std::map<std::string, int, std::less<>> first; // each name's first slot
    int palace = -1;
    bool stale = true;
};
