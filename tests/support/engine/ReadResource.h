#pragma once
// Reads an open KResource the way the engine's callers do: the size from the end, then the
// whole. Every step is expected to succeed.

#include "KResource.h"

#include <string>

std::string readResource(KResource& r);
