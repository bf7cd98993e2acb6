#pragma once
// A button with a TrueType label centred on it, coloured by the button's state: grey while
// disabled or blinked out, the pressed colour while pressed or stuck, the hover colour while
// hovered, else the normal colour.

#include "OButton.h"
#include "OTrueTypeText.h"

class OTrueTypeButton : public OButton {
public:
    OTrueTypeButton() = default;
    // Releases the label.
    ~OTrueTypeButton() override;

    // OButton::Create and the label text in "truetypefonts/<font>.ttf" at size pixels. Without
    // dir or name the button takes the label's size.
    void Create(OGismo* parent, const char* dir, const char* name, const char* text,
                const char* font, int size, const char* particle, bool wideParticles, int align);
    using OButton::Create;
    // Each channel kept within 0 to 1.
    void SetColors(kCol normal, kCol mouseOver, kCol pressed);
    void Render() override;

    OTrueTypeText label;
    int labelSize = 0; // the label's pixel height
    kCol colorNormal{0, 0, 0, 1};
    kCol colorMouseOver{0.29f, 0.64f, 0.49f, 1};
    kCol colorPressed{1, 0.98f, 0, 1};
};
