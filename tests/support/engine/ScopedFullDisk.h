#pragma once
// A disk without room, for one test: every step of every write through KAtomicFile fails (or
// only those of the files whose path holds a given text) until the object goes, as when each
// write meets a full disk. Folders are still made: on a full disk some file systems make them
// (tmpfs) and some do not (ext4); a test removes the folder itself to stand for the second.

#include "KAtomicFile.h"

#include <string>

class ScopedFullDisk {
public:
    explicit ScopedFullDisk(std::string only = {}) {
        KAtomicFile::setFaultHook([only](KAtomicFile::Step, const std::string& path) {
            return only.empty() || path.find(only) != std::string::npos;
        });
    }
    ~ScopedFullDisk() { KAtomicFile::setFaultHook(nullptr); }
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
};
