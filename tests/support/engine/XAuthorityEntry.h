#pragma once
// One entry of an X authority file (XAUTHORITY, ~/.Xauthority), as a server's -auth file and
// libXau read it: the family (256 this machine by its name, 65535 any), the address, the display
// number and the cookie's name and data, each counted by a 16-bit length, most significant byte
// first. Empty address and number stand for any.

#include <string>

inline std::string XAuthorityEntry(unsigned family, const std::string& address,
                                   const std::string& number, const std::string& cookie) {
    std::string entry = {char(family >> 8), char(family & 0xFF)};
    for (const std::string& part : {address, number, std::string("MIT-MAGIC-COOKIE-1"), cookie})
        entry += std::string{char(part.size() >> 8), char(part.size() & 0xFF)} + part;
    return entry;
}
