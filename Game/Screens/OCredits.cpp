/*
 * Reads the credits from an XML file and scrolls them up the screen. ReadCreditsFile turns the
 * locale's elements into title and name pairs, which LoadCreditsFile stores in entries. Create
 * then makes two centred text gismos per pair, kept in lines at 2k and 2k + 1. Each Render moves
 * every line up a pixel and asks the lines past FADE_LINE_Y to fade. Once the last line's alpha is
 * zero, every line goes back to its start with full alpha. The destructor deletes the lines that
 * Create allocated.
 */
#include "OCredits.h"

#include "MenuStyle.h"
#include "OFHelper.h"
#include "OProfile.h"
#include "OXmlDocument.h"

#include <cstring>

namespace {

// Lines fade once they have risen above this.
constexpr float FADE_LINE_Y = 360;
// Set as each line's fadeStep.
constexpr float LINE_FADE_STEP = 0.01f;

// Where the title of entry k starts; its name stands 30 pixels lower.
float TitleY(size_t k) {
    // Entries are 100 pixels apart and start at the bottom edge of the 600-pixel-high screen:
    // entry 0 at 600, entry 2 at 800.
    return float(600 + 100 * k);
}

} // namespace

OCredits::~OCredits() {
    for (OTrueTypeTextGismo* line : lines)
        delete line;
}

std::vector<OCredits::sCreditData> OCredits::ReadCreditsFile(const char* path,
                                                             const std::string& locale) {
    std::vector<sCreditData> read;
    OXmlDocument doc;
    if (!doc.Load(path))
        return read;
    const TiXmlElement* root = doc.FirstChildElement();
    if (!root || strcmp(root->Value(), "Credits") != 0)
        return read;
    // The locale string is used as the element name under the root.
    const TiXmlElement* language = root->FirstChildElement(locale.c_str());
    if (!language)
        return read;
    // The entries start with the locale's first node, which must be an element.
    const TiXmlNode* first = language->FirstChild();
    if (!first || !first->ToElement())
        return read;
    // NextSiblingElement skips comments and text, so only the first node has to be an element.
    for (const TiXmlElement* entry = first->ToElement(); entry; entry = entry->NextSiblingElement())
        read.push_back(
            sCreditData{doc.Text(entry->Attribute("title")), doc.Text(entry->Attribute("name"))});
    return read;
}

void OCredits::LoadCreditsFile() {
    // Each call replaces entries, so the file is read again every time the credits are created.
    entries = ReadCreditsFile(gFH.MakeFullPath("missions/credits.xml"), gProfile.Locale);
}

void OCredits::Create(OGismo* parent) {
    OGismo::Create(parent);
    SetPosition(0, 0, 800, 600);
    LoadCreditsFile();
    for (size_t k = 0; k < entries.size(); k++) {
        // y is the name's line; the title sits 30 pixels higher, at TitleY(k).
        const float y = TitleY(k) + 30;
        auto* title = new OTrueTypeTextGismo;
        title->Create(this, entries[k].title.c_str(), MENU_YELLOW, MENU_FONT, 24, 400, y - 30,
                      GISMO_ALIGN_CENTER);
        auto* name = new OTrueTypeTextGismo;
        name->Create(this, entries[k].name.c_str(), MENU_WHITE, MENU_FONT,
                     gProfile.MenuButtonFontSize, 400, y, GISMO_ALIGN_CENTER);
        // Title before name keeps the 2k and 2k + 1 order that Render uses to restart.
        for (OTrueTypeTextGismo* line : {title, name}) {
            line->mouseEnabled = false;
            line->fadeStep = LINE_FADE_STEP;
            lines.push_back(line);
        }
    }
    footerPicture.Create(this, "gui/mainmenu", "credits_trademark", GISMO_ALIGN_LEFT, "png", false);
    footerPicture.SetPosition(117, 556);
    exitButton.Create(this, "gui/buildmenu", "bm_exitbutton", "no_particle", false,
                      GISMO_ALIGN_LEFT);
    SetKeyFocus();
}

void OCredits::Render() {
    // Without entries there is nothing to move, and lines.back() below needs at least one line.
    if (lines.empty())
        return;
    for (OTrueTypeTextGismo* line : lines) {
        const float y = line->y;
        line->SetPosition(400, y - 1);
        // Only lines at full alpha get the request, so a line already fading or gone is not asked
        // again.
        if (y < FADE_LINE_Y && line->alpha == 1.0f)
            line->fadeOutRequest = true;
    }
    // The last line is the last entry's name, the lowest line, so it is the last to cross the fade
    // line and fade out.
    if (lines.back()->alpha != 0.0f)
        return;
    // Every line has gone: all pairs from the bottom again.
    for (size_t i = 0; i < lines.size(); i++) {
        // Line i belongs to entry i / 2 and is a name when i is odd: i = 3 goes to TitleY(1) + 30
        // = 730.
        lines[i]->SetPosition(400, TitleY(i / 2) + float(i % 2) * 30);
        lines[i]->alpha = 1.0f;
    }
}

bool OCredits::OnGismoCalling(OGismo* sender, int message, int) {
    if (message != MSG_BUTTON_CLICKED || sender != &exitButton)
        return false;
    // Nothing of this object is touched after the call.
    CallGismo(MSG_MENU_MAIN, 0); // the host deletes the credits
    return true;
}
