#pragma once
// Writers for the two archive kinds the file reader understands, for tests and fuzz seeds.

#include <string>
#include <vector>

struct TarEntry {
    std::string name; // at most 100 bytes
    std::string data;
    char type = '0'; // '0' or NUL file, '1' hard link, '2' symbolic link, '5' folder
};

// A ustar archive of the entries, closed by two zero blocks unless endBlocks is false.
std::string makeTar(const std::vector<TarEntry>& entries, bool endBlocks = true);

struct QrxMember {
    std::string name; // at most 100 bytes
    std::string data;
};

// A QRX archive of version 1, 2 or 3 holding the members in order, its record list closed by
// a zero record.
std::string makeQrx(int version, const std::vector<QrxMember>& members);
