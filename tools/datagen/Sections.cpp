/*
 * Keeps named sections in a vector searched linearly, so sections and their keys stay in the order
 * they were first set. set appends a missing section and refuses a key already present, and find
 * returns a pointer into the stored pairs that a later set may invalidate by growing the vector.
 */
#include "Sections.h"

#include <algorithm>

bool Sections::set(const std::string& section, const std::string& key, const std::string& value) {
    auto s = std::find_if(sections_.begin(), sections_.end(),
                          [&](const Section& x) { return x.name == section; });
    if (s == sections_.end())
        s = sections_.insert(sections_.end(), Section{section, {}});
    for (auto& [known, ignored] : s->keys)
        if (known == key)
            return false;
    s->keys.emplace_back(key, value);
    return true;
}

const std::string* Sections::find(const std::string& section, const std::string& key) const {
    for (const Section& s : sections_)
        if (s.name == section)
            for (auto& [known, value] : s.keys)
                if (known == key)
                    return &value;
    return nullptr;
}
