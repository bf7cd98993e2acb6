#pragma once
// A fake platform whose executable lies in a folder chosen by the test, with the engine's
// folders read from it, so that the game's "data/" and "splash/" are looked up below that
// folder. The engine keeps its folders once read: the object has it forget them when it is
// made and when it goes.

#include "KPlatformFake.h"

#include <string>

class ScopedAppFolder {
public:
    explicit ScopedAppFolder(const std::string& folder);
    ~ScopedAppFolder();
    ScopedAppFolder(const ScopedAppFolder&) = delete;
    ScopedAppFolder& operator=(const ScopedAppFolder&) = delete;

    KPlatformFake* operator->() { return &platform.fake; }

private:
    ScopedFakePlatform platform;
};
