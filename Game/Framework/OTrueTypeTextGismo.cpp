/*
 * Wraps an OTrueTypeText in a gismo: Create sizes the gismo to the measured text, SetText resizes
 * it, and Render draws it at the render position. Every text call is guarded by IsValid, so a
 * gismo without a font keeps its 20 x 20 size and draws the box.
 */
#include "OTrueTypeTextGismo.h"

#include "OBlink.h"
#include "OPicture.h"

OTrueTypeTextGismo::~OTrueTypeTextGismo() {
    text.Release();
}

void OTrueTypeTextGismo::Create(OGismo* parent, const char* text, kCol colour, const char* font,
                                int size, float x, float y, int align) {
    OGismo::Create(parent);
    SetAlign(align);
    this->text.Create(text, colour, font, size);
    // Width and height are truncated to whole pixels.
    if (this->text.IsValid())
        SetPosition(x, y, int(this->text.GetWidth()), int(this->text.GetHeight()));
    else
        SetPosition(x, y, 20, 20);
}

void OTrueTypeTextGismo::SetText(const char* text) {
    if (!this->text.IsValid())
        return;
    this->text.SetText(text);
    SetSize(int(this->text.GetWidth()), int(this->text.GetHeight()));
}

void OTrueTypeTextGismo::SetColor(kCol colour) {
    if (text.IsValid())
        text.SetColor(colour);
}

std::string OTrueTypeTextGismo::GetText() const {
    return text.IsValid() ? text.text : std::string();
}

void OTrueTypeTextGismo::Render() {
    // The phase advances on every render before the check, and in the hidden phase nothing is
    // drawn, not even the fallback box.
    AdvanceBlink(blinking, blinkStartMs, blinkOn);
    if (!blinkOn)
        return;
    if (!text.IsValid()) {
        // The fallback box for a text without a font.
        DrawGismoBox(*this, 0, 1, 1, 1);
        return;
    }
    float x, y;
    GetRenderPosition(x, y);
    text.Draw(pos2{x, y}, alpha);
}
