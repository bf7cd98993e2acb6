/*
 * Holds a text, a colour and a font handle into gDataHandler.fonts, and measures or draws through
 * that font. Every call looks the handle up first, so an invalid handle measures as 0 and draws
 * nothing.
 */
#include "OTrueTypeText.h"

#include "ODataHandler.h"
#include "OFHelper.h"

namespace {
// Within 0 to 1; not a number counts as 0.
float Channel(float value) {
    // A NaN fails the first comparison and becomes 0; 1.5 becomes 1.
    return value > 0 ? (value < 1 ? value : 1) : 0;
}
} // namespace

void OTrueTypeText::Create(const char* newText, kCol newColour, const char* fontName, int height) {
    // A null font name gives the path "truetypefonts/.ttf".
    font = gDataHandler.GetTTFIdx(
        gFH.MakeFullPath(Format("truetypefonts/%s.ttf", fontName ? fontName : "").c_str()), height);
    // When the font is not found, the text and the colour keep their old values.
    if (font == -1)
        return;
    SetText(newText);
    SetColor(newColour);
}

void OTrueTypeText::SetText(const char* newText) {
    text = newText ? newText : "";
}

void OTrueTypeText::SetColor(kCol newColour) {
    colour = {Channel(newColour.r), Channel(newColour.g), Channel(newColour.b),
              Channel(newColour.a)};
}

OTTF* OTrueTypeText::Font() const {
    // Negative handles, -1 included, and handles past the end of the list give null.
    return font >= 0 && size_t(font) < gDataHandler.fonts.size() ? gDataHandler.fonts[size_t(font)]
                                                                 : nullptr;
}

float OTrueTypeText::GetWidth() const {
    float width = 0, height = 0;
    if (OTTF* ttf = Font())
        ttf->GetSize(text.c_str(), width, height);
    return width;
}

float OTrueTypeText::GetHeight() const {
    float width = 0, height = 0;
    if (OTTF* ttf = Font())
        ttf->GetSize(text.c_str(), width, height);
    return height;
}

void OTrueTypeText::Draw(pos2 pos, float alpha) {
    if (OTTF* ttf = Font())
        ttf->Draw(text.c_str(), pos, colour, alpha);
}

void OTrueTypeText::DrawCenter(pos2 pos, float alpha) {
    if (OTTF* ttf = Font())
        ttf->DrawCenter(text.c_str(), pos, colour, alpha);
}

void OTrueTypeText::Clear() {
    // The handle is dropped without any call on gDataHandler.
    font = -1;
    text.clear();
    colour = {1, 1, 1, 1};
}
