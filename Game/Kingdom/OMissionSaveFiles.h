#pragma once
// The two files of a mission save in the active profile's folder, written and read as one:
// "mission.save" and the script's state "save.lua".
//
// "mission.save" ends with a stamp line after the script host's section, "ScriptSave_<bytes>_<
// checksum>", naming the "save.lua" it was written with by its length and a 64-bit checksum of
// its bytes. A save stages both files, moves the "save.lua" that goes with the present
// "mission.save" aside as "save.lua.prev" (the previous one), renames the new "save.lua" and then
// the new "mission.save" into place (each rename flushed to disk before the next), and removes
// the previous one. Whenever the game is killed, "mission.save" is whole, old or new, and the
// "save.lua" it names is "save.lua" or the previous one; the reader takes only that one, so a
// world is never continued with the script state of another save.
//
// A "mission.save" of the earlier form, without a stamp, goes with "save.lua" (or with
// "save.lua.prev" while one stands there: a save cut short on its way to the new form).

#include "KReadCaps.h"

#include <cstdint>
#include <optional>
#include <string>

class OMissionSaveFiles {
public:
    static constexpr const char* MISSION_SAVE = "mission.save";
    static constexpr const char* SCRIPT_SAVE = "save.lua";
    // The previous script save, moved aside while a new save is committed.
    static constexpr const char* PREVIOUS_SCRIPT_SAVE = "save.lua.prev";
    // The largest "mission.save" read: far beyond what any mission writes.
    static constexpr uint64_t MISSION_SAVE_MOST = KReadCaps::kMissionSaveBytes;

    // The stamp line's word for a script save.
    static std::string StampOf(const std::string& scriptSave);
    // Whether word has the form of a stamp.
    static bool IsStamp(const std::string& word);
    // The stamp a "mission.save" ends with: its last word, when that has the form of a stamp;
    // none for a save of the earlier form.
    static std::optional<std::string> StampIn(const std::string& missionSave);

    // Commits a save into folder (a path ending in '/'): missionSave, its stamp line included,
    // and the scriptSave that stamp names. False when a step failed; the present save then still
    // reads as it did.
    static bool Commit(const std::string& folder, const std::string& missionSave,
                       const std::string& scriptSave);

    // Whether the save in folder is this one, byte for byte: "mission.save" holds missionSave,
    // and the script save a reader takes with it ("save.lua", or the previous one where a save
    // was cut short) holds scriptSave. Reads only; says nothing.
    static bool Holds(const std::string& folder, const std::string& missionSave,
                      const std::string& scriptSave);

    // The script save in folder that goes with a "mission.save" whose stamp is stamp (empty for
    // the earlier form), and the path it was read from in from when from is not null ("save.lua"
    // or the previous one). None when there is none: one log line then names "save.lua" and
    // why, and the mission goes on without its script state.
    static std::optional<std::string>
    ScriptSaveFor(const std::string& folder, const std::string& stamp, std::string* from = nullptr);
};
