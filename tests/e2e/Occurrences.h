#pragma once
// How many times a text holds a part, overlapping ones included.

#include <cstddef>
#include <string>

inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        count++;
    return count;
}
