#pragma once
// How entities name one another: the kind of the entity and its slot handle in its world's list
// of that kind. (0, -1) names no entity.

#include <cstdint>

struct sEntityIdentifier {
    uint32_t kind = 0;
    int32_t id = -1;

    bool operator==(const sEntityIdentifier&) const = default;
};
