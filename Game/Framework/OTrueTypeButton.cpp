/*
 * Draws the button and then its label over it, choosing the label colour on every render from the
 * button's state. The three colours are clamped when they are set.
 */
#include "OTrueTypeButton.h"

#include <algorithm>

namespace {

kCol Clamped(kCol c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

} // namespace

OTrueTypeButton::~OTrueTypeButton() {
    label.Release();
}

void OTrueTypeButton::Create(OGismo* parent, const char* dir, const char* name, const char* text,
                             const char* font, int size, const char* particle, bool wideParticles,
                             int align) {
    OButton::Create(parent, dir, name, particle, wideParticles, align);
    // The label is created in colorNormal as it stands at this moment. Later SetColors calls still
    // take effect, because Render sets the colour each time.
    label.Create(text, colorNormal, font, size);
    labelSize = size;
    if (!dir || !name)
        SetSize(int(label.GetWidth()), int(label.GetHeight()));
}

void OTrueTypeButton::SetColors(kCol normal, kCol mouseOver, kCol pressed) {
    colorNormal = Clamped(normal);
    colorMouseOver = Clamped(mouseOver);
    colorPressed = Clamped(pressed);
}

void OTrueTypeButton::Render() {
    OButton::Render();
    kCol colour = colorNormal;
    // Being disabled wins over being pressed, and pressed or stuck wins over hover.
    if (!enabled || !blinkOn)
        colour = kCol{0.5f, 0.5f, 0.5f, 1};
    else if (stuck || pressed)
        colour = colorPressed;
    else if (mouseOver)
        colour = colorMouseOver;
    label.SetColor(colour);
    float x, y;
    GetRenderPosition(x, y);
    // x is the button's middle. For a height of 40 and a size of 24, the integer halves give 20 -
    // 12 - 5 = 3 pixels below the render y.
    label.DrawCenter(pos2{x + float(width / 2), y + float(height / 2 - labelSize / 2 - 5)}, alpha);
}
