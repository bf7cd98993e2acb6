// A font file: the face opened through the file reader's stream, the glyph atlas built from
// what FreeType renders, and text measured and drawn (into pictures that only record).

#include "KTrueText.h"
#include "ZADA.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string gPath;

void removeFile() {
    unlink(gPath.c_str());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZADA::setHeadlessGraphics(true);
    char pattern[] = "/tmp/velmarra-fuzz-font-XXXXXX";
    int fd = mkstemp(pattern);
    if (fd < 0)
        abort();
    close(fd);
    gPath = pattern;
    atexit(removeFile);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = fopen(gPath.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    KTrueText font(gPath.c_str());
    font.setHeightPix(size % 2 ? 16 : 24);
    std::string text;
    for (int c = 1; c < 256; c++)
        text += char(c);
    font.getStringWidth(text.c_str(), 1);
    font.drawStringFromLeft(text.c_str(), 10, 10, 1);
    font.drawStringFromRight("Ag", 700, 10, 1);
    return 0;
}
