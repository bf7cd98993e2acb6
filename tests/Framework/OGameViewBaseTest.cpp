/*
 * Tests OGameViewBase, the in-game view that owns the message strip, the mini-game help and back
 * buttons, one dialog, one warning and pointers to panels opened over it. The fixture places a
 * probe gismo as the game under the harness window and creates the view under it. The view's pause
 * requests, messages bubbling up to the probe and events raised on the fake running game all land
 * in one shared log, so each test checks their order. MerchantView supplies the subclass hooks
 * that open the merchant screen and pause the clock.
 */
#include "OGameViewBase.h"

#include "FakeRunningGame.h"
#include "ODialog.h"
#include "OHelpScreen.h"
#include "OWarning.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// A view whose merchant-ship screen is a plain gismo that pauses the clock when it opens, as
// the kingdom view's does; the pauses it is asked for go into log ("pause 1").
class MerchantView : public OGameViewBase {
public:
    explicit MerchantView(Log* log) : log(log) {}
    // Stores the new screen in merchant, where the close handling and the tests look for it, and
    // then pauses.
    void ShowMerchantShipInside() override {
        merchant = new OGismo;
        merchant->Create(this);
        PauseKingdom(true);
    }
    void PauseKingdom(bool pause) override { log->push_back(pause ? "pause 1" : "pause 0"); }

    Log* log;
};

// A gismo that notes its deletion.
class NotedGismo : public OGismo {
public:
    // Counts deletions in a counter the test owns, so a test can tell whether the view or the test
    // deleted a panel.
    explicit NotedGismo(int* deleted) : deleted(deleted) {}
    ~NotedGismo() override { ++*deleted; }
    int* deleted;
};

// The view under a probe that logs what bubbles out of it ("game msg 33 1"); the view's pauses
// and the running game log into the same list.
class GameViewBaseTest : public testing::Test {
protected:
    GameViewBaseTest() {
        // Only fonts are generated here, so sprites stay missing unless a test adds the gameview
        // data.
        h.folders.Generate({"fonts"});
        game.At(&h.win.win, 0, 0, 800, 600);
        view.Create(&game);
    }
    // Opens a script dialog and forgets what that logged.
    ODialog* OpenScriptDialog(const char* kind) {
        // Opening logs a pause and a bar message; clearing the log leaves only what the answer
        // causes.
        view.ShowScriptDialog("Ship", "Ahoy", "Zoverove", kind);
        log.clear();
        return view.dialog;
    }
    // The dialog's answer, sent as the dialog sends it.
    void Answer(ODialog* dialog, int button) {
        dialog->CallGismo(MSG_SCRIPT_DIALOG_CLOSED, button);
    }
    int Warnings() const {
        int count = 0;
        // Counts warnings among the view's direct children, showing whether a replaced warning
        // lingers.
        for (OGismo* c = view.firstChild; c; c = c->nextSibling)
            count += dynamic_cast<OWarning*>(c) != nullptr;
        return count;
    }

    // Members are built in this order and destroyed in reverse, so the profile and harness outlive
    // the game probe and the view.
    ScopedProfile profile;
    WidgetHarness h;
    Log log;
    FakeRunningGame running{&log};
    OProbeGismo game{"game", &log};
    MerchantView view{&log};
};

} // namespace

TEST_F(GameViewBaseTest, CreateLeavesTheStripAndTheMiniGameButtonsHidden) {
    EXPECT_EQ(view.messageStrip.parent, &view);
    EXPECT_FALSE(view.messageStrip.visible);
    EXPECT_FALSE(view.messageStripText.visible);
    // The strip and both buttons get fixed positions even though they start hidden.
    EXPECT_EQ(view.messageStrip.x, 156);
    EXPECT_EQ(view.messageStrip.y, 578);
    EXPECT_FALSE(view.helpButton.visible);
    EXPECT_EQ(view.helpButton.x, 737);
    EXPECT_EQ(view.helpButton.y, 12);
    EXPECT_FALSE(view.backButton.visible);
    EXPECT_EQ(view.backButton.x, 18);
    EXPECT_EQ(view.backButton.y, 8);
    // The script-log line exists only with the developer flag.
    EXPECT_EQ(view.scriptLogLine.parent, nullptr);
    view.SetScriptLog("ignored");
    EXPECT_EQ(view.scriptLogLine.GetText(), "");

    // With the developer flag set, a new view parents the script-log line and shows placeholder
    // text until SetScriptLog replaces it.
    gProfile.ScriptLog = true;
    OGameViewBase logged;
    logged.Create(&game);
    EXPECT_EQ(logged.scriptLogLine.GetText(), "DebugSciptText");
    logged.SetScriptLog("OnEverySecond");
    EXPECT_EQ(logged.scriptLogLine.GetText(), "OnEverySecond");
}

TEST_F(GameViewBaseTest, TheViewsOwnDialogsTakeTheirPanelAndBoxByKind) {
    struct Case {
        const char* kind;
        const char* panel;
        float textX, x, y;
        int width, height;
    } cases[] = {
        {"Exit", "warning_basepanel", 0, 192, 230, 420, 232},
        {"Failure", "warning_basepanel", 0, 192, 230, 420, 232},
        {"ExitToMainMenu", "warning_basepanel", 0, 192, 230, 420, 232},
        {"Pirate", "dialog_basepanel", 40, 163, 114, 503, 373},
        {"OK", "dialog_basepanel", 40, 163, 114, 503, 373},
    };
    // Warning-style kinds (Exit, Failure, ExitToMainMenu) get the warning panel in a 420 by 232
    // box at 192,230 with no text inset; the other kinds get the dialog panel, 503 by 373 at
    // 163,114, with text inset 40 on both axes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        view.ShowDialogInternal("Name", "Text", "Zoverove", c.kind);
        ODialog* dialog = view.dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parent, &view);
        EXPECT_EQ(dialog->props.panel, c.panel);
        EXPECT_EQ(dialog->props.textX, c.textX);
        EXPECT_EQ(dialog->props.textY, c.textX);
        EXPECT_EQ(dialog->props.closeMessage, MSG_DIALOG_CLOSED);
        EXPECT_EQ(dialog->props.text, "Text");
        EXPECT_EQ(dialog->x, c.x);
        EXPECT_EQ(dialog->y, c.y);
        EXPECT_EQ(dialog->width, c.width);
        EXPECT_EQ(dialog->height, c.height);
    }
    // One dialog at a time, neither pausing nor touching the bars.
    int dialogs = 0;
    // Each ShowDialogInternal replaces the previous dialog, so after five opens exactly one
    // ODialog child is left, and none of them paused the game or messaged it.
    for (OGismo* c = view.firstChild; c; c = c->nextSibling)
        dialogs += dynamic_cast<ODialog*>(c) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(ProbeMessages(log).empty());
}

TEST_F(GameViewBaseTest, AScriptDialogPausesAndHidesTheBars) {
    view.ShowScriptDialog("Ship", "Ahoy", "Zoverove", "Merchant");
    ASSERT_NE(view.dialog, nullptr);
    EXPECT_EQ(view.dialog->props.closeMessage, MSG_SCRIPT_DIALOG_CLOSED);
    EXPECT_EQ(view.dialog->props.panel, "dialog_basepanel");
    EXPECT_EQ(view.dialog->x, 163);
    EXPECT_EQ(view.dialog->width, 503);
    // The pause is logged before the game probe receives message 33 with 0, which hides the bars;
    // closing sends it with 1.
    EXPECT_EQ(ProbeMessages(log), (Log{"pause 1", "game msg 33 0"}));
}

TEST_F(GameViewBaseTest, ClosingAScriptDialogResumesShowsTheBarsAndRaisesItsCallback) {
    struct Case {
        const char* kind;
        int button;
        bool diaryOpen;
        Log expected;
    } cases[] = {
        {"Next", 1, false, {"pause 0", "game msg 33 1", "event OnDialogClosed_Ship"}},
        {"Pirate", 2, false, {"pause 0", "game msg 33 1", "event OnDialogClosed2ndButton_Ship"}},
        // The merchant screen opened by the first callback keeps the game paused, bars hidden.
        {"Merchant",
         1,
         false,
         {"pause 0", "event OnDialogClosed_InternalMerchant", "pause 1",
          "event OnDialogClosed_Ship"}},
        {"Merchant",
         2,
         false,
         {"pause 0", "event OnDialogClosed2ndButton_InternalMerchant", "game msg 33 1",
          "event OnDialogClosed2ndButton_Ship"}},
        // Behind an open panel the game stays paused and the bars hidden.
        {"Next", 1, true, {"event OnDialogClosed_Ship"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.button));
        int deleted = 0;
        if (c.diaryOpen) {
            view.diary = new NotedGismo(&deleted);
            view.diary->Create(&view);
        }
        // For Merchant the internal merchant callback runs first; on button 1 the merchant screen
        // opens, logged as pause 1, and the bar message is withheld, while on button 2 the bars
        // are shown before the callback named after the dialog.
        Answer(OpenScriptDialog(c.kind), c.button);
        EXPECT_EQ(ProbeMessages(log), c.expected);
        EXPECT_EQ(view.dialog, nullptr);
        for (OGismo** panel : {&view.merchant, &view.diary}) {
            delete *panel;
            *panel = nullptr;
        }
        // The diary is deleted by this loop, not by the close, so exactly one deletion is counted
        // when a diary was open; clearing both pointers keeps a case's panels from reaching the
        // next case.
        EXPECT_EQ(deleted, c.diaryOpen ? 1 : 0);
    }
}

TEST_F(GameViewBaseTest, ADialogOpenedByACloseCallbackSurvives) {
    for (const char* opener : {"OnDialogClosed_InternalMerchant", "OnDialogClosed_Ship"}) {
        SCOPED_TRACE(opener);
        // The named callback opens a second dialog while the first is still closing; at either
        // callback the new dialog must stay the view's current dialog, parented to it and modal.
        running.onEvent = [&](const std::string& name) {
            if (name == opener)
                view.ShowScriptDialog("Next", "More", "Zoverove", "OK");
        };
        ODialog* closing = OpenScriptDialog("Merchant");
        Answer(closing, 1);
        ASSERT_NE(view.dialog, nullptr);
        EXPECT_EQ(view.dialog->props.name, "Next");
        EXPECT_EQ(view.dialog->parent, &view);
        EXPECT_EQ(h.win->ModalGismo, view.dialog);
        // Button 1 on a Merchant dialog leaves a merchant screen open, which the next round must
        // not inherit.
        delete view.merchant;
        view.merchant = nullptr;
    }
}

TEST_F(GameViewBaseTest, CloseMessagesWithoutADialogAndOtherMessagesBubble) {
    // A script-close message with no dialog open is not consumed and reaches the game; a close
    // from the view's own dialog also bubbles up and leaves that dialog open.
    view.CallGismo(MSG_SCRIPT_DIALOG_CLOSED, 1);
    view.ShowDialogInternal("Own", "Text", "Zoverove", "OK");
    view.dialog->CallGismo(MSG_DIALOG_CLOSED, 1);
    EXPECT_EQ(ProbeMessages(log), (Log{"game msg 85 1", "game msg 84 1"}));
    EXPECT_NE(view.dialog, nullptr);
}

TEST_F(GameViewBaseTest, ASecondWarningReplacesTheFirst) {
    gProfile.Messages["hint_a"] = "Build a farm";
    view.ShowWarning("hint_a");
    OWarning* first = view.warning;
    ASSERT_NE(first, nullptr);
    // Warnings sit in a fixed 416 by 125 box at 190,68.
    EXPECT_EQ(first->x, 190);
    EXPECT_EQ(first->y, 68);
    EXPECT_EQ(first->width, 416);
    EXPECT_EQ(first->height, 125);
    // A second warning replaces the first rather than stacking; HideWarning clears warningText
    // even when no warning is shown.
    view.ShowWarning("hint_b");
    EXPECT_NE(view.warning, nullptr);
    EXPECT_EQ(view.warningText, "hint_b");
    EXPECT_EQ(Warnings(), 1);
    view.HideWarning();
    EXPECT_EQ(view.warning, nullptr);
    EXPECT_EQ(view.warningText, "");
    EXPECT_EQ(Warnings(), 0);
    view.warningText = "stale";
    view.HideWarning();
    EXPECT_EQ(view.warningText, "");
}

TEST_F(GameViewBaseTest, TheStripHidesFiveHundredStepsAfterItWasLastShown) {
    gProfile.Messages["built"] = "The farm is ready";
    view.ShowMessageStrip("built");
    EXPECT_TRUE(view.messageStrip.visible);
    EXPECT_EQ(view.messageStripText.GetText(), "The farm is ready");
    for (int i = 0; i < 300; i++)
        h.Step();
    EXPECT_TRUE(view.messageStripText.blinking);
    // An unknown key shows empty text and leaves an entry for that key in Messages.
    view.ShowMessageStrip("missing");
    EXPECT_EQ(view.messageStripText.GetText(), "");
    EXPECT_EQ(gProfile.Messages.count("missing"), 1u);
    // Showing again restarts the count: the strip is still up after 499 steps, and at the 500th it
    // hides, stops blinking, clears its text and resets stripSteps.
    view.ShowMessageStrip("built");
    for (int i = 0; i < 499; i++)
        h.Step();
    EXPECT_TRUE(view.messageStrip.visible);
    EXPECT_TRUE(view.messageStripText.visible);
    h.Step();
    EXPECT_FALSE(view.messageStrip.visible);
    EXPECT_FALSE(view.messageStripText.visible);
    EXPECT_FALSE(view.messageStripText.blinking);
    EXPECT_EQ(view.messageStripText.GetText(), "");
    EXPECT_EQ(view.stripSteps, 0);
}

TEST_F(GameViewBaseTest, TheViewDeletesWhatIsOpenOverIt) {
    int deleted = 0;
    auto* base = new OGameViewBase;
    base->Create(&game);
    // Five panels, a help screen, a warning and a dialog are open when the view is deleted; the
    // counter shows the five panels go with it, the game is left with only the fixture's view, and
    // no modal gismo remains.
    for (OGismo** panel :
         {&base->buildMenu, &base->diary, &base->merchant, &base->chest, &base->cutscene}) {
        *panel = new NotedGismo(&deleted);
        (*panel)->Create(base);
    }
    base->helpScreen = new OHelpScreen;
    base->helpScreen->Create(base, MINIGAME_FARM);
    base->ShowWarning("hint");
    base->ShowDialogInternal("Own", "Text", "Zoverove", "OK");
    delete base;
    EXPECT_EQ(deleted, 5);
    EXPECT_EQ(game.firstChild, &view);
    EXPECT_EQ(h.win->ModalGismo, nullptr);
}

TEST_F(GameViewBaseTest, TheSampleDataHoldsTheStripAndTheMiniGameButtons) {
    h.folders.Generate({"gameview"});
    OGameViewBase sample;
    sample.Create(&game);
    // With the gameview data generated, the strip and button sprites load, and the strip's width
    // places its centre at x 400.
    EXPECT_TRUE(sample.messageStrip.sprite.IsValid());
    EXPECT_TRUE(sample.helpButton.spriteNormal.IsValid());
    EXPECT_TRUE(sample.backButton.spriteNormal.IsValid());
    // The strip is centred under the text's x 400.
    EXPECT_EQ(sample.messageStrip.x + sample.messageStrip.width / 2, 400);
}
