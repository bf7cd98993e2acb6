#pragma once
// Small pictures in every format the particle kit reads, made from known RGBA pixels (rows
// from the top), for decoder tests and for particle files with textures.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

Bytes EncodePng(unsigned width, unsigned height, const Bytes& rgba);
// JFIF, so it begins FF D8 FF E0; colours only (alpha is dropped).
Bytes EncodeJpeg(unsigned width, unsigned height, const Bytes& rgba);
// JP2, lossless; 3 components, or 4 with alpha.
Bytes EncodeJpeg2000(unsigned width, unsigned height, const Bytes& rgba, bool alpha);
// Uncompressed 32-bit BGRA, stored bottom-up (or top-down).
Bytes MakeTga32(unsigned width, unsigned height, const Bytes& rgba, bool topDown = false);

// "hex:..." for a particle description.
std::string PictureSpec(const Bytes& picture);
