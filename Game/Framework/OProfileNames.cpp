/*
 * Pure helpers over the profile list's names and folder numbers. Names are trimmed of spaces and
 * tabs and compared without regard to ASCII letter case. Repeats are found by looking back at
 * earlier entries, so the first entry keeps its name or folder.
 */
#include "OProfileNames.h"

#include <strings.h>

#include <algorithm>

namespace {

// Only a space and a tab count as blanks; a newline or other whitespace stays part of the name.
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::string TrimmedProfileName(std::string_view name) {
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    return std::string(name);
}

bool SameProfileName(std::string_view a, std::string_view b) {
    // The game never sets a locale: letter case is ASCII's.
    return strcasecmp(TrimmedProfileName(a).c_str(), TrimmedProfileName(b).c_str()) == 0;
}

std::vector<size_t> ProfileNamesAlike(const std::vector<std::string>& names) {
    std::vector<size_t> alike;
    for (size_t i = 0; i < names.size(); i++) {
        const bool blank = TrimmedProfileName(names[i]).empty();
        // Each name is compared with every one before it, so {"Bob", "bob ", ""} gives {1, 2}: the
        // repeat and the blank.
        if (blank || std::any_of(names.begin(), names.begin() + long(i), [&](const std::string& n) {
                return SameProfileName(n, names[i]);
            }))
            alike.push_back(i);
    }
    return alike;
}

std::vector<size_t> SharedProfileFolders(const std::vector<int>& dirNums) {
    std::vector<size_t> shared;
    for (size_t i = 0; i < dirNums.size(); i++) {
        // A folder number is shared when an earlier entry already has it: {3, 5, 3, 3} gives {2,
        // 3}, and place 0 keeps folder 3.
        if (std::find(dirNums.begin(), dirNums.begin() + long(i), dirNums[i]) !=
            dirNums.begin() + long(i))
            shared.push_back(i);
    }
    return shared;
}

std::string DistinctProfileName(const std::string& base, const std::vector<std::string>& names) {
    auto taken = [&](const std::string& name) {
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& n) { return SameProfileName(n, name); });
    };
    std::string name = base;
    // With names {"Bob", "bob-2"}, base "Bob" becomes "Bob-3", since "Bob-2" reads alike "bob-2".
    for (int n = 2; taken(name); n++)
        name = base + "-" + std::to_string(n);
    return name;
}

std::optional<int> ProfileFolderNumber(std::string_view name) {
    // Leading zeros are accepted, so "07" gives 7.
    if (name.empty() || name.size() > 9 || name.find_first_not_of("0123456789") != name.npos)
        return std::nullopt;
    int number = 0;
    for (char digit : name)
        number = number * 10 + (digit - '0');
    return number;
}
