/*
 * Tests ODialog. Create builds a modal panel with a portrait, wrapped text and one or two labelled
 * buttons, laid out by the record's kind. The dialog answers its opener with the record's close
 * message and the pressed button's number, 1 or 2. The fixture's opener deletes the dialog inside
 * that answer handler, so the answer path must survive its own dialog being deleted. For the first
 * button, the exit kinds answer at once from the click. Every other answer waits about ten steps
 * for the fade-out, and a later click during that fade replaces the pending answer.
 */
#include "ODialog.h"

#include "OProfile.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// The dialog sprites as empty ("NULL") sprites with sizes and places, so that layouts and
// clicks work without pictures.
const char* const kDialogGlyphs =
    "[dialog_basepanel]\nSpriteFontFile=NULL\nWidth=503\nHeight=373\n"
    "[warning_basepanel]\nSpriteFontFile=NULL\nWidth=420\nHeight=232\nIngameX=1\nIngameY=2\n"
    "[pir_basepanel]\nSpriteFontFile=NULL\nWidth=460\nHeight=232\n"
    "[Zoverove]\nSpriteFontFile=NULL\nWidth=100\nHeight=150\nIngameX=330\nIngameY=20\n"
    "[dialog_basebutton_normal]\nSpriteFontFile=NULL\nWidth=120\nHeight=40\nIngameX=190\n"
    "IngameY=300\n"
    "[pir_basebutton_pay_normal]\nSpriteFontFile=NULL\nWidth=100\nHeight=40\nIngameX=60\n"
    "IngameY=170\n"
    "[pir_basebutton_refuse_normal]\nSpriteFontFile=NULL\nWidth=100\nHeight=40\nIngameX=260\n"
    "IngameY=170\n"
    "[merch_basebutton_yes_normal]\nSpriteFontFile=NULL\nWidth=100\nHeight=40\nIngameX=70\n"
    "IngameY=175\n"
    "[merch_basebutton_later_normal]\nSpriteFontFile=NULL\nWidth=100\nHeight=40\nIngameX=270\n"
    "IngameY=175\n";

// An opener at (0, 0) that places its dialog at (100, 150) and deletes it when the answer
// arrives, as the game views do.
class DialogTest : public testing::Test {
protected:
    // The fonts let text lines be measured. The message table maps ids to labels, for example
    // "Yes" to "Oui", so a translated label can be told apart from a raw id.
    DialogTest() {
        h.folders.Generate({"fonts"});
        h.folders.WriteData("models/gui/dialog/_glyphs.ini", kDialogGlyphs);
        gProfile.Messages = {
            {"Yes", "Oui"},          {"No", "Non"},
            {"Ok", "D'accord"},      {"Pay", "Payer"},
            {"Refuse", "Non merci"}, {"msg_goto_mainmenu_mini", "Progress is kept."}};
        opener.At(&h.win.win, 0, 0, 800, 600);
        // Only the two close messages are claimed. The step count is recorded before the delete so
        // that timing can be checked afterwards.
        opener.onMessage = [this](OGismo* sender, int message, int value) {
            if (message != MSG_DIALOG_CLOSED && message != MSG_SCRIPT_DIALOG_CLOSED)
                return false;
            EXPECT_EQ(sender, dialog);
            answers.push_back({message, value});
            answeredAtStep.push_back(steps);
            delete dialog;
            dialog = nullptr;
            return true;
        };
    }
    // gProfile is global, so its message table is cleared here; otherwise it would carry over into
    // later tests.
    ~DialogTest() override {
        delete dialog;
        gProfile.Messages.clear();
    }

    // A Pirate dialog gets the 460-wide pirate panel and every other kind gets the 503-wide base
    // panel.
    ODialog* Open(const std::string& kind, int closeMessage = MSG_DIALOG_CLOSED) {
        sDialogProp props;
        props.name = "Name";
        props.text = "Do you want to leave?";
        props.portrait = "Zoverove";
        props.kind = kind;
        props.panel = kind == "Pirate" ? "pir_basepanel" : "dialog_basepanel";
        props.textX = 40;
        props.textY = 45;
        props.closeMessage = closeMessage;
        dialog = new ODialog;
        dialog->Create(&opener, props);
        // Placing the dialog at (100, 150) after Create moves only its origin; the tests check
        // child positions relative to the dialog.
        dialog->SetPosition(100, 150, 503, 373);
        return dialog;
    }
    // The fixture's step counter is what answeredAtStep records.
    void Step(int count = 1) {
        for (int i = 0; i < count; i++) {
            steps++;
            h.Step();
        }
    }
    // A click in the middle of a button of the open dialog.
    void Click(const OButton& button) {
        float x, y;
        button.GetRenderPosition(x, y);
        // For example, the 120 x 40 base button at (190, 300) inside the dialog at (100, 150)
        // renders at (290, 450) and is clicked at (350, 470).
        const int cx = int(x) + button.width / 2;
        const int cy = int(y) + button.height / 2;
        // The mouse is moved onto the button before the press, as in the button tests.
        h.win.MouseMove(cx, cy);
        h.win.Click(cx, cy);
    }

    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo opener{"opener", &log};
    ODialog* dialog = nullptr;
    std::vector<std::pair<int, int>> answers;
    std::vector<int> answeredAtStep;
    int steps = 0;
};

using Answers = std::vector<std::pair<int, int>>;

} // namespace

TEST_F(DialogTest, EachKindHasItsLayout) {
    struct Case {
        const char* kind;
        bool atOnce;
        float textY;   // the first line's top
        bool centred;  // lines centred on x 208, else starting at the record's x 40
        pos2 portrait; // relative to the dialog
        const char* first;
        pos2 firstAt;
        const char* second; // null: no second button
        pos2 secondAt;
    };
    // The exit kinds move the portrait to (312, -148) and the buttons to (35, 84) and (235, 84),
    // ignoring the base button glyph's (190, 300). Failure's single button takes the second place.
    // Pirate and Merchant use their own glyphs' places.
    const Case cases[] = {
        {"ExitToMainMenu", true, 35, true, {312, -148}, "Oui", {35, 84}, "Non", {235, 84}},
        {"Exit", true, 40, true, {312, -148}, "Oui", {35, 84}, "Non", {235, 84}},
        {"Failure", true, 27, true, {312, -148}, "D'accord", {235, 84}, nullptr, {}},
        {"Pirate", false, 45, false, {330, 20}, "Payer", {60, 170}, "Non merci", {260, 170}},
        // "Later" has no text: the id itself is the label.
        {"Merchant", false, 45, false, {330, 20}, "Oui", {70, 175}, "Later", {270, 175}},
        {"Thanks!", false, 45, false, {330, 20}, "Thanks!", {190, 300}, nullptr, {}},
        // Kinds are compared exactly; the label of any other kind is the kind itself.
        {"exit", false, 45, false, {330, 20}, "exit", {190, 300}, nullptr, {}},
        {"", false, 45, false, {330, 20}, "", {190, 300}, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Open(c.kind);
        // In these cases only ExitToMainMenu, Exit and Failure answer at once.
        EXPECT_EQ(dialog->answerAtOnce, c.atOnce);
        EXPECT_EQ(dialog->props.kind, c.kind);
        EXPECT_EQ(dialog->panel.parent, dialog);
        EXPECT_EQ(dialog->panel.width, c.kind == std::string("Pirate") ? 460 : 503);

        ASSERT_EQ(dialog->text.lines.size(), 1u);
        const OTrueTypeTextGismo* line = dialog->text.lines[0];
        EXPECT_EQ(line->GetText(), "Do you want to leave?");
        EXPECT_EQ(line->y, c.textY);
        EXPECT_EQ(line->x, c.centred ? float(208 - line->width / 2) : 40.0f);
        EXPECT_EQ(line->parent, dialog);

        // Only ExitToMainMenu adds a second line. It shows the msg_goto_mainmenu_mini text at y 60
        // with a red component of 0.
        const bool second = c.kind == std::string("ExitToMainMenu");
        ASSERT_EQ(dialog->secondLine.lines.size(), second ? 1u : 0u);
        if (second) {
            const OTrueTypeTextGismo* mini = dialog->secondLine.lines[0];
            EXPECT_EQ(mini->GetText(), "Progress is kept.");
            EXPECT_EQ(mini->y, 60);
            EXPECT_EQ(mini->x, float(208 - mini->width / 2));
            EXPECT_EQ(mini->text.colour.r, 0);
        }

        EXPECT_EQ(dialog->portrait.x, c.portrait.x);
        EXPECT_EQ(dialog->portrait.y, c.portrait.y);
        EXPECT_EQ(dialog->firstButton.label.text, c.first);
        EXPECT_EQ(dialog->firstButton.x, c.firstAt.x);
        EXPECT_EQ(dialog->firstButton.y, c.firstAt.y);
        EXPECT_EQ(dialog->firstButton.labelSize, 26);
        // A button the kind does not use is left without a parent instead of being hidden under
        // the dialog.
        EXPECT_EQ(dialog->secondButton.parent, c.second ? dialog : nullptr);
        if (c.second) {
            EXPECT_EQ(dialog->secondButton.label.text, c.second);
            EXPECT_EQ(dialog->secondButton.x, c.secondAt.x);
            EXPECT_EQ(dialog->secondButton.y, c.secondAt.y);
        }

        // Modal, with the key focus, fading in.
        EXPECT_EQ(h.win->ModalGismo, dialog);
        EXPECT_EQ(opener.keyFocusChild, dialog);
        EXPECT_TRUE(dialog->fadeInRequest);
        // Deleting the dialog must release the modal slot and take every child it added to the
        // opener.
        delete dialog;
        dialog = nullptr;
        EXPECT_EQ(h.win->ModalGismo, nullptr);
        EXPECT_EQ(opener.firstChild, nullptr) << "every part goes with the dialog";
    }
}

TEST_F(DialogTest, EveryKindAnswersOnceByItsPathAndTiming) {
    struct Case {
        const char* kind;
        int button; // 1 first, 2 second
        bool atOnce;
    };
    const Case cases[] = {
        {"ExitToMainMenu", 1, true}, {"Exit", 1, true},
        {"Failure", 1, true},        {"ExitToMainMenu", 2, false},
        {"Exit", 2, false},          {"Pirate", 1, false},
        {"Pirate", 2, false},        {"Merchant", 1, false},
        {"Merchant", 2, false},      {"OK", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " button " + std::to_string(c.button));
        answers.clear();
        answeredAtStep.clear();
        // The script close message is used so that the test shows the record's close message, not
        // a fixed one, is what is sent.
        Open(c.kind, MSG_SCRIPT_DIALOG_CLOSED);
        // Fifteen steps is more than the eleven the fade-in needs.
        Step(15); // fully faded in
        // The counter is reset so that the recorded answer step counts from the click.
        steps = 0;
        Click(c.button == 1 ? dialog->firstButton : dialog->secondButton);
        // Only the first button of an exit kind takes this path; their second button fades like
        // any other kind.
        if (c.atOnce) {
            // Sent from the click itself, before any fade.
            EXPECT_EQ(answers, (Answers{{MSG_SCRIPT_DIALOG_CLOSED, 1}}));
            EXPECT_EQ(dialog, nullptr);
            continue;
        }
        EXPECT_TRUE(answers.empty());
        EXPECT_TRUE(dialog->fadeOutRequest);
        // No answer after 9 steps and one after 12, recorded at step 10 or 11, so the fade-out
        // ends in that window.
        Step(9);
        EXPECT_TRUE(answers.empty()) << "still fading out";
        Step(3);
        EXPECT_EQ(answers, (Answers{{MSG_SCRIPT_DIALOG_CLOSED, c.button}}));
        ASSERT_EQ(answeredAtStep.size(), 1u);
        EXPECT_GE(answeredAtStep[0], 10);
        EXPECT_LE(answeredAtStep[0], 11);
        EXPECT_EQ(dialog, nullptr);
    }
    EXPECT_EQ(h.win->ModalGismo, nullptr);
}

TEST_F(DialogTest, ALaterClickDuringTheFadeOutReplacesTheAnswer) {
    Open("Merchant");
    Step(15);
    Click(dialog->secondButton);
    // The click on the first button comes three steps into the fade. The pending answer 2 becomes
    // 1, and only one answer is ever sent.
    Step(3);
    Click(dialog->firstButton);
    Step(12);
    EXPECT_EQ(answers, (Answers{{MSG_DIALOG_CLOSED, 1}}));

    // On an at-once kind the first button answers at once even while the second fades out.
    Open("Exit");
    Step(15);
    Click(dialog->secondButton);
    Step(3);
    Click(dialog->firstButton);
    EXPECT_EQ(answers, (Answers{{MSG_DIALOG_CLOSED, 1}, {MSG_DIALOG_CLOSED, 1}}));
}

TEST_F(DialogTest, TheDialogFadesInAndTakesAllMouseInput) {
    OProbeGismo behind{"behind", &log};
    behind.At(&opener, 0, 0, 800, 600);
    // A capturing gismo behind the dialog shows that a modal dialog wins over it.
    behind.captures = true;
    Open("Failure");
    // During the fade-in the panel and buttons take the dialog's alpha on every step, and after
    // eleven steps the fade has ended.
    for (int i = 0; i < 11; i++) {
        EXPECT_EQ(dialog->firstButton.alpha, dialog->alpha);
        EXPECT_EQ(dialog->panel.alpha, dialog->alpha);
        Step();
    }
    EXPECT_EQ(dialog->alpha, 1);
    EXPECT_EQ(dialog->fadeState, 0);

    // Beside the dialog the click goes to the dialog, never to the gismo behind it.
    log.clear();
    // (5, 5) lies outside the dialog at (100, 150), yet the dialog still becomes the gismo under
    // the mouse.
    h.win.MouseMove(5, 5);
    h.win.Click(5, 5);
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("behind", 0), std::string::npos) << line;
    EXPECT_EQ(h.win->MEGismo, dialog);
    EXPECT_TRUE(answers.empty());

    // Keys go to the dialog and on up to the opener.
    opener.takesKeys = true;
    h.win.Key(EVENT_KEYDOWN, K_VK_ESCAPE);
    EXPECT_EQ(log.back(), "opener keydown " + std::to_string(K_VK_ESCAPE));

    // The buttons answer already during the fade-in.
    delete dialog;
    // One step into a fresh fade-in, the first button already answers.
    Open("Failure");
    Step();
    Click(dialog->firstButton);
    EXPECT_EQ(answers, (Answers{{MSG_DIALOG_CLOSED, 1}}));
    EXPECT_EQ(h.win->ModalGismo, nullptr);
}

TEST_F(DialogTest, DeletingAnEarlierDialogLeavesTheNewOneModal) {
    ODialog* first = Open("Exit");
    // Clearing the fixture's pointer keeps the first dialog from being deleted twice, because the
    // test deletes it itself.
    dialog = nullptr;
    Open("Failure");
    // Deleting the older dialog must not clear the modal slot that the newer one holds.
    delete first;
    EXPECT_EQ(h.win->ModalGismo, dialog);
}

TEST(DialogSampleData, EveryKindFindsItsSpritesAndTexts) {
    WidgetHarness h;
    // Unlike the fixture, this test uses the generated sample sprites and the global message file,
    // so the labels here are the sample texts.
    h.folders.Generate({"fonts", "dialog"}, true);
    gProfile.LoadOneMessageFile(h.folders.Data("missions/messages_global.xml").c_str());
    const struct {
        const char *kind, *panel, *portrait, *first, *second;
    } cases[] = {
        {"ExitToMainMenu", "warning_basepanel", "Zoverove", "Yes", "No"},
        {"Failure", "warning_basepanel", "Zoverove", "Ok", nullptr},
        {"Pirate", "pir_basepanel", "pirate03", "Pay", "Refuse"},
        {"Merchant", "merch_basepanel", "merchant05", "Yes", "Later"},
        {"Go on", "dialog_basepanel", "Zoverove", "Go on", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        sDialogProp props;
        props.kind = c.kind;
        props.panel = c.panel;
        props.portrait = c.portrait;
        ODialog dialog;
        dialog.Create(&h.win.win, props);
        EXPECT_TRUE(dialog.panel.sprite.IsValid());
        EXPECT_TRUE(dialog.portrait.sprite.IsValid());
        EXPECT_TRUE(dialog.firstButton.spriteNormal.IsValid());
        EXPECT_EQ(dialog.firstButton.label.text, c.first);
        // Each first button must lie wholly inside its panel, right and bottom edges included.
        EXPECT_LE(dialog.firstButton.x + float(dialog.firstButton.width), dialog.panel.width);
        EXPECT_LE(dialog.firstButton.y + float(dialog.firstButton.height), dialog.panel.height);
        if (c.second) {
            EXPECT_TRUE(dialog.secondButton.spriteNormal.IsValid());
            EXPECT_EQ(dialog.secondButton.label.text, c.second);
        }
    }
    // The message file replaces the id's text, and the global table is cleared so that later tests
    // start empty.
    EXPECT_EQ(gProfile.Messages["msg_goto_mainmenu_mini"], "The mission is saved.");
    gProfile.Messages.clear();
}

TEST_F(DialogTest, TextTallerThanItsAreaIsCutAboveTheButtons) {
    const std::string longText = "one two three four five six seven eight nine ten eleven twelve "
                                 "thirteen fourteen fifteen sixteen seventeen eighteen";
    for (const char* kind : {"Exit", "Failure", "ExitToMainMenu", "Pirate", "OK"}) {
        sDialogProp props;
        // Three copies of the long text are more than the text area can hold for any kind.
        props.text = longText + " " + longText + " " + longText;
        props.kind = kind;
        props.panel = "dialog_basepanel";
        props.textX = 40;
        props.textY = 45;
        dialog = new ODialog;
        dialog->Create(&opener, props);
        ASSERT_FALSE(dialog->text.lines.empty()) << kind;
        EXPECT_GT(dialog->text.cutLines, 0u) << kind;
        float buttonsTop = dialog->firstButton.y;
        // The second button counts only when the kind uses it, that is, when it has the dialog as
        // its parent.
        if (dialog->secondButton.parent == dialog)
            buttonsTop = std::min(buttonsTop, dialog->secondButton.y);
        if (!dialog->secondLine.lines.empty())
            buttonsTop = std::min(buttonsTop, dialog->secondLine.lines.front()->y);
        const OTrueTypeTextGismo* last = dialog->text.lines.back();
        // The last kept line's bottom must be no lower than the highest of the buttons and the
        // second line.
        EXPECT_LE(last->y + float(last->height), buttonsTop) << kind;
        delete dialog;
        dialog = nullptr;
    }
}
