/*
 * Backs the shared picture and font cache. Sheets live behind ODim handles: they are found by a
 * case-blind walk over the handles, loaded on a miss, and freed when ReleaseSpriteFont brings
 * their count to zero. Fonts sit in a plain vector keyed by file and height, and are deleted only
 * with the handler. The drawing wrappers do nothing off the render step or without a loaded
 * picture or face.
 */
#include "ODataHandler.h"

#include "KGraphic.h"
#include "KTrueText.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <strings.h>

// ---- Sprite sheets

OSpriteFont::~OSpriteFont() {
    delete picture;
}

bool OSpriteFont::Load(const char* path, bool textureOnDemand) {
    // Reloading drops the old picture first. On failure picture is left null and fileName keeps
    // its old path.
    delete picture;
    picture = ZADA::createKGraphic();
    picture->setTextureQuality(false);
    picture->setTextureOnDemand(textureOnDemand);
    if (!path || !picture->loadPicture(path, true, true, false, 0, nullptr)) {
        delete picture;
        picture = nullptr;
        return false;
    }
    fileName = path;
    return true;
}

void OSpriteFont::GetSize(float& width, float& height) const {
    width = picture ? picture->getWidth() : 0;
    height = picture ? picture->getHeight() : 0;
}

void OSpriteFont::BlitAlphaRectF(const sGlyph& rect, pos2 pos, bool flipX, bool flipY) {
    if (!gProfile.RenderThisStep || !picture)
        return;
    picture->blitAlphaRectF(rect.x1, rect.y1, rect.x2, rect.y2, pos.x, pos.y, flipX, flipY);
}

void OSpriteFont::BlitAlphaRectFxF(const sGlyph& rect, pos2 pos, float angle, float zoom,
                                   float alpha, bool flipX, bool flipY, float centerX,
                                   float centerY) {
    if (!gProfile.RenderThisStep || !picture)
        return;
    picture->blitAlphaRectFxF(rect.x1, rect.y1, rect.x2, rect.y2, pos.x, pos.y, angle, zoom, alpha,
                              flipX, flipY, centerX, centerY);
}

void OSpriteFont::BlitArbitraryQuad(const pos2 (&source)[4], const pos2 (&destination)[4]) {
    if (!gProfile.RenderThisStep || !picture)
        return;
    picture->blitArbitraryQuad(
        source[0].x, source[0].y, source[1].x, source[1].y, source[2].x, source[2].y, source[3].x,
        source[3].y, destination[0].x, destination[0].y, destination[1].x, destination[1].y,
        destination[2].x, destination[2].y, destination[3].x, destination[3].y);
}

int ODataHandler::GetSpriteFontIdx(const char* path) {
    // The null check sits in the loop condition, so a null path searches nothing and falls through
    // to GetNewSpriteFontIdx, which then fails to load it.
    for (int handle = 0; path && handle < sheets.count; handle++) {
        if (sheets.IsValid(handle) && strcasecmp(sheets[handle]->fileName.c_str(), path) == 0)
            return handle;
    }
    return GetNewSpriteFontIdx(path);
}

int ODataHandler::GetNewSpriteFontIdx(const char* path) {
    OSpriteFont* sheet = new OSpriteFont;
    // A slot is taken only after a successful load, so a bad file uses no handle. If Add fails
    // with -1, the loaded sheet is deleted.
    int handle = sheet->Load(path, texturesOnDemand) ? sheets.Add() : -1;
    if (handle == -1) {
        delete sheet;
        return -1;
    }
    sheets[handle] = sheet;
    return handle;
}

int ODataHandler::ReleaseSpriteFont(int handle) {
    if (!sheets.IsValid(handle))
        return -1;
    // Pre-decrement: a count of 1 frees the sheet, while a count of 3 leaves 2 and keeps the
    // handle. A sheet fetched but never counted goes from 0 to -1 and is freed.
    if (--sheets[handle]->referenceCount > 0)
        return handle;
    delete sheets[handle];
    // A released slot keeps its value while it rests on ODim's free list. Nulling it first leaves
    // no pointer to the deleted sheet there.
    sheets[handle] = nullptr;
    sheets.Remove(handle);
    return -1;
}

ODataHandler::TexturesOnDemand::TexturesOnDemand(bool onDemand)
    : before(gDataHandler.texturesOnDemand) {
    gDataHandler.texturesOnDemand = onDemand;
}

ODataHandler::TexturesOnDemand::~TexturesOnDemand() {
    gDataHandler.texturesOnDemand = before;
}

void ODataHandler::ReleaseTexturesOnDemand() {
    for (int handle = 0; handle < sheets.count; handle++) {
        if (sheets.IsValid(handle) && sheets[handle]->picture)
            sheets[handle]->picture->releaseTexture(); // nothing for the others
    }
}

// ---- TrueType fonts

OTTF::~OTTF() {
    delete face;
}

bool OTTF::Load(const char* path) {
    delete face;
    face = new KTrueText(path);
    face->setHeightPix(height);
    // A line height of 0 after setting the height counts as failure. The face object is made even
    // when the path is bad.
    if (face->getHeightPix() == 0) {
        delete face;
        face = nullptr;
        return false;
    }
    fileName = path;
    return true;
}

void OTTF::GetSize(const char* text, float& width, float& lineHeight) const {
    if (!face)
        return;
    width = float(face->getStringWidth(text, 0));
    lineHeight = float(face->getHeightPix());
}

bool OTTF::PrepareDraw(kCol colour, float alpha) {
    if (!gProfile.RenderThisStep || !face)
        return false;
    face->setBlitAlpha(alpha);
    face->setBlitColor(colour.r, colour.g, colour.b, colour.a);
    return true;
}

void OTTF::Draw(const char* text, pos2 pos, kCol colour, float alpha) {
    if (PrepareDraw(colour, alpha))
        face->drawStringFromLeft(text, long(pos.x), long(pos.y), 0);
}

void OTTF::DrawCenter(const char* text, pos2 pos, kCol colour, float alpha) {
    // Passing pos.x as both ends centres the text on that x. Both coordinates are truncated to
    // whole pixels.
    if (PrepareDraw(colour, alpha))
        face->drawStringCentered(text, long(pos.x), long(pos.x), long(pos.y), 0);
}

int ODataHandler::GetTTFIdx(const char* path, int height) {
    if (!path)
        return -1;
    for (size_t i = 0; i < fonts.size(); i++) {
        // Height is part of the key, so one file at two heights makes two fonts.
        if (fonts[i]->height == height && strcasecmp(fonts[i]->fileName.c_str(), path) == 0)
            return int(i);
    }
    OTTF* font = new OTTF(height);
    if (!font->Load(path)) {
        delete font;
        return -1;
    }
    fonts.push_back(font);
    return int(fonts.size() - 1);
}

ODataHandler::~ODataHandler() {
    // Released slots were already deleted and nulled, so only slots in use hold sheets.
    for (int handle = 0; handle < sheets.count; handle++) {
        if (sheets.IsValid(handle))
            delete sheets[handle];
    }
    for (OTTF* font : fonts)
        delete font;
    // The font library is cleaned up only after every face has been deleted.
    KTrueText::cleanup();
}
