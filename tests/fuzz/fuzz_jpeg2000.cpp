// A JPEG 2000 picture (the JP2 container) on arbitrary bytes, decoded by the particle kit's
// JPEG 2000 reader (OpenJPEG from memory), as a particle file's embedded picture is. Whatever the
// bytes, a picture that decodes has a size within the kit's limit and all its pixels.

#include "FuzzCheck.h"
#include "KitPicture.h"

#include <cstdint>

using namespace ParticleKit;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sKitPicture picture;
    if (!DecodeKitJpeg2000(data, size, picture))
        return 0;
    Check(picture.width >= 1 && picture.width <= sKitPicture::kMaxSide);
    Check(picture.height >= 1 && picture.height <= sKitPicture::kMaxSide);
    Check(picture.rgba.size() == size_t(picture.width) * picture.height * 4);
    return 0;
}
