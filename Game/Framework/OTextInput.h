#pragma once
// The one-line entry in which the player types a profile name: white "Thaleia" text at 24
// pixels with a blinking ':' caret behind it. Letters and digits are taken, a space only after
// the first character, and nothing more once the text is over 200 pixels wide. Every change
// sends MSG_TEXT_CHANGED with the new length; Return sends MSG_TEXT_CONFIRMED for a text that
// is not empty. The owner gives it the key focus and reads enteredText.

#include "OTrueTypeTextGismo.h"
#include "pos2.h"

#include <string>

class OTextInput : public OGismo {
public:
    OTextInput() = default;
    ~OTextInput() override;

    // A 240 x 31 box at position showing initialText.
    void Create(OGismo* parent, pos2 position, const char* initialText);
    using OGismo::Create;
    // The text gismos draw themselves.
    void Render() override {}
    // Return and the delete key; other keys go on up.
    bool OnKeyDown(EKeyboardLayout key) override;
    // Every character is taken, accepted or not.
    bool OnChar(char c) override;

    OTrueTypeTextGismo caret;
    OTrueTypeTextGismo textGismo;
    std::string enteredText;
    int enteredLength = 0;
    OTrueTypeText measure; // never drawn: measures the text
    std::string measuredText;

private:
    // Shows the entered text, measures it and puts the caret behind it.
    void ShowText();
};
