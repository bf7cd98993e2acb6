/*
 * Builds sprites from sections of a "_glyphs.ini" or from separate pictures, and draws them
 * through their sheet in gDataHandler.sheets. Create adds one to a sheet's reference count
 * whenever it finds the sheet, and Release gives that reference back and then clears the sprite.
 * Every drawing call first looks the handle up through Sheet(), so a sprite without a sheet draws
 * nothing. OSpritesInLine cuts its rectangle into frames once SetFrames has run. OSprites owns
 * heap sprites: it deletes at once any sprite that Create leaves invalid, and releases the rest in
 * Clear. SheetFiles reads the sheet names out of a glyphs text without an INI reader.
 */
#include "OSprite.h"

#include "KGraphic.h"
#include "KPictureDecoder.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OIniReader.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Positions and sizes read from "_glyphs.ini" stay within the side of the largest picture the
// game loads. A damaged size (a negative one reads as a huge unsigned) then neither overflows
// the int size of the gismo placed by the sprite nor makes a wide button start millions of
// hover particles, and no position overflows once gismo offsets are added to it.
constexpr float MAX_COORDINATE = float(KPictureDecoder::kMaxSide);

// Each coordinate is clamped on its own, so a position of (-20000, 50) becomes (-8192, 50).
pos2 ReadPos(OIniReader& ini, const char* section, const char* name) {
    const pos2 pos = ini.GetPos(section, name);
    return {std::clamp(pos.x, -MAX_COORDINATE, MAX_COORDINATE),
            std::clamp(pos.y, -MAX_COORDINATE, MAX_COORDINATE)};
}

float ReadSize(OIniReader& ini, const char* section, const char* key) {
    // The value is cast to unsigned before it becomes a float: -5 turns into 4294967291 and is
    // then cut to the limit, while 300 stays 300.
    return std::min(float(unsigned(ini.getValue(section, key, 0))), MAX_COORDINATE);
}

} // namespace

void OSprite::Create(OIniReader* ini, const char* dir, const char* name, const char* ext) {
    // Without ini the string stays empty, which takes the separate-picture branch.
    std::string file = ini ? ini->GetString(name, "SpriteFontFile") : std::string();
    if (file.empty()) {
        // A separate picture of its own.
        sheet = gDataHandler.GetNewSpriteFontIdx(FilePath(dir, name, ext).c_str());
        if (sheet == -1)
            return;
        OSpriteFont* font = gDataHandler.sheets[sheet];
        // This is the reference that Release gives back.
        font->referenceCount++;
        // Only x2 and y2 are set here; x1 and y1 keep the values of a new or released sprite.
        font->GetSize(rect.x2, rect.y2);
        return;
    }
    pos2 topLeft = ReadPos(*ini, name, "Pos");
    rect.x1 = topLeft.x;
    rect.y1 = topLeft.y;
    // Each size is added to a clamped corner, so x2 and y2 stay within 16384 of zero.
    rect.x2 = rect.x1 + ReadSize(*ini, name, "Width");
    rect.y2 = rect.y1 + ReadSize(*ini, name, "Height");
    ingame = ReadPos(*ini, name, "Ingame");
    // The rectangle and the ingame position are read even for "NULL", so an empty sprite still has
    // a size. It keeps sheet -1 and counts as valid only through emptySprite.
    if (file == "NULL") {
        emptySprite = true;
        return;
    }
    // A missing sheet leaves the sprite invalid; nothing is reported.
    sheet = gDataHandler.GetSpriteFontIdx(SheetPath(file).c_str());
    // Only a sheet that was found is counted, so Release never gives back a reference it did not
    // take.
    if (sheet != -1)
        gDataHandler.sheets[sheet]->referenceCount++;
}

std::string OSprite::FilePath(const char* dir, const char* name, const char* ext) {
    return Format("%s/%s.%s", dir, name, ext);
}

std::string OSprite::SheetPath(const std::string& file) {
    // The name is taken relative to "spritefonts/" before gFH makes it a full path.
    return gFH.MakeFullPath(("spritefonts/" + file).c_str());
}

std::vector<std::string> OSprite::SheetFiles(const std::string& glyphsText) {
    static const std::string key = "SpriteFontFile=";
    // The INI reader's lines: broken at CR and LF, cut into pieces of 255 characters, and
    // ending at a NUL like the text.
    constexpr size_t kLine = 255;
    const std::string text = glyphsText.substr(0, glyphsText.find('\0'));
    std::vector<std::string> files;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        // A long line is read in 255-character pieces, and each piece is tested for the key at its
        // own start. In a 300-character line, a key at position 255 would be found in the second
        // piece.
        for (size_t piece = start; piece < end; piece += kLine) {
            const std::string line = text.substr(piece, std::min(kLine, end - piece));
            // The key must begin the piece exactly; a leading space or different letter case does
            // not match.
            if (line.compare(0, key.size(), key) != 0)
                continue;
            std::string file = line.substr(key.size());
            // Duplicates are found by a linear search, so first occurrences are kept in text
            // order. "SpriteFontFile=a\nSpriteFontFile=a\nSpriteFontFile=NULL" gives just "a".
            if (!file.empty() && file != "NULL" &&
                std::find(files.begin(), files.end(), file) == files.end())
                files.push_back(std::move(file));
        }
        // Stepping one past the CR of a CRLF pair lands on the LF. That LF ends an empty line at
        // once, and the next step moves past it.
        start = end + 1;
    }
    return files;
}

bool OSprite::Exists(OIniReader* ini, const char* dir, const char* name, const char* ext) {
    // A named sheet counts without checking that its picture exists; "NULL" counts too, since it
    // is not empty.
    if (ini && !ini->GetString(name, "SpriteFontFile").empty())
        return true;
    return KResource::exists(FilePath(dir, name, ext).c_str());
}

void OSprite::Release() {
    if (sheet != -1)
        gDataHandler.ReleaseSpriteFont(sheet);
    // Clear sets sheet to -1, so a second Release gives nothing back.
    Clear();
}

void OSprite::Clear() {
    sheet = -1;
    rect.Clear();
    ingame = pos2{};
    emptySprite = false;
}

OSpriteFont* OSprite::Sheet() const {
    // IsValid also rejects -1, so a cleared sprite gets null.
    return gDataHandler.sheets.IsValid(sheet) ? gDataHandler.sheets[sheet] : nullptr;
}

void OSprite::SetHighQualityTexture(bool linear) {
    // The filter is set on the sheet's picture, so it changes every sprite that shares that sheet.
    if (OSpriteFont* font = Sheet(); font && font->picture)
        font->picture->setTextureQuality(linear);
}

void OSprite::BlitAlphaRectF(pos2 pos, bool flipX, bool flipY) {
    if (OSpriteFont* font = Sheet())
        font->BlitAlphaRectF(rect, pos, flipX, flipY);
}

void OSprite::BlitAlphaRectF(pos2 pos, pos2 inset1, pos2 inset2, bool flipX, bool flipY) {
    if (OSpriteFont* font = Sheet()) {
        // For rect (10,10,50,50), inset1 (2,3) and inset2 (4,5), the part drawn is (12,13,46,45).
        sGlyph part{rect.x1 + inset1.x, rect.y1 + inset1.y, rect.x2 - inset2.x, rect.y2 - inset2.y};
        font->BlitAlphaRectF(part, pos, flipX, flipY);
    }
}

void OSprite::BlitAlphaRectFxF(pos2 pos, float angle, float zoom, float alpha, bool flipX,
                               bool flipY, float centerX, float centerY) {
    if (OSpriteFont* font = Sheet())
        font->BlitAlphaRectFxF(rect, pos, angle, zoom, alpha, flipX, flipY, centerX, centerY);
}

void OSprite::BlitArbitraryQuad(pos2 s1, pos2 s2, pos2 s3, pos2 s4, pos2 d1, pos2 d2, pos2 d3,
                                pos2 d4) {
    OSpriteFont* font = Sheet();
    if (!font)
        return;
    // The source offsets become sheet positions by adding the rectangle's top-left corner; the
    // destinations are passed unchanged.
    const pos2 source[4] = {{rect.x1 + s1.x, rect.y1 + s1.y},
                            {rect.x1 + s2.x, rect.y1 + s2.y},
                            {rect.x1 + s3.x, rect.y1 + s3.y},
                            {rect.x1 + s4.x, rect.y1 + s4.y}};
    font->BlitArbitraryQuad(source, {d1, d2, d3, d4});
}

void OSpritesInLine::SetFrames(unsigned int& count) {
    frameCount = count;
    // A rectangle 100 wide cut into 3 frames gives frames 33 wide, and the last pixel column is
    // never drawn.
    float width = count ? std::trunc((rect.x2 - rect.x1) / float(count)) : 0;
    float height = std::trunc(rect.y2 - rect.y1);
    frameWidth = width > 0 ? width : 0;
    frameHeight = height > 0 ? height : 0;
}

void OSpritesInLine::BlitStripAlphaRectF(pos2 pos, unsigned int frame, bool flipX, bool flipY) {
    OSpriteFont* font = Sheet();
    if (!font)
        return;
    // Frames are laid left to right from the rectangle's corner: frame 2 with width 33 starts 66
    // pixels right of rect.x1.
    float x1 = rect.x1 + float(frame) * frameWidth;
    font->BlitAlphaRectF({x1, rect.y1, x1 + frameWidth, rect.y1 + frameHeight}, pos, flipX, flipY);
}

namespace {
bool Add(std::vector<OSprite*>& sprites, OSprite* sprite, OIniReader* ini, const char* dir,
         const char* name) {
    sprite->Create(ini, dir, name, "png");
    // An invalid sprite holds no sheet reference (its sheet is -1), so it is deleted without
    // Release.
    if (!sprite->IsValid()) {
        delete sprite;
        return false;
    }
    sprites.push_back(sprite);
    return true;
}
} // namespace

bool OSprites::AddSprite(OIniReader* ini, const char* dir, const char* name) {
    if (!OSprite::Exists(ini, dir, name, "png"))
        return false;
    return Add(sprites, new OSprite, ini, dir, name);
}

bool OSprites::AddSpritesInLine(OIniReader* ini, const char* dir, const char* name) {
    // inLine is set before the add, so it stays set even when the strip fails to load.
    inLine = true;
    return Add(sprites, new OSpritesInLine, ini, dir, name);
}

void OSprites::SetSpritesInLine(unsigned int& count) {
    // Only the first sprite is checked; an empty list or a plain OSprite leaves everything
    // unchanged.
    if (auto* strip = dynamic_cast<OSpritesInLine*>(sprites.empty() ? nullptr : sprites[0]))
        strip->SetFrames(count);
}

void OSprites::Clear() {
    for (OSprite* sprite : sprites) {
        // Release comes before delete so that each sheet reference is given back; the destructor
        // runs this too.
        sprite->Release();
        delete sprite;
    }
    sprites.clear();
}
