#pragma once
// Every file the game writes goes through here: the contents land in a temporary file in
// the same folder ("<name>.tmp", the same for every write of the file), are flushed to disk and
// renamed over the target. A crash or a full disk leaves the previous file intact, and at most
// one temporary, which the file's next write reuses.

#include <string>

class KAtomicFile {
public:
    // True when the whole contents reached the disk and replaced path.
    static bool write(const std::string& path, const std::string& contents);
};
