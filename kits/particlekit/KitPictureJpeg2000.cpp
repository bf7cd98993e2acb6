// JPEG 2000 (the JP2 container) through OpenJPEG, read from memory. Grey, grey with alpha,
// RGB and RGBA pictures whose components all have the picture's size are read.

#include "KitPicture.h"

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

using Stream = std::unique_ptr<opj_stream_t, void (*)(opj_stream_t*)>;
using Codec = std::unique_ptr<opj_codec_t, void (*)(opj_codec_t*)>;
using Image = std::unique_ptr<opj_image_t, void (*)(opj_image_t*)>;

} // namespace

bool DecodeKitJpeg2000(const uint8_t* data, size_t size, sKitPicture& out) {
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
    // Refuse a huge picture before OpenJPEG allocates for it.
    if (image->x1 <= image->x0 || image->y1 <= image->y0 ||
        image->x1 - image->x0 > sKitPicture::kMaxSide ||
        image->y1 - image->y0 > sKitPicture::kMaxSide || image->numcomps == 0)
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
