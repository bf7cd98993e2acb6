#pragma once
// A piece of text with its colour and a shared TrueType font of gDataHandler. All text of the
// game is drawn and measured through it. Texts are bytes, one glyph per byte above 31.

#include "kCol.h"
#include "pos2.h"

#include <string>

class OTTF;

class OTrueTypeText {
public:
    // Opens "truetypefonts/<fontName>.ttf" of the data folder at height pixels. Only when the
    // font can be had are the text and the colour (each channel kept within 0 to 1) stored.
    void Create(const char* text, kCol colour, const char* fontName, int height);
    // Replaces the text, also without a font.
    void SetText(const char* text);
    // Each channel kept within 0 to 1.
    void SetColor(kCol colour);
    bool IsValid() const { return font != -1; }
    // The sum of the glyph advances, and the font's line height; 0 without a font.
    float GetWidth() const;
    float GetHeight() const;
    // Drawn with pos.y the top of the line, from pos.x or centred on it, on the render step
    // only; nothing without a font.
    void Draw(pos2 pos, float alpha);
    void DrawCenter(pos2 pos, float alpha);
    // No font, no text, white. The shared font stays loaded.
    void Clear();
    void Release() { Clear(); }

    int font = -1; // index in gDataHandler.fonts
    std::string text;
    kCol colour{1, 1, 1, 1};

private:
    // The font, or null when the index names none.
    OTTF* Font() const;
};
