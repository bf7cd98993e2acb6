// JPEG 2000 (the JP2 container) through OpenJPEG, read from memory. Grey, grey with alpha,
// RGB and RGBA pictures whose components all have the picture's size are read.

#include "KitPicture.h"

#include "KitBytes.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <openjpeg.h>

namespace ParticleKit {
namespace {

struct sMemory {
    const uint8_t* data;
    size_t size;
    size_t at;
};

OPJ_SIZE_T ReadMemory(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* m = static_cast<sMemory*>(user);
    if (m->at >= m->size)
        return OPJ_SIZE_T(-1);
    n = std::min(n, OPJ_SIZE_T(m->size - m->at));
    std::memcpy(buffer, m->data + m->at, n);
    m->at += n;
    return n;
}

OPJ_OFF_T SkipMemory(OPJ_OFF_T n, void* user) {
    auto* m = static_cast<sMemory*>(user);
    if (n < 0 || OPJ_UINT64(n) > m->size - m->at)
        return -1;
    m->at += size_t(n);
    return n;
}

OPJ_BOOL SeekMemory(OPJ_OFF_T to, void* user) {
    auto* m = static_cast<sMemory*>(user);
    if (to < 0 || OPJ_UINT64(to) > m->size)
        return OPJ_FALSE;
    m->at = size_t(to);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// One sample scaled to 8 bits.
uint8_t Sample(const opj_image_comp_t& c, size_t i) {
    int64_t v = int64_t(c.data[i]) + (c.sgnd ? int64_t(1) << (c.prec - 1) : 0);
    if (c.prec > 8)
        v >>= c.prec - 8;
    else if (c.prec < 8)
        v = v * 255 / ((int64_t(1) << c.prec) - 1);
    return uint8_t(std::clamp<int64_t>(v, 0, 255));
}

// OpenJPEG sets up every tile of every component while it reads the header, so a few bytes
// declaring tiny tiles and thousands of components would cost gigabytes before the picture's
// size can be checked. The codestream's SIZ marker is read here first: its tiles times its
// components may not pass this (OpenJPEG's own limit on the tiles alone).
constexpr uint64_t kMaxTileComponents = 65535;

bool TilesFit(const uint8_t* data, size_t size) {
    // The top-level boxes up to the codestream box "jp2c".
    size_t at = 0;
    while (true) {
        if (size - at < 8)
            return false;
        uint64_t length = LoadBE32(data + at);
        size_t header = 8;
        if (length == 1) {
            if (size - at < 16)
                return false;
            length = uint64_t(LoadBE32(data + at + 8)) << 32 | LoadBE32(data + at + 12);
            header = 16;
        } else if (length == 0) {
            length = size - at;
        }
        if (length < header || length > size - at)
            return false;
        if (std::memcmp(data + at + 4, "jp2c", 4) == 0) {
            data += at + header;
            size = size_t(length) - header;
            break;
        }
        at += size_t(length);
    }
    // SOC, then SIZ: length, capabilities, the image and tile grid, the component count.
    if (size < 42 || LoadBE16(data) != 0xFF4F || LoadBE16(data + 2) != 0xFF51)
        return false;
    uint64_t width = LoadBE32(data + 8), height = LoadBE32(data + 12);
    uint64_t tileWidth = LoadBE32(data + 24), tileHeight = LoadBE32(data + 28);
    uint64_t tileX = LoadBE32(data + 32), tileY = LoadBE32(data + 36);
    uint64_t components = LoadBE16(data + 40);
    if (tileWidth == 0 || tileHeight == 0 || width <= tileX || height <= tileY)
        return false;
    uint64_t tiles = ((width - tileX + tileWidth - 1) / tileWidth) *
                     ((height - tileY + tileHeight - 1) / tileHeight);
    // Tiles first, so that the product cannot overflow.
    return tiles <= kMaxTileComponents && tiles * components <= kMaxTileComponents;
}

using Stream = std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)>;
using Codec = std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)>;
using Image = std::unique_ptr<opj_image_t, void (*)(opj_image_t*)>;

} // namespace

bool DecodeKitJpeg2000(const uint8_t* data, size_t size, sKitPicture& out) {
    if (!TilesFit(data, size))
        return false;
    sMemory memory{data, size, 0};
    Stream stream(opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE), opj_stream_destroy);
    Codec codec(opj_create_decompress(OPJ_CODEC_JP2), opj_destroy_codec);
    if (!stream || !codec)
        return false;
    opj_stream_set_user_data(stream.get(), &memory, nullptr);
    opj_stream_set_user_data_length(stream.get(), size);
    opj_stream_set_read_function(stream.get(), ReadMemory);
    opj_stream_set_skip_function(stream.get(), SkipMemory);
    opj_stream_set_seek_function(stream.get(), SeekMemory);
    opj_set_error_handler(codec.get(), Quiet, nullptr);
    opj_set_warning_handler(codec.get(), Quiet, nullptr);
    opj_set_info_handler(codec.get(), Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(codec.get(), &parameters))
        return false;
    opj_image_t* header = nullptr;
    bool read = opj_read_header(stream.get(), codec.get(), &header);
    Image image(header, opj_image_destroy);
    if (!read || !image)
        return false;
    // Refuse a huge picture before OpenJPEG allocates for it. OpenJPEG decodes every
    // component, so a few bytes of header declaring thousands of them must not pass either:
    // all components together may hold no more samples than four full-size channels.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 ||
        image->x1 - image->x0 > sKitPicture::kMaxSide ||
        image->y1 - image->y0 > sKitPicture::kMaxSide || image->numcomps == 0)
        return false;
    uint64_t samples = 0;
    for (unsigned c = 0; c < image->numcomps; c++)
        samples += uint64_t(image->comps[c].w) * image->comps[c].h;
    if (samples > 4 * uint64_t(sKitPicture::kMaxSide) * sKitPicture::kMaxSide)
        return false;
    if (!opj_decode(codec.get(), stream.get(), image.get()) ||
        !opj_end_decompress(codec.get(), stream.get()))
        return false;
    const opj_image_comp_t* comps = image->comps;
    unsigned channels = std::min(image->numcomps, 4u);
    for (unsigned c = 0; c < channels; c++) {
        const opj_image_comp_t& comp = comps[c];
        if (!comp.data || comp.w != comps[0].w || comp.h != comps[0].h || comp.prec < 1 ||
            comp.prec > 31)
            return false;
    }
    if (!out.Allocate(comps[0].w, comps[0].h))
        return false;
    bool grey = channels < 3;
    bool alpha = channels == 2 || channels == 4;
    size_t pixels = size_t(out.width) * out.height;
    uint8_t* p = out.rgba.data();
    for (size_t i = 0; i < pixels; i++, p += 4) {
        p[0] = Sample(comps[0], i);
        p[1] = grey ? p[0] : Sample(comps[1], i);
        p[2] = grey ? p[0] : Sample(comps[2], i);
        p[3] = alpha ? Sample(comps[channels - 1], i) : 255;
    }
    return true;
}

} // namespace ParticleKit
