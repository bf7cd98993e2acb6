#pragma once
// One line of TrueType text as a gismo, optionally blinking; never a mouse target. A text whose
// font cannot be had is a 20 x 20 gismo that draws a cyan box instead.

#include "OGismo.h"
#include "OTrueTypeText.h"

#include <cstdint>
#include <string>

class OTrueTypeTextGismo : public OGismo {
public:
    OTrueTypeTextGismo() { mouseEnabled = false; }
    // Releases the text; the font stays cached.
    ~OTrueTypeTextGismo() override;

    // The text in "truetypefonts/<font>.ttf" at size pixels, placed at (x, y) by the alignment
    // with the text's size.
    void Create(OGismo* parent, const char* text, kCol colour, const char* font, int size, float x,
                float y, int align);
    using OGismo::Create;
    // Replaces the text and resizes the gismo around its alignment anchor; nothing without a
    // font.
    void SetText(const char* text);
    // Each channel kept within 0 to 1; nothing without a font.
    void SetColor(kCol colour);
    // Empty without a font.
    std::string GetText() const;
    // Advances the blink phase and draws the text at the render position in the shown phase.
    void Render() override;

    bool blinking = false;     // set directly by the owner
    uint64_t blinkStartMs = 0; // start of the blink phase; 0: not started
    bool blinkOn = true;       // the shown phase of blinking
    OTrueTypeText text;
};
