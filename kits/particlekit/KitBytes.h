#pragma once
// Numbers stored in bytes, read one byte at a time so neither alignment nor host order matters.

#include <cstdint>

namespace ParticleKit {

inline uint16_t LoadLE16(const uint8_t* b) {
    return uint16_t(b[0] | b[1] << 8);
}
inline uint32_t LoadLE32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
inline uint16_t LoadBE16(const uint8_t* b) {
    return uint16_t(b[0] << 8 | b[1]);
}
inline uint32_t LoadBE32(const uint8_t* b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

} // namespace ParticleKit
