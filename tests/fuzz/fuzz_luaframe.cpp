// The script host's section of "mission.save" on arbitrary bytes. A section that reads is
// written again and reads back to the same timers and kill list; one that does not read only
// sets the load error.

#include "FuzzFile.h"
#include "OLuaFrame.h"
#include "OProfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct sSection {
    std::map<std::string, OLuaFrame::sTimer> timers, pending;
    std::vector<std::string> kills;
};

bool Same(const std::map<std::string, OLuaFrame::sTimer>& a,
          const std::map<std::string, OLuaFrame::sTimer>& b) {
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.current != j->second.current ||
            i->second.end != j->second.end || i->second.step != j->second.step)
            return false;
    return true;
}

// The section read from file by a host without a script or profile, or false.
bool Load(FILE* file, sSection& section) {
    gProfile.LoadError = false;
    OLuaFrame host(nullptr, nullptr);
    host.LoadMissionDuring(file);
    section = {host.timers, host.pendingTimers, host.killList};
    return !gProfile.LoadError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen(writeFuzzFile(data, size).c_str(), "rb");
    if (!file)
        abort();
    sSection first;
    bool loaded = Load(file, first);
    fclose(file);
    if (!loaded)
        return 0;

    char* written = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&written, &length);
    if (!out)
        abort();
    {
        OLuaFrame host(nullptr, nullptr);
        host.timers = first.timers;
        host.pendingTimers = first.pending;
        host.killList = first.kills;
        host.SaveMissionDuring(out);
    }
    fclose(out);
    FILE* again = fmemopen(written, length, "r");
    sSection second;
    if (!again || !Load(again, second) || !Same(first.timers, second.timers) ||
        !Same(first.pending, second.pending) || first.kills != second.kills)
        abort();
    fclose(again);
    free(written);
    return 0;
}
