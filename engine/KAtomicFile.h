#pragma once
// Every file the game writes goes through here: the contents land in a temporary file in
// the same folder, are flushed to disk and renamed over the target. A crash or a full disk
// leaves the previous file intact.

#include <string>

class KAtomicFile {
public:
    // True when the whole contents reached the disk and replaced path.
    static bool write(const std::string& path, const std::string& contents);
};
