/*
 * Keeps the entered text, its character count and a measuring text that is never drawn in step
 * with each other. Each accepted key changes the text and the count together. ShowText then
 * updates the label, measures again and moves the caret, and only after that is the owner told.
 * CallGismo is the last step in each handler, so no member is touched after it.
 */
#include "OTextInput.h"

#include "KEvent.h"

namespace {

const kCol WHITE{1, 1, 1, 1};
const char* const FONT = "Thaleia";
constexpr int SIZE = 24;
// Characters are taken while the text is at most this wide.
constexpr float MAX_WIDTH = 200;

} // namespace

OTextInput::~OTextInput() {
    // The measuring text is a plain member, not a gismo, and is released here.
    measure.Release();
}

void OTextInput::Create(OGismo* parent, pos2 position, const char* initialText) {
    // The text is stored first because the text gismo is created from its c_str.
    enteredText = initialText ? initialText : "";
    OGismo::Create(parent);
    textGismo.Create(this, enteredText.c_str(), WHITE, FONT, SIZE, 0, 0, GISMO_ALIGN_LEFT);
    caret.Create(this, ":", WHITE, FONT, SIZE, 0, 0, GISMO_ALIGN_LEFT);
    caret.blinking = true;
    measuredText = enteredText;
    measure.Create(measuredText.c_str(), WHITE, FONT, SIZE);
    enteredLength = int(enteredText.size());
    SetPosition(position.x, position.y, 240, 31);
    // The caret stands 2 pixels right of the measured width and 4 pixels up.
    caret.SetPosition(measure.GetWidth() + 2, -4);
}

void OTextInput::ShowText() {
    textGismo.SetText(enteredText.c_str());
    measuredText = enteredText.substr(0, size_t(enteredLength));
    measure.SetText(measuredText.c_str());
    caret.SetPosition(measure.GetWidth() + 2, -4);
}

bool OTextInput::OnChar(char c) {
    const bool letterOrDigit =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    // Rejected characters still return true, so they are consumed. A space is refused as the first
    // character.
    if (!letterOrDigit && !(c == ' ' && !enteredText.empty()))
        return true;
    // The width is measured before the character is added, so the last accepted character may take
    // the text past 200 pixels.
    if (measure.GetWidth() > MAX_WIDTH)
        return true;
    enteredText += c;
    enteredLength++;
    ShowText();
    CallGismo(MSG_TEXT_CHANGED, int(enteredText.size())); // the receiver may delete this entry
    return true;
}

bool OTextInput::OnKeyDown(EKeyboardLayout key) {
    if (key == K_VK_RETURN) {
        if (!enteredText.empty())
            CallGismo(MSG_TEXT_CONFIRMED, 0); // the receiver may delete this entry
        return true;
    }
    if (key != K_VK_BACK)
        return false;
    // On an empty text, Backspace changes nothing but still updates the display and sends a change
    // with length 0.
    if (enteredLength > 0) {
        enteredLength--;
        enteredText.erase(size_t(enteredLength), 1);
    }
    ShowText();
    CallGismo(MSG_TEXT_CHANGED, int(enteredText.size())); // the receiver may delete this entry
    return true;
}
