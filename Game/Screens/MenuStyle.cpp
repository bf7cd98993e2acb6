/*
 * Helpers that every sub-menu builds its texts, buttons and question lines from, all reading their
 * texts and the button size from gProfile at the time of the call.
 */
#include "MenuStyle.h"

#include "OProfile.h"

std::string MenuText(const char* key) {
    // find rather than operator[], so a missing key adds no entry to the messages.
    const auto found = gProfile.Messages.find(key);
    return found == gProfile.Messages.end() ? std::string() : found->second;
}

// Example: "Mission %s" with "3" gives "Mission 3"; in "%s of %s" only the first is replaced; a
// "%s" inside value is not scanned again.
std::string ReplaceFirstPlaceholder(const std::string& format, const std::string& value) {
    const size_t at = format.find("%s");
    if (at == std::string::npos)
        return format;
    // The + 2 skips the two characters of "%s" itself.
    return format.substr(0, at) + value + format.substr(at + 2);
}

void CreateTextButton(OTrueTypeButton& button, OGismo* parent, const std::string& label,
                      const char* font, int size, int align, float x, float y, kCol normal,
                      kCol hover, kCol pressed) {
    button.SetColors(normal, hover, pressed);
    button.Create(parent, nullptr, nullptr, label.c_str(), font, size, MENU_GLOW, true, align);
    button.SetPosition(x, y);
}

void CreateMenuButton(OTrueTypeButton& button, OGismo* parent, const char* key, float x, float y) {
    CreateTextButton(button, parent, MenuText(key), MENU_FONT, gProfile.MenuButtonFontSize,
                     GISMO_ALIGN_CENTER, x, y, MENU_YELLOW, MENU_WHITE, MENU_GREEN);
}

void CreateQuestion(OTrueTypeTextGismo& question, OGismo* parent, const char* key) {
    question.Create(parent, MenuText(key).c_str(), MENU_WHITE, MENU_FONT, 22, 400, 270,
                    GISMO_ALIGN_CENTER);
}

// mouseOver is cleared too, so a button under the cursor stops showing its hover at once; with
// mouseEnabled false it cannot get it back.
void LockButtons(std::initializer_list<OButton*> buttons) {
    for (OButton* button : buttons) {
        button->StopButtonEffects();
        button->mouseOver = false;
        button->mouseEnabled = false;
    }
}
