#pragma once
// Named groups of key-value pairs, groups and keys in the order they were first set: the
// sections of an INI file, the locales of a texts file.

#include <string>
#include <utility>
#include <vector>

class Sections {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };

    // False when the key is already set in that section.
    bool set(const std::string& section, const std::string& key, const std::string& value);
    // The key's value in that section; nullptr when it is not set.
    const std::string* find(const std::string& section, const std::string& key) const;
    const std::vector<Section>& all() const { return sections_; }

private:
    std::vector<Section> sections_;
};
