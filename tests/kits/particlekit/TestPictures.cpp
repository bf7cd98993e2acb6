/*
 * Makes small test pictures from RGBA pixels given in rows from the top. ToImage copies them into
 * an Image, and MakeTga32 writes an uncompressed 32-bit TGA. EncodeJpeg2000 and EncodeJpeg2000Grey
 * fill an OpenJPEG image; Compress encodes it losslessly to JP2 into a growing memory buffer
 * through the stream callbacks, then frees it. HexPicture turns any bytes into the hex: form a
 * particle description takes.
 */
#include "TestPictures.h"

#include <cstdio>
#include <cstring>

#include <openjpeg.h>

#include <gtest/gtest.h>

// rgba must hold width × height × 4 bytes; pixel (x, y) starts at (y × width + x) × 4, so with
// width 3, (1, 2) starts at byte 28.
Image ToImage(unsigned width, unsigned height, const Bytes& rgba) {
    Image image{int(width), int(height)};
    for (unsigned y = 0; y < height; y++)
        for (unsigned x = 0; x < width; x++) {
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            image.at(int(x), int(y)) = {p[0], p[1], p[2], p[3]};
        }
    return image;
}

Bytes ToBytes(const std::string& file) {
    return Bytes(file.begin(), file.end());
}

namespace {
// A growing memory file that OpenJPEG writes, skips and seeks in.
struct sSink {
    Bytes bytes;
    size_t at = 0;
};
// Grows the buffer to at + n when writing past its end; a write after a seek back overwrites in
// place. Returning n reports every byte as written.
OPJ_SIZE_T WriteBytes(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* sink = static_cast<sSink*>(user);
    if (sink->bytes.size() < sink->at + n)
        sink->bytes.resize(sink->at + n);
    std::memcpy(sink->bytes.data() + sink->at, buffer, n);
    sink->at += n;
    return n;
}
// A skip only moves the position; a later write past the end zero-fills the gap through resize.
OPJ_OFF_T SkipBytes(OPJ_OFF_T n, void* user) {
    static_cast<sSink*>(user)->at += size_t(n);
    return n;
}
// Seeking to any offset succeeds; bytes appear there only when written.
OPJ_BOOL SeekBytes(OPJ_OFF_T to, void* user) {
    static_cast<sSink*>(user)->at = size_t(to);
    return OPJ_TRUE;
}

// Encodes and frees image: lossless, one resolution, tiles of tile × tile pixels when tile is
// not 0.
Bytes Compress(opj_image_t* image, unsigned tile) {
    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    // One resolution means no wavelet decomposition levels.
    settings.numresolution = 1;
    if (tile) {
        // The tile sizes are used only when tiling is switched on.
        settings.tile_size_on = OPJ_TRUE;
        settings.cp_tdx = settings.cp_tdy = int(tile);
    }
    // The JP2 codec wraps the codestream in JP2 boxes rather than writing a bare codestream.
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    EXPECT_TRUE(opj_setup_encoder(codec, &settings, image));
    sSink out;
    // OPJ_FALSE makes this an output stream.
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // No free function is given because out lives on the stack until after the stream is
    // destroyed.
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, WriteBytes);
    opj_stream_set_skip_function(stream, SkipBytes);
    opj_stream_set_seek_function(stream, SeekBytes);
    // With &&, a failing step skips the rest and fails the expectation, but whatever bytes were
    // written are still returned.
    EXPECT_TRUE(opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                opj_end_compress(codec, stream));
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    // The image is destroyed here, so a caller must not use it after Compress returns.
    opj_image_destroy(image);
    return out.bytes;
}

opj_image_t* CreateImage(unsigned width, unsigned height, unsigned comps,
                         OPJ_COLOR_SPACE colourSpace) {
    std::vector<opj_image_cmptparm_t> parameters(comps);
    for (opj_image_cmptparm_t& parameter : parameters) {
        // Zeroing first leaves every other field at 0, including the signed flag, so samples are
        // unsigned 8-bit with one sample per pixel in each direction.
        parameter = {};
        parameter.dx = parameter.dy = 1;
        parameter.w = width;
        parameter.h = height;
        parameter.prec = 8;
    }
    opj_image_t* image = opj_image_create(comps, parameters.data(), colourSpace);
    // Sets the image area to width × height.
    image->x1 = width;
    image->y1 = height;
    return image;
}
} // namespace

Bytes EncodeJpeg2000(unsigned width, unsigned height, const Bytes& rgba, bool alpha) {
    unsigned comps = alpha ? 4 : 3;
    opj_image_t* image = CreateImage(width, height, comps, OPJ_CLRSPC_SRGB);
    // Marks the fourth component as alpha, so the encoder treats it as opacity rather than as a
    // colour.
    if (alpha)
        image->comps[3].alpha = 1;
    for (size_t i = 0; i < size_t(width) * height; i++)
        for (unsigned c = 0; c < comps; c++)
            image->comps[c].data[i] = rgba[i * 4 + c];
    return Compress(image, 0);
}

Bytes EncodeJpeg2000Grey(unsigned side, unsigned comps, unsigned tile) {
    opj_image_t* image = CreateImage(side, side, comps, OPJ_CLRSPC_GRAY);
    for (unsigned c = 0; c < comps; c++)
        for (size_t i = 0; i < size_t(side) * side; i++)
            image->comps[c].data[i] = int(c * 10 + i % 7);
    return Compress(image, tile);
}

Bytes MakeTga32(unsigned width, unsigned height, const Bytes& rgba, bool topDown) {
    // The 18-byte header: byte 2 set to 2 means uncompressed true colour, and bytes 12 to 15 hold
    // width and height as little-endian 16-bit values, so sizes above 65535 wrap.
    Bytes out(18, 0);
    out[2] = 2;
    out[12] = uint8_t(width);
    out[13] = uint8_t(width >> 8);
    out[14] = uint8_t(height);
    out[15] = uint8_t(height >> 8);
    out[16] = 32;
    // 32 bits a pixel, with 8 alpha bits, plus 0x20 when the origin is the top row.
    out[17] = uint8_t(8 | (topDown ? 0x20 : 0));
    for (unsigned row = 0; row < height; row++) {
        // Bottom-up storage writes the last row first: with height 3, stored row 0 is picture row
        // 2.
        unsigned y = topDown ? row : height - 1 - row;
        for (unsigned x = 0; x < width; x++) {
            const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            for (int channel : {2, 1, 0, 3}) // stored as BGRA
                out.push_back(p[channel]);
        }
    }
    return out;
}

std::string HexPicture(const Bytes& picture) {
    std::string out = "hex:";
    char two[3];
    for (uint8_t b : picture) {
        // Two lowercase hex digits a byte; the third char holds the terminator.
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}
