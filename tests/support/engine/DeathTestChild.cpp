#include "DeathTestChild.h"

#include <gtest/gtest.h>

namespace {
// Set once the test's child knows it is one; read by LeakSanitizer at the very end of the
// process, after every object of static lifetime (the flag's text among them) has gone.
bool gInChild = false;
} // namespace

// LeakSanitizer asks this before its check at exit: nonzero turns the check off.
extern "C" int __lsan_is_turned_off() {
    return gInChild ? 1 : 0;
}

ScopedDeathTestChild::ScopedDeathTestChild() {
    // The flag saver of the test puts the style back after it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The fresh child runs the test from its start again, with this internal flag set.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty())
        gInChild = true;
}

bool ScopedDeathTestChild::inChild() {
    return gInChild;
}
