#pragma once
// Prints a loaded particle file's records as a description the writer reads back. What the
// loader skips (names of shapes, layers and scene pieces, frames after the first) is not
// there to print; values and curves that are zero or empty are left out.

#include "CKitFileData.h"

#include <string>

std::string DumpParticleFile(const ParticleKit::CKitFileData& file);
