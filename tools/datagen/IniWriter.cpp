/*
 * Checks a section, key and value against the limits of the game's INI reader, and writes Sections
 * out as INI text. iniText itself checks nothing, so any text that iniFault would reject is
 * written out as it stands.
 */
#include "IniWriter.h"

#include <algorithm>

namespace {

constexpr size_t maxLine = 255; // the game's reader cuts longer lines

bool printable(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 32 && c < 127; });
}

} // namespace

std::string iniFault(const std::string& section, const std::string& key, const std::string& value) {
    if (section.empty() || !printable(section) || section.find(']') != std::string::npos)
        return "bad section name '" + section + "'";
    // A key starting with '[' would read back as a section line, and an '=' inside the key would
    // move where the line splits into key and value.
    if (key.empty() || !printable(key) || key[0] == '[' || key.find('=') != std::string::npos)
        return "bad key '" + key + "'";
    if (!printable(value))
        return "the value of '" + key + "' holds a character that is not printable ASCII";
    // A key line is the key, '=' and the value; a section line is the name plus two brackets. For
    // example, a 5-character key with a 250-character value makes 256 characters and fails.
    if (key.size() + 1 + value.size() > maxLine || section.size() + 2 > maxLine)
        return "the line of '" + key + "' is longer than 255 characters";
    return {};
}

std::string iniText(const Sections& sections) {
    std::string out;
    for (const Sections::Section& s : sections.all()) {
        // A blank line separates sections, but none comes before the first section or after the
        // last.
        if (!out.empty())
            out += "\n";
        out += "[" + s.name + "]\n";
        for (auto& [key, value] : s.keys)
            out += key + "=" + value + "\n";
    }
    return out;
}
