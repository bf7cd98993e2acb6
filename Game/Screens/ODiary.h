#pragma once
// The diary: the full-window book of the mission with a notes page (the mission's notes and its
// objectives), a mails page (the mails received, one of them open for reading) and a world-map
// page. Ribbons switch the pages and one closes the book.
//
// The diary keeps no state: the page, the open mail, the mails read and whether the book fades
// in are the profile's. A page or mail change stores the new state and asks the kingdom view to
// build a new diary (MSG_DIARY_REBUILD); the exit ribbon fades the book out and then reports
// MSG_DIARY_CLOSED. No page offers a ribbon to the world map: that page opens only from a stored
// page other than the notes and the mails.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"
#include "OProfile.h"
#include "OTrueTypeTextBox.h"
#include "OTrueTypeTextGismo.h"

#include <memory>
#include <vector>

class ODiary : public OGismo {
public:
    // The user tag while the closing fade-out runs.
    static constexpr int CLOSING = 1;
    static constexpr int MAILS = OProfile::MAIL_COUNT;

    ODiary() = default;
    ~ODiary() override = default;

    // Under parent (the kingdom view, whose objectives the notes page lists): fades in when the
    // profile's DiaryFadeIn is set, builds the page of DiaryPage (0 notes, 1 mails, any other
    // the world map) and takes the key focus.
    void Create(OGismo* parent) override;
    // The ribbons, the mail icons and the open mail, and the closing fade-out's end.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    void CreateNotesPage();
    void CreateMailsPage();
    void CreateWorldMapPage();

    OPicture background;
    OPicture ornament1;
    OPicture ornament2;
    OTrueTypeTextGismo pageTitle;
    OTrueTypeTextBox notesText;
    OTrueTypeTextGismo objectivesTitle;
    std::vector<std::unique_ptr<OTrueTypeTextBox>> objectiveLines;
    kCol textColour{0, 0, 0, 1};
    OButton exitRibbon;
    OButton notesRibbon;
    OPicture notesRibbonPicture;
    OPicture mailsBackground;
    OButton mailRibbon;
    OPicture mailRibbonPicture;
    OButton mailIcons[MAILS];
    OButton mailPaper; // the open mail; a click closes it
    OTrueTypeTextBox mailText;
    OTrueTypeTextGismo salutation;
    OPicture worldMapBackground;
    OButton worldMapRibbon; // answered, though no page makes it
    OPicture worldMapRibbonPicture;

private:
    // Stores a page or mail change and asks for the rebuild.
    void Rebuild();
};
