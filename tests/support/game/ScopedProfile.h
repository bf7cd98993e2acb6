#pragma once
// Puts the profile record back as it was when the object was made, for tests that change its
// mission state, texts or profile list.

#include "OProfile.h"

class ScopedProfile {
public:
    ScopedProfile() : saved(gProfile) {}
    ~ScopedProfile() { gProfile = saved; }
    ScopedProfile(const ScopedProfile&) = delete;
    ScopedProfile& operator=(const ScopedProfile&) = delete;

private:
    OProfile saved;
};
