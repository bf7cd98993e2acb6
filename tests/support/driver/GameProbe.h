#pragma once
// What a scripted run reads of the running game: the live gismos under the main window (shown
// ones only, that is visible together with every ancestor), the kingdom world's buildings, the
// profile's fields and the mission script's QZ. Nothing here changes the game.

#include "pos2.h"

#include <map>
#include <optional>
#include <string>

class OButton;
class OGismo;
class OMiniGame;

namespace GameProbe {

// A shown, mouse-enabled and enabled text button whose label is the text of key (or key itself
// when the texts have none); null when there is none.
OButton* TextButton(const std::string& key);
// The same for a sprite button made from the sprite name.
OButton* SpriteButton(const std::string& name);
// Button 1 or 2 of the open dialog.
OButton* DialogButton(int number);
// A potion button for the pirated building, in the open chest or on the merchant's ship: the
// one that cures it, or (other) the first that does not.
OButton* PotionButton(bool other);
// Where a click hits a gismo: the middle of its box, in the window's pixels.
pos2 Centre(const OGismo& gismo);

// In the window's pixels: the building of that script name that is not frozen, or the first
// pirated one.
std::optional<pos2> BuildingPoint(const std::string& scriptName);
std::optional<pos2> PiratedBuildingPoint();
// The building of that script name is in play and complete.
bool BuildingComplete(const std::string& scriptName);

// "splash", "loading", "menu", "game" or "palaces" is the main window's screen.
bool Screen(const std::string& name);
// A shown gismo of the kind (README.md lists the names); false for an unknown name.
bool Panel(const std::string& name);
bool KnownPanel(const std::string& name);
// The open dialog's name; empty when none is open.
std::string DialogName();
// The text the objective strip under the shown kingdom shows; empty while it is hidden.
std::string ObjectiveText();
// What the game shows for a text key: its localised text, or the key itself without one.
std::string ShownText(const std::string& key);
// The text key of the warning panel shown over the kingdom; empty while none is shown.
std::string WarningKey();
// The palaces the progress screen shows; 0 without one.
int Palaces();

// A profile field as text (numbers in decimal, flags 0 or 1); empty for an unknown field.
std::optional<std::string> ProfileField(const std::string& name);
// A dotted field of QZ as text: "nil" when missing, "true"/"false", a number as %.14g, a
// string as itself, "table"; empty without a running mission script.
std::optional<std::string> QZField(const std::string& path);
// Every field of QZ by its dotted path, as QZField tells it (eight levels deep at most); empty
// without a running mission script.
std::map<std::string, std::string> QZFields();

// The running mini-game of the running mission; null in the kingdom.
OMiniGame* RunningMiniGame();
// Its name in scripts ("sawmill", "farm", ...); "none" without one.
std::string MiniGameName();
// The running mini-game shows a reward text with the text of key.
bool RewardTextShown(const std::string& key);

// The shown screen and panels in one line, for the trace.
std::string Snapshot();

} // namespace GameProbe
