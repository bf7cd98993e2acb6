// A font file: the face opened through the file reader's stream, the glyph atlas built from
// what FreeType renders, and text measured and drawn (into pictures that only record).

#include "FuzzFile.h"
#include "KTrueText.h"
#include "ZADAPictures.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ZADA::setHeadlessGraphics(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KTrueText font(writeFuzzFile(data, size).c_str());
    font.setHeightPix(size % 2 ? 16 : 24);
    std::string text;
    for (int c = 1; c < 256; c++)
        text += char(c);
    font.getStringWidth(text.c_str(), 1);
    font.drawStringFromLeft(text.c_str(), 10, 10, 1);
    font.drawStringFromRight("Ag", 700, 10, 1);
    return 0;
}
