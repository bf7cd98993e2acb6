#pragma once
// What must hold for every input of a fuzz target: a miss aborts, which the fuzzer reports as a
// crash together with the input that made it.

#include <cstdlib>

inline void Check(bool ok) {
    if (!ok)
        abort();
}
