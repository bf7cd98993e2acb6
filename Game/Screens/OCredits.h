#pragma once
// The credits: pairs of lines, a title over a name, rising up the middle of the screen one pixel
// a step, fading out once above y 360, and starting again from the bottom when the last line
// has gone. The texts come from "missions/credits.xml", read anew each time the credits open:
//   <Credits>
//     <US_ENGLISH>                              the profile's Locale
//       <Entry title="Programming" name="..."/>  any element name; document order
//     </US_ENGLISH>
//   </Credits>
// A comment or text before the first entry of the locale leaves the list empty. An exit button
// returns to the main menu.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeTextGismo.h"

#include <string>
#include <vector>

class OCredits : public OGismo {
public:
    struct sCreditData {
        std::string title;
        std::string name;
    };

    OCredits() = default;
    // Deletes the lines.
    ~OCredits() override;

    // The entries of the credits file at path for a locale; empty when the file cannot be read
    // or parsed, its first element is not "Credits" or the locale has no element.
    static std::vector<sCreditData> ReadCreditsFile(const char* path, const std::string& locale);
    // "missions/credits.xml" for the profile's Locale into entries.
    void LoadCreditsFile();

    // Reads the file, makes two lines per entry below the screen, the footer picture and the
    // exit button, then takes the key focus.
    void Create(OGismo* parent) override;
    using OGismo::Create;
    // Moves every line up a pixel, fades those above y 360, restarts once the last has gone.
    void Render() override;
    // The exit button sends MSG_MENU_MAIN.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    OButton exitButton;
    std::vector<OTrueTypeTextGismo*> lines; // title of entry k at 2k, its name at 2k + 1
    std::vector<sCreditData> entries;
    OPicture footerPicture;
};
