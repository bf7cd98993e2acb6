#pragma once
// A complex of two single crates side by side, the smallest the conveyor carries.

#include "OFarmGameData.h"

inline const sBoxEntry twoCrates[] = {{CRATE_ANY_1X1, 0, 0}, {CRATE_ANY_1X1, 1, 0}};
inline const sBoxComplex twoCrateComplex{2, twoCrates, 112, 56};
