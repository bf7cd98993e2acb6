#pragma once
// A gismo that shows one sprite: every panel, background and icon of the screens. Without a
// sprite it shows a half-transparent black box of its size.

#include "OGismo.h"
#include "OSprite.h"

class OPicture : public OGismo {
public:
    OPicture() = default;
    // Gives the sheet back.
    ~OPicture() override;

    // Loads the sprite, sets the alignment and the sheet's filtering, and places the picture at
    // the sprite's in-game position with its size ((0, 0), 50 x 50 without one).
    void Create(OGismo* parent, const char* dir, const char* name, int align, const char* ext,
                bool highQuality);
    using OGismo::Create;
    // The sprite of the section name in "models/<dir>/_glyphs.ini", or the picture
    // "<name>.<ext>" in that folder; nothing when dir or name is null.
    virtual void SetModel(const char* dir, const char* name, const char* ext);
    void Render() override;

    OSprite sprite;
};

// Fills a gismo's box with an untextured rectangle on the render step only, through a picture
// made for the call.
void DrawGismoBox(const OGismo& gismo, float r, float g, float b, float a);
