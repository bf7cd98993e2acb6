// Feeds arbitrary bytes to the JPEG decoder.
#include "KPictureDecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KDecodedPicture out;
    KPictureDecoder::decode(data, size, "x.jpg", out);
    return 0;
}
