// The frame bench's recorded frame read back from arbitrary text: either refused, or a frame
// whose every quad names a listed picture (or none) and whose pictures are of sizes a texture
// may have; written again, it reads back the same.

#include "FrameDraws.h"
#include "KPictureDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bench::RecordedFrame frame;
    if (!bench::FrameFromText(std::string(reinterpret_cast<const char*>(data), size), frame))
        return 0;
    for (const bench::FrameQuad& q : frame.quads)
        if (q.picture < -1 || q.picture >= int(frame.pictures.size()))
            abort();
    for (const bench::FramePicture& p : frame.pictures)
        if (p.width < 0 || p.height < 0 || p.width > KPictureDecoder::kMaxSide ||
            p.height > KPictureDecoder::kMaxSide)
            abort();
    bench::RecordedFrame again;
    if (!bench::FrameFromText(bench::FrameToText(frame), again) ||
        again.pictures.size() != frame.pictures.size() || again.quads.size() != frame.quads.size())
        abort();
    return 0;
}
