// A model folder's "_glyphs.ini" on arbitrary bytes, read as buttons and pictures read it: the
// sprite of each section the text names (at most 64) and of a few fixed names, made through the
// model folder, and the list of sheet pictures the loading screen reads ahead. The data folder
// holds one sheet, "spritefonts/sheet.tga" (32 × 32). Whatever the text holds, every sheet a
// sprite names is on the read-ahead list, every rectangle stays within the largest picture's
// side, and each sprite draws.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OModelFolder.h"
#include "OProfile.h"
#include "OSprite.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr size_t kMostSections = 64;
constexpr float kMaxSide = 8192;

// The folder's "_glyphs.ini", with the sheet written on first use.
const std::string& GlyphsPath() {
    static const std::string path = [] {
        ZADA::setHeadlessGraphics(true);
        const std::string data = fuzzAppFolder("glyphs") + "/data/";
        // An uncompressed true-colour TGA with alpha: the 18-byte header, then the pixels.
        std::string tga(18, '\0');
        tga[2] = 2;
        tga[12] = tga[14] = 32;
        tga[16] = 32;
        tga[17] = 8;
        tga += std::string(32 * 32 * 4, '\x7f');
        fuzzWriteText(data + "spritefonts/sheet.tga", tga);
        fuzzKeepListings();
        return data + "models/fz/_glyphs.ini";
    }();
    return path;
}

// The names between '[' and the next ']' at the start of a line, in the order of the text.
std::vector<std::string> SectionNames(const std::string& text) {
    std::vector<std::string> names;
    for (size_t at = 0; at < text.size() && names.size() < kMostSections; at++) {
        if (text[at] != '[' || (at > 0 && text[at - 1] != '\n' && text[at - 1] != '\r'))
            continue;
        const size_t close = text.find_first_of("]\r\n", at);
        if (close != std::string::npos && text[close] == ']')
            names.push_back(text.substr(at + 1, close - at - 1));
    }
    return names;
}

bool Within(float value, float low, float high) {
    return value >= low && value <= high;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzWriteText(GlyphsPath(), text);
    // The game reads a folder's description once; each input is a new one.
    OModelFolder::ForgetGlyphs();
    const std::vector<std::string> sheets = OSprite::SheetFiles(text);

    OModelFolder folder("fz");
    std::vector<std::string> names = SectionNames(text);
    for (const char* fixed : {"button_normal", "background", "_shadow", ""})
        names.push_back(fixed);
    gProfile.RenderThisStep = true;
    for (const std::string& name : names) {
        for (KFileNeed need : {KFileNeed::Optional, KFileNeed::Required}) {
            OSprite sprite;
            folder.CreateSprite(sprite, name.c_str(), "png", need);
            const std::string file =
                folder.Ini() ? folder.Ini()->GetString(name.c_str(), "SpriteFontFile") : "";
            if (!file.empty() && file != "NULL")
                Check(std::find(sheets.begin(), sheets.end(), file) != sheets.end());
            const sGlyph& r = sprite.rect;
            Check(Within(r.x1, -kMaxSide, kMaxSide) && Within(r.y1, -kMaxSide, kMaxSide));
            Check(Within(r.x2 - r.x1, 0, kMaxSide) && Within(r.y2 - r.y1, 0, kMaxSide));
            Check(Within(sprite.ingame.x, -kMaxSide, kMaxSide) &&
                  Within(sprite.ingame.y, -kMaxSide, kMaxSide));
            sprite.BlitAlphaRectF({10, 10}, false, true);
            sprite.BlitAlphaRectFxF({400, 300}, 45, 2, 0.5f, true, false, 0, 0);
            OSpritesInLine strip;
            static_cast<OSprite&>(strip) = sprite;
            for (unsigned count : {0u, 1u, 7u, 0xffffffffu}) {
                strip.SetFrames(count);
                strip.BlitStripAlphaRectF({0, 0}, count / 2, false, false);
            }
            sprite.Release();
        }
    }
    return 0;
}
