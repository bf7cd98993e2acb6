/*
 * Recognises a picture embedded in a particle file by its first bytes and sends it to the right
 * decoder. PNG, JPEG and TGA go through the engine's decoder, with the kit's side limit checked
 * afterwards. PSD, DDS and JPEG2000 go through the kit's own decoders, which size their output
 * through Allocate. Whatever fails, DecodeKitPicture hands back an empty picture.
 */
#include "KitPicture.h"

#include "KPictureDecoder.h"
#include "KitBytes.h"

#include <cstring>
#include <utility>

namespace ParticleKit {
namespace {

// PNG, JPEG and TGA through the engine's decoder, within the kit's own limit on the sides.
bool DecodeWithEngine(bool (*decode)(const unsigned char*, size_t, KDecodedPicture&),
                      const uint8_t* data, size_t size, sKitPicture& out) {
    KDecodedPicture picture;
    // The engine decodes first, so an oversized picture is refused only after it has been decoded.
    if (!decode(data, size, picture) || picture.width > int(sKitPicture::kMaxSide) ||
        picture.height > int(sKitPicture::kMaxSide))
        return false;
    out.width = unsigned(picture.width);
    out.height = unsigned(picture.height);
    out.rgba.assign(picture.pixels.begin(), picture.pixels.end());
    return true;
}

} // namespace

bool sKitPicture::Allocate(uint64_t w, uint64_t h) {
    // The sides arrive as 64-bit values, so large header fields are checked before they are
    // truncated. At most 4096 × 4096 × 4 bytes, 64 MiB, is ever allocated.
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
        return false;
    width = unsigned(w);
    height = unsigned(h);
    rgba.assign(size_t(w * h * 4), 0);
    return true;
}

eKitPictureFormat DetectKitPicture(const uint8_t* data, size_t size) {
    // The length is checked before memcmp, so short input is never read past its end.
    auto starts = [&](const char* magic, size_t at = 0) {
        size_t n = std::strlen(magic);
        return size >= at + n && std::memcmp(data + at, magic, n) == 0;
    };
    if (starts("\x89PNG"))
        return KIT_PICTURE_PNG;
    if (starts("\xFF\xD8\xFF\xE0"))
        return KIT_PICTURE_JPEG;
    if (starts("8BPS"))
        return KIT_PICTURE_PSD;
    if (starts("DDS "))
        return KIT_PICTURE_DDS;
    if (starts("jP  ", 4))
        return KIT_PICTURE_JPEG2000;
    // TGA has no signature, so it is tried last: byte 16 is the depth, and the little-endian width
    // and height sit at 12 and 14.
    if (size >= 18) {
        uint8_t bits = data[16];
        bool depth = bits == 8 || bits == 16 || bits == 24 || bits == 32;
        if (depth && LoadLE16(data + 12) >= 1 && LoadLE16(data + 14) >= 1)
            return KIT_PICTURE_TGA;
    }
    return KIT_PICTURE_NONE;
}

bool DecodeKitPicture(const uint8_t* data, size_t size, sKitPicture& out) {
    bool ok = false;
    switch (DetectKitPicture(data, size)) {
    case KIT_PICTURE_PNG:
        ok = DecodeWithEngine(KPictureDecoder::decodePNG, data, size, out);
        break;
    case KIT_PICTURE_JPEG:
        ok = DecodeWithEngine(KPictureDecoder::decodeJPEG, data, size, out);
        break;
    case KIT_PICTURE_PSD:
        ok = DecodeKitPsd(data, size, out);
        break;
    case KIT_PICTURE_DDS:
        ok = DecodeKitDds(data, size, out);
        break;
    case KIT_PICTURE_JPEG2000:
        ok = DecodeKitJpeg2000(data, size, out);
        break;
    case KIT_PICTURE_TGA:
        ok = DecodeWithEngine(KPictureDecoder::decodeTGA, data, size, out);
        break;
    case KIT_PICTURE_NONE:
        break;
    }
    // Empties out even when a decoder had already allocated pixels before failing.
    if (!ok)
        out = sKitPicture();
    return ok;
}

} // namespace ParticleKit
