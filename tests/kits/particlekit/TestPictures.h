#pragma once
// Small pictures in formats the particle kit reads, made from known RGBA pixels (rows from
// the top), for decoder tests and for particle files with textures. PNG and JPEG come from the
// sample-data generator's writers.

#include "Image.h"

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Image ToImage(unsigned width, unsigned height, const Bytes& rgba);
Bytes ToBytes(const std::string& file);
// JP2, lossless; 3 components, or 4 with alpha.
Bytes EncodeJpeg2000(unsigned width, unsigned height, const Bytes& rgba, bool alpha);
// JP2 of side × side pixels in comps grey components, in tiles of tile × tile pixels (one
// tile when 0).
Bytes EncodeJpeg2000Grey(unsigned side, unsigned comps, unsigned tile);
// Uncompressed 32-bit BGRA, stored bottom-up (or top-down).
Bytes MakeTga32(unsigned width, unsigned height, const Bytes& rgba, bool topDown = false);

// "hex:..." for a particle description.
std::string HexPicture(const Bytes& picture);
