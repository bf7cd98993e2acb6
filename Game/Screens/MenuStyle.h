#pragma once
// What the menu host's sub-menus share: their text buttons (a TrueType label without a sprite,
// sized to the label, with a glow spread along it), the question line of the confirmations,
// the colours, and the lock that makes a menu inert under the start fade.

#include "OTrueTypeButton.h"
#include "OTrueTypeTextGismo.h"

#include <initializer_list>
#include <string>

inline constexpr kCol MENU_YELLOW{1, 0.98f, 0, 1};
inline constexpr kCol MENU_WHITE{1, 1, 1, 1};
inline constexpr kCol MENU_GREEN{0.29f, 0.64f, 0.49f, 1};
inline constexpr kCol MENU_GREY{0.5f, 0.5f, 0.5f, 1};
inline constexpr const char* MENU_FONT = "Thaleia";
inline constexpr const char* MENU_GLOW = "button_mouse_over_mainmenu";

// The localised text of a key; empty when the key is missing (the table is left as it is).
std::string MenuText(const char* key);
// The format with its first "%s" replaced by value, literally; a text without one is kept.
// No other part of the format is read: a localised text is never a printf format.
std::string ReplaceFirstPlaceholder(const std::string& format, const std::string& value);

// A text button under parent: label in font at size pixels, the glow along its width, placed
// at (x, y) by align (the centre of its top edge for GISMO_ALIGN_CENTER), with its colours for
// normal, hover and pressed.
void CreateTextButton(OTrueTypeButton& button, OGismo* parent, const std::string& label,
                      const char* font, int size, int align, float x, float y, kCol normal,
                      kCol hover, kCol pressed);
// The menus' own style: the label of key in "Thaleia" at the profile's MenuButtonFontSize,
// centred on x at top y, yellow, white under the mouse, green when pressed.
void CreateMenuButton(OTrueTypeButton& button, OGismo* parent, const char* key, float x, float y);
// A confirmation's question: the text of key, white "Thaleia" 22, centred on x 400 at y 270.
void CreateQuestion(OTrueTypeTextGismo& question, OGismo* parent, const char* key);
// Puts out the buttons' glow and makes them deaf to the mouse, for good.
void LockButtons(std::initializer_list<OButton*> buttons);
