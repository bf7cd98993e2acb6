#pragma once
// JPEG encoding of a generated picture (baseline, quality 90); the alpha channel is dropped.

#include "Image.h"

#include <string>

// The file's bytes; empty when libjpeg fails.
std::string encodeJpeg(const Image& image);
