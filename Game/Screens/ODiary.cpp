/*
 * Builds one page of the diary from the profile and turns clicks into new profile state. Create
 * chooses the page from DiaryPage, so the pictures and buttons of the other pages are never
 * created. Ribbon and mail clicks write the page, the open mail and the mails seen to gProfile,
 * then call Rebuild. Rebuild clears DiaryFadeIn and asks the parent to swap in a new diary, which
 * appears without fading in. The exit ribbon fades the diary out and sets DiaryFadeIn so the next
 * opening fades in. The end of that fade sends MSG_DIARY_CLOSED.
 */
#include "ODiary.h"

#include "IRunningGame.h"
#include "OFHelper.h"
#include "OGameViewBase.h"

namespace {

constexpr const char* FOLDER = "gui/diary";
constexpr const char* FONT = "Harngton";
constexpr int PAGE_NOTES = 0;
constexpr int PAGE_MAILS = 1;
constexpr int PAGE_WORLD_MAP = 2;
// Mails up to this index open on the right-hand page, later ones on the left-hand page.
constexpr int LAST_RIGHT_HAND_MAIL = 7;

void RaiseEvent(const char* name) {
    // Without a running game no script event is raised.
    if (gRunningGame)
        gRunningGame->CallEventFunction(name);
}

void MakePicture(OPicture& picture, OGismo* parent, const char* name) {
    picture.Create(parent, FOLDER, name, GISMO_ALIGN_LEFT, "png", false);
}

void MakeButton(OButton& button, OGismo* parent, const char* name, const char* particle = nullptr) {
    button.Create(parent, FOLDER, name, particle, false, GISMO_ALIGN_LEFT);
}

} // namespace

void ODiary::Create(OGismo* parent) {
    OGismo::Create(parent);
    fadeInRequest = gProfile.DiaryFadeIn;
    MakePicture(background, this, "diary_background");
    MakeButton(exitRibbon, this, "diary_ribbon_exit");
    // Any value other than 0 or 1 builds the world map.
    if (gProfile.DiaryPage == PAGE_NOTES)
        CreateNotesPage();
    else if (gProfile.DiaryPage == PAGE_MAILS)
        CreateMailsPage();
    else
        CreateWorldMapPage();
    SetKeyFocus();
}

void ODiary::CreateNotesPage() {
    MakePicture(ornament1, this, "diary_ornament_01");
    MakePicture(ornament2, this, "diary_ornament_02");
    pageTitle.Create(this, gProfile.Messages["notes_title"].c_str(), textColour, FONT, 22, 236, 93,
                     GISMO_ALIGN_CENTER);
    objectivesTitle.Create(this, gProfile.Messages["objectives_title"].c_str(), textColour, FONT,
                           22, 551, 93, GISMO_ALIGN_CENTER);
    // Mission 3 gives the key "m03_notes".
    const std::string notes = Format("m%02u_notes", unsigned(gProfile.Mission));
    notesText.Create(this, gProfile.Messages[notes].c_str(), textColour, FONT, 15, 97, 210, 278, 2);

    // The objectives completed first are done with; the list starts at the first open one.
    const auto* view = dynamic_cast<const OGameViewBase*>(parent);
    const OGameViewBase::Objectives* objectives = view ? view->GetObjectives() : nullptr;
    if (objectives) {
        auto shown = objectives->begin();
        // Only the leading completed objectives are skipped. A completed one after the first open
        // one stays in the list and is drawn grey, so completed, completed, open, completed shows
        // the open one in row 0 and a grey one in row 1.
        while (shown != objectives->end() && shown->second.completed)
            ++shown;
        const kCol done{0.5f, 0.5f, 0.5f, 1};
        for (int k = 0; shown != objectives->end(); ++shown, k++) {
            auto line = std::make_unique<OTrueTypeTextBox>();
            line->Create(this, shown->second.text.c_str(),
                         shown->second.completed ? done : textColour, FONT, 18, 440,
                         float(210 + 42 * k), 248, 2);
            objectiveLines.push_back(std::move(line));
        }
    }

    MakePicture(notesRibbonPicture, this, "diary_ribbon_notes_pic");
    MakeButton(mailRibbon, this, "diary_ribbon_mail");
    RaiseEvent("OnDiaryOpenedAtNotes");
}

void ODiary::CreateMailsPage() {
    MakePicture(mailsBackground, this, "diary_mail_bg");
    // MailCount is bounded by MAILS as well, because mailIcons holds only MAILS buttons.
    for (int i = 0; i < gProfile.MailCount && i < MAILS; i++) {
        // The open mail's state wins over seen: an open mail shows "open" even when it has been
        // read.
        const char* state = i == gProfile.DiaryOpenMail ? "open"
                            : gProfile.MailSeen[i]      ? "old"
                                                        : "new";
        // The first, unseen mail gives "diary_mail_new_01".
        const std::string name = Format("diary_mail_%s_%02d", state, i + 1);
        MakeButton(mailIcons[i], this, name.c_str());
    }

    // The open mail lies on the page across from its icon, also when it is not (yet) counted.
    const int open = gProfile.DiaryOpenMail;
    // A negative index or MAILS means no mail is open, so neither paper nor text is made.
    if (open >= 0 && open < MAILS) {
        // For example, open 7 is on the right, with paper "pap_02" and text at x 430; open 8 is on
        // the left at x 106.
        const bool right = open <= LAST_RIGHT_HAND_MAIL;
        MakeButton(mailPaper, this, right ? "diary_mail_pap_02" : "diary_mail_pap_01",
                   "no_particle");
        const std::string key = Format("mail%02d", open + 1);
        mailText.Create(this, gProfile.Messages[key].c_str(), textColour, FONT, 14,
                        right ? 430.0f : 106.0f, 239, 280, 2);
        salutation.Create(this, gProfile.Messages["Dear Zoverove"].c_str(), textColour, FONT, 15,
                          right ? 582.0f : 258.0f, 167, GISMO_ALIGN_CENTER);
    }

    MakeButton(notesRibbon, this, "diary_ribbon_notes");
    MakePicture(mailRibbonPicture, this, "diary_ribbon_mail_pic");
    RaiseEvent("OnDiaryOpenedAtMails");
}

void ODiary::CreateWorldMapPage() {
    MakePicture(worldMapBackground, this, "diary_worldmap_bg");
    pageTitle.Create(this, "Worldmap", textColour, FONT, 22, 236, 93, GISMO_ALIGN_CENTER);
    MakeButton(notesRibbon, this, "diary_ribbon_notes");
    MakeButton(mailRibbon, this, "diary_ribbon_mail");
    MakePicture(worldMapRibbonPicture, this, "diary_ribbon_worldmap_pic");
}

bool ODiary::OnGismoCalling(OGismo* sender, int message, int) {
    // The end of the closing fade is checked before any click handling.
    if (message == MSG_FADE_OUT_DONE && sender == this && resultCode == CLOSING) {
        CallGismo(MSG_DIARY_CLOSED, 0); // the view deletes the diary
        return true;
    }
    if (message != MSG_BUTTON_CLICKED)
        return false;

    if (sender == &exitRibbon) {
        fadeOutRequest = true;
        resultCode = CLOSING;
        // Rebuild clears this flag, so closing has to set it again.
        gProfile.DiaryFadeIn = true; // the next opening fades in
        return true;
    }
    if (sender == &notesRibbon || sender == &mailRibbon || sender == &worldMapRibbon) {
        gProfile.DiaryPage = sender == &notesRibbon  ? PAGE_NOTES
                             : sender == &mailRibbon ? PAGE_MAILS
                                                     : PAGE_WORLD_MAP;
        Rebuild();
        return true;
    }
    if (sender == &mailPaper) {
        // MAILS is the index that means no mail is open.
        gProfile.DiaryOpenMail = MAILS;
        Rebuild();
        return true;
    }
    for (int i = 0; i < MAILS; i++) {
        if (sender != &mailIcons[i])
            continue;
        // A click marks the mail as seen, so its icon shows "old" once it is no longer open.
        gProfile.MailSeen[i] = true;
        // A second click on the open mail closes it.
        gProfile.DiaryOpenMail = gProfile.DiaryOpenMail == i ? MAILS : i;
        Rebuild();
        return true;
    }
    return false;
}

void ODiary::Rebuild() {
    // Cleared so that the replacing diary appears at once instead of fading in.
    gProfile.DiaryFadeIn = false;
    // Nothing of this object is touched after the call.
    CallGismo(MSG_DIARY_REBUILD, 0); // the view replaces the diary
}
