#pragma once
// The head of a mission save "mission.save": its version tag line and the line of the mission it
// was saved in. The profile reads a save's mission from it alone (a lost "player.data" comes
// back from it); the running mission reads the rest.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

struct OMissionSaveHead {
    // The first line of "mission.save".
    static constexpr const char* VERSION_TAG = "Drosket_Games_Ltd._-_version:_2008_11_05_2117";
    // The bytes read of a file for its head: far more than the tag, the number and the blanks
    // around them.
    static constexpr size_t MOST = 256;

    // The mission a save's text records: after blanks, the version tag, blanks and a whole
    // decimal number of a mission (1 to the last) ended by a blank. None for any other text, a
    // number cut short by the text's end among them.
    static std::optional<int> MissionOf(std::string_view text);
    // The same of the first MOST bytes of the file at path; none when it cannot be read.
    static std::optional<int> MissionOfFile(const std::string& path);
};
