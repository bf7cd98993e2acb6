/*
 * Tests the diary panel's pages: notes at 0, mails at 1 and the world map above that, all built
 * from the profile's stored page, open mail, seen mails and fade flag. DiaryView takes the kingdom
 * view's part. It supplies objectives, replaces the diary when asked to rebuild and deletes it
 * when the diary reports its close, logging what it receives. Clicks that change the page or the
 * open mail make the view rebuild the diary. So tests fetch view.Diary() again after such clicks
 * instead of keeping the old pointer.
 */
#include "ODiary.h"

#include "FakeRunningGame.h"
#include "OGameViewBase.h"
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// A game view that keeps objectives and owns the diary as the kingdom view does: it replaces
// the diary on MSG_DIARY_REBUILD and deletes it on MSG_DIARY_CLOSED, and logs what reaches it.
class DiaryView : public OGameViewBase {
public:
    explicit DiaryView(Log* log) : log(log) {}

    const Objectives* GetObjectives() const override { return &objectives; }
    // Button-down messages are left out, so a click logs only what the diary itself raises.
    bool OnGismoCalling(OGismo* sender, int message, int value) override {
        if (message != MSG_BUTTON_DOWN)
            log->push_back("view msg " + std::to_string(message));
        if (message == MSG_DIARY_REBUILD) {
            // Open deletes the current diary, the one raising this message, and builds a fresh one
            // from the profile.
            Open();
            return true;
        }
        if (message == MSG_DIARY_CLOSED) {
            // Nulling the pointer lets Steps stop and lets tests see the diary is gone.
            delete diary;
            diary = nullptr;
            return true;
        }
        return OGameViewBase::OnGismoCalling(sender, message, value);
    }
    ODiary* Open() {
        delete diary;
        auto* made = new ODiary;
        diary = made;
        made->Create(this);
        made->SetPosition(0, 0, 800, 600);
        return made;
    }
    ODiary* Diary() { return static_cast<ODiary*>(diary); }

    Objectives objectives;
    Log* log;
};

class DiaryTest : public testing::Test {
protected:
    DiaryTest() {
        h.folders.Generate({"diary", "fonts"});
        gProfile.LoadOneMessageFile(h.folders.Data("missions/messages_global.xml").c_str());
        gProfile.LoadOneMessageFile(h.folders.Data("missions/01/messages_01.xml").c_str());
        view.Create(&h.win.win);
        view.SetPosition(0, 0, 800, 600);
        gProfile.Mission = 1;
        gProfile.DiaryPage = 0;
        gProfile.MailCount = 0;
        // ODiary::MAILS stands for no open mail, as the closing clicks show.
        gProfile.DiaryOpenMail = ODiary::MAILS;
        gProfile.DiaryFadeIn = true;
        for (bool& seen : gProfile.MailSeen)
            seen = false;
    }

    void Steps(int count) {
        // Stepping stops as soon as the view has deleted the diary.
        for (int i = 0; i < count && view.diary; i++)
            h.Step();
    }
    void Click(const OGismo& gismo) {
        const pos2 at = PanelHost::Middle(gismo);
        h.win.MouseMove(int(at.x), int(at.y));
        h.win.Click(int(at.x), int(at.y));
    }
    Log Take() {
        Log said;
        said.swap(log);
        return said;
    }
    static bool Shows(const OButton& button, const std::string& model) {
        return PanelHost::Shows(button.spriteNormal, "gui/diary", model + "_normal");
    }
    // The lines of every objective shown, as "text y" in grey or black.
    static Log Objectives(ODiary& diary) {
        Log lines;
        for (const auto& box : diary.objectiveLines) {
            for (const OTrueTypeTextGismo* line : box->lines) {
                // A red channel of 0.5 marks a grey line, and y is cut to whole pixels.
                const bool grey = line->text.colour.r == 0.5f;
                lines.push_back(line->GetText() + " " + std::to_string(int(line->y)) +
                                (grey ? " grey" : ""));
            }
        }
        return lines;
    }

    ScopedProfile profile;
    WidgetHarness h;
    Log log;
    // log is declared before running and view, which keep its address, so it is built before them
    // and destroyed after them.
    FakeRunningGame running{&log};
    DiaryView view{&log};
};

} // namespace

TEST_F(DiaryTest, TheStoredPageIsBuiltWithItsRibbonsAndCallback) {
    struct Case {
        int page;
        const char* event;   // raised when the page is built; null: none
        bool notes, mails;   // which ribbon is a button
        const char* picture; // the ribbon shown as the open page
    } cases[] = {
        {0, "event OnDiaryOpenedAtNotes", false, true, "diary_ribbon_notes_pic"},
        {1, "event OnDiaryOpenedAtMails", true, false, "diary_ribbon_mail_pic"},
        {2, nullptr, true, true, "diary_ribbon_worldmap_pic"},
        {7, nullptr, true, true, "diary_ribbon_worldmap_pic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        gProfile.DiaryPage = c.page;
        ODiary* diary = view.Open();
        // Pages 0 and 1 raise an opening event as they are built; page 2 and page 7 raise none.
        EXPECT_EQ(Take(), c.event ? Log{c.event} : Log{});
        EXPECT_TRUE(diary->background.sprite.IsValid());
        EXPECT_EQ(diary->exitRibbon.parent, diary);
        EXPECT_EQ(diary->notesRibbon.parent != nullptr, c.notes);
        EXPECT_EQ(diary->mailRibbon.parent != nullptr, c.mails);
        EXPECT_EQ(diary->worldMapRibbon.parent, nullptr) << "no page offers the world map";
        // Pages 2 and 7 both show the world-map ribbon picture as the open page.
        const OPicture* shown = c.page == 0   ? &diary->notesRibbonPicture
                                : c.page == 1 ? &diary->mailRibbonPicture
                                              : &diary->worldMapRibbonPicture;
        EXPECT_TRUE(PanelHost::Shows(shown->sprite, "gui/diary", c.picture));
        EXPECT_EQ(diary->ornament1.parent != nullptr, c.page == 0);
        EXPECT_EQ(diary->mailsBackground.parent != nullptr, c.page == 1);
        EXPECT_EQ(diary->worldMapBackground.parent != nullptr, c.page > 1);
        EXPECT_EQ(view.keyFocusChild, diary);
    }

    gProfile.DiaryPage = 0;
    ODiary* notes = view.Open();
    EXPECT_EQ(notes->pageTitle.GetText(), "Notes");
    EXPECT_EQ(notes->pageTitle.x + float(notes->pageTitle.width / 2), 236);
    EXPECT_EQ(notes->objectivesTitle.GetText(), "Objectives");
    ASSERT_FALSE(notes->notesText.lines.empty());
    EXPECT_EQ(notes->notesText.lines[0]->x, 97);
    EXPECT_EQ(notes->notesText.lines[0]->y, 210);
    // rfind from position 0 matches only at the start, so this tests a prefix.
    EXPECT_EQ(notes->notesText.lines[0]->GetText().rfind("The island", 0), 0u) << "m01_notes";

    gProfile.DiaryPage = 2;
    EXPECT_EQ(view.Open()->pageTitle.GetText(), "Worldmap");
}

TEST_F(DiaryTest, TheDiaryFadesInOnlyWhenTheProfileSaysSo) {
    for (bool fade : {true, false}) {
        gProfile.DiaryFadeIn = fade;
        EXPECT_EQ(view.Open()->fadeInRequest, fade);
    }
}

TEST_F(DiaryTest, ANewMailOpensAndASecondClickClosesItAsRead) {
    gProfile.DiaryPage = 1;
    gProfile.MailCount = 3;
    gProfile.MailSeen[0] = true;
    ODiary* diary = view.Open();
    Steps(12);
    // Icons are numbered from 01 by position. A seen mail shows the old icon, an unseen one the
    // new icon, and no fourth icon is attached for a count of 3.
    EXPECT_TRUE(Shows(diary->mailIcons[0], "diary_mail_old_01"));
    EXPECT_TRUE(Shows(diary->mailIcons[1], "diary_mail_new_02"));
    EXPECT_TRUE(Shows(diary->mailIcons[2], "diary_mail_new_03"));
    EXPECT_EQ(diary->mailIcons[3].parent, nullptr);
    EXPECT_EQ(diary->mailPaper.parent, nullptr);
    Take();

    // Opening an unseen mail marks it seen, stores its index and turns the next fade-in off. It
    // then asks the view to rebuild, which raises the mails event again.
    Click(diary->mailIcons[1]);
    EXPECT_TRUE(gProfile.MailSeen[1]);
    EXPECT_EQ(gProfile.DiaryOpenMail, 1);
    EXPECT_FALSE(gProfile.DiaryFadeIn);
    EXPECT_EQ(Take(), (Log{"view msg 87", "event OnDiaryOpenedAtMails"}));
    diary = view.Diary();
    EXPECT_FALSE(diary->fadeInRequest) << "a rebuild shows the page at once";
    EXPECT_TRUE(Shows(diary->mailIcons[1], "diary_mail_open_02"));
    EXPECT_TRUE(Shows(diary->mailPaper, "diary_mail_pap_02"));
    EXPECT_EQ(diary->mailPaper.particleProto, -1);

    // A second click on the open mail's icon puts MAILS back and shows the icon as old.
    Click(diary->mailIcons[1]);
    EXPECT_EQ(gProfile.DiaryOpenMail, ODiary::MAILS);
    diary = view.Diary();
    EXPECT_TRUE(Shows(diary->mailIcons[1], "diary_mail_old_02"));
    EXPECT_EQ(diary->mailPaper.parent, nullptr);

    // Opening another, then clicking its paper, closes it too.
    Click(diary->mailIcons[2]);
    EXPECT_EQ(gProfile.DiaryOpenMail, 2);
    Click(view.Diary()->mailPaper);
    EXPECT_EQ(gProfile.DiaryOpenMail, ODiary::MAILS);
    EXPECT_TRUE(Shows(view.Diary()->mailIcons[2], "diary_mail_old_03"));
}

TEST_F(DiaryTest, AnOpenMailLiesOnThePageAcrossFromItsIcon) {
    struct Case {
        int open;          // DiaryOpenMail
        const char* paper; // null: none
        float textX, salutationX;
    } cases[] = {
        {0, "diary_mail_pap_02", 430, 582},
        {7, "diary_mail_pap_02", 430, 582},
        {8, "diary_mail_pap_01", 106, 258},
        {15, "diary_mail_pap_01", 106, 258},
        {16, nullptr, 0, 0},
        {40, nullptr, 0, 0},
        {-1, nullptr, 0, 0},
    };
    gProfile.DiaryPage = 1;
    gProfile.MailCount = 2; // a paper is shown also for a mail not counted
    for (const Case& c : cases) {
        SCOPED_TRACE(c.open);
        gProfile.DiaryOpenMail = c.open;
        // Indices 0 to 7 show paper 02 with its text at x 430, and 8 to 15 paper 01 at x 106.
        // Sixteen and up, or negative, show none. So index 8 reads Mail 9 at x 106, with its
        // salutation centred at 258.
        ODiary* diary = view.Open();
        ASSERT_EQ(diary->mailPaper.parent != nullptr, c.paper != nullptr);
        if (!c.paper) {
            EXPECT_TRUE(diary->mailText.lines.empty());
            continue;
        }
        EXPECT_TRUE(Shows(diary->mailPaper, c.paper));
        ASSERT_FALSE(diary->mailText.lines.empty());
        EXPECT_EQ(diary->mailText.lines[0]->x, c.textX);
        EXPECT_EQ(diary->mailText.lines[0]->y, 239);
        EXPECT_EQ(diary->mailText.lines[0]->GetText(),
                  "Mail " + std::to_string(c.open + 1) + ": news from the capital.");
        EXPECT_EQ(diary->salutation.GetText(), "Dear friend,");
        EXPECT_EQ(diary->salutation.x + float(diary->salutation.width / 2), c.salutationX);
        EXPECT_EQ(diary->salutation.y, 167);
    }
}

TEST_F(DiaryTest, ObjectivesCompletedFirstAreLeftOutAndLaterOnesShownInGrey) {
    struct Case {
        bool a, b, c; // completed
        Log lines;
    } cases[] = {
        {false, false, false, {"Find a 210", "Build b 252", "Feed c 294"}},
        {true, false, false, {"Build b 210", "Feed c 252"}},
        {false, true, false, {"Find a 210", "Build b 252 grey", "Feed c 294"}},
        {true, true, false, {"Feed c 210"}},
        {true, false, true, {"Build b 210", "Feed c 252 grey"}},
        {true, true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << c.b << c.c);
        // Each objective maps an id to its completed flag and its text.
        view.objectives = {{"a", {c.a, "Find a"}}, {"b", {c.b, "Build b"}}, {"c", {c.c, "Feed c"}}};
        ODiary* diary = view.Open();
        // Completed objectives before the first open one are left out, later completed ones turn
        // grey, and lines stack 42 apart from 210. For true, false, true: a is dropped, b sits at
        // 210 and c is grey at 252.
        EXPECT_EQ(Objectives(*diary), c.lines);
        for (const auto& box : diary->objectiveLines)
            EXPECT_EQ(box->lines[0]->x, 440);
    }
}

TEST_F(DiaryTest, TheExitFadesOutAndThenReportsTheCloseWithTheNextOpeningFadingIn) {
    gProfile.DiaryFadeIn = false;
    ODiary* diary = view.Open();
    Steps(2);
    Take();
    Click(diary->exitRibbon);
    // Leaving sets the fade-in flag so the next opening fades in, even though this one did not.
    EXPECT_TRUE(gProfile.DiaryFadeIn);
    EXPECT_EQ(diary->resultCode, ODiary::CLOSING);
    // The close is reported only when the fade-out ends, between 5 and 15 steps after the click.
    Steps(5);
    ASSERT_EQ(view.diary, diary) << "still fading";
    EXPECT_LT(diary->alpha, 1.0f);
    Steps(10);
    EXPECT_EQ(view.diary, nullptr);
    EXPECT_EQ(Take(), (Log{"view msg 86"}));
}

TEST_F(DiaryTest, ARibbonClickDuringTheClosingFadeRebuildsAtOnceWithoutAFade) {
    ODiary* diary = view.Open();
    Steps(12);
    Click(diary->exitRibbon);
    Steps(3);
    Take();
    // Three steps into the closing fade, the ribbon click still switches the page and rebuilds at
    // once.
    Click(diary->mailRibbon);
    EXPECT_EQ(gProfile.DiaryPage, 1);
    EXPECT_EQ(Take(), (Log{"view msg 87", "event OnDiaryOpenedAtMails"}));
    ASSERT_NE(view.diary, nullptr);
    EXPECT_EQ(view.Diary()->resultCode, 0) << "a new diary";
    EXPECT_FALSE(view.Diary()->fadeInRequest);
    h.Step();
    EXPECT_EQ(view.Diary()->alpha, 1.0f);
    Steps(20);
    // The replaced diary's pending close never reaches the view, so the new diary stays.
    EXPECT_NE(view.diary, nullptr) << "the old diary's close is never reported";
    EXPECT_EQ(Take(), Log{});
}

TEST_F(DiaryTest, FromTheWorldMapBothRibbonsLeadBack) {
    for (int target : {0, 1}) {
        gProfile.DiaryPage = 2;
        ODiary* diary = view.Open();
        Take();
        // On the world-map page both ribbons are buttons.
        Click(target == 0 ? diary->notesRibbon : diary->mailRibbon);
        EXPECT_EQ(gProfile.DiaryPage, target);
        EXPECT_EQ(Take(), (Log{"view msg 87", target == 0 ? "event OnDiaryOpenedAtNotes"
                                                          : "event OnDiaryOpenedAtMails"}));
    }
    // The world-map ribbon is answered like the others, though no page shows it.
    ODiary* diary = view.Open();
    Take();
    // A click sent with the diary itself as sender is not taken as a ribbon and reaches the view
    // unchanged.
    diary->CallGismo(MSG_BUTTON_CLICKED, 0);
    EXPECT_EQ(Take(), (Log{"view msg 29"}));
    gProfile.DiaryPage = 0;
    diary = view.Open();
    Take();
    // No page attaches the world-map ribbon, so it cannot be clicked. Calling OnGismoCalling with
    // it as sender shows that it still selects page 2 and asks for a rebuild.
    EXPECT_TRUE(diary->OnGismoCalling(&diary->worldMapRibbon, MSG_BUTTON_CLICKED, 0));
    EXPECT_EQ(gProfile.DiaryPage, 2);
    EXPECT_EQ(Take(), (Log{"view msg 87"}));
}
