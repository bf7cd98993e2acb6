/*
 * Draws a gismo as a sprite from a model folder. A black, half-transparent box stands in when no
 * sprite could be made; DrawGismoBox draws that box for any gismo.
 */
#include "OPicture.h"

#include "KGraphic.h"
#include "OModelFolder.h"
#include "OProfile.h"
#include "ZADAPictures.h"

OPicture::~OPicture() {
    sprite.Release();
}

void OPicture::Create(OGismo* parent, const char* dir, const char* name, int align, const char* ext,
                      bool highQuality) {
    OGismo::Create(parent);
    SetModel(dir, name, ext);
    SetAlign(align);
    sprite.SetHighQualityTexture(highQuality);
    // The gismo takes the sprite's in-game position and size; without a sprite it becomes a 50 by
    // 50 box at 0,0.
    if (sprite.IsValid())
        SetPosition(sprite.ingame.x, sprite.ingame.y, int(sprite.GetWidth()),
                    int(sprite.GetHeight()));
    else
        SetPosition(0, 0, 50, 50);
}

void OPicture::SetModel(const char* dir, const char* name, const char* ext) {
    if (!dir || !name)
        return;
    // A temporary folder is enough: its description is shared through the Glyphs cache, and the
    // sprite is built into the member.
    OModelFolder(dir).CreateSprite(sprite, name, ext);
}

void OPicture::Render() {
    float x, y;
    GetRenderPosition(x, y);
    // Full opacity uses the plain blit; any other alpha goes through the blended one.
    if (!sprite.IsValid())
        DrawGismoBox(*this, 0, 0, 0, 0.5f);
    else if (alpha == 1.0f)
        sprite.BlitAlphaRectF(pos2{x, y}, false, false);
    else
        sprite.BlitAlphaRectFxF(pos2{x, y}, 0, 1, alpha, false, false, 0, 0);
}

void DrawGismoBox(const OGismo& gismo, float r, float g, float b, float a) {
    // Nothing is drawn outside render steps; the graphic is created and freed on each call.
    if (!gProfile.RenderThisStep)
        return;
    float x, y;
    gismo.GetRenderPosition(x, y);
    KGraphic* picture = ZADA::createKGraphic();
    picture->drawRect(x, y, x + float(gismo.width), y + float(gismo.height), r, g, b, a);
    delete picture;
}
