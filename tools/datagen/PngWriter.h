#pragma once
// PNG encoding of a generated picture: 8-bit RGBA, no time or text chunks.

#include "Image.h"

#include <string>

// The file's bytes; empty when libpng fails.
std::string encodePng(const Image& image);
