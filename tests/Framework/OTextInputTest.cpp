/*
 * Tests a one-line text entry placed under a probe screen that takes keys and records every
 * message the entry sends. Create puts the entry at (200, 300) and gives it key focus, so
 * characters and keys sent through the harness window reach it first. ExpectShows checks that the
 * stored text, its length, the text gismo, the measured text and the caret position all agree.
 * Each accepted edit sends MSG_TEXT_CHANGED with the new length. Keys the entry does not use reach
 * the screen's log.
 */
#include "OTextInput.h"

#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An entry with the key focus under a screen that records its messages and answers every key
// the entry passes on.
class TextInputTest : public testing::Test {
protected:
    TextInputTest() {
        h.folders.Generate({"fonts"});
        screen.At(&h.win.win, 0, 0, 800, 600);
        screen.takesKeys = true;
        // The handler answers every message with true and checks that the entry is the sender.
        // Each message and its value are kept for comparison.
        screen.onMessage = [this](OGismo* sender, int message, int value) {
            EXPECT_EQ(sender, &input);
            messages.push_back({message, value});
            return true;
        };
    }

    void Create(const char* text) {
        input.Create(&screen, pos2{200, 300}, text);
        input.SetKeyFocus();
    }
    // Each byte is cast to uint8_t, so bytes above 127 arrive as 128..255 rather than as negative
    // values.
    void Type(const std::string& text) {
        for (char c : text)
            h.win.Key(EVENT_CHAR, 0, uint8_t(c));
    }
    void Press(EKeyboardLayout key) { h.win.Key(EVENT_KEYDOWN, key); }
    // The same font and size the entry uses, so the caret is expected at this width plus 2.
    float Width(const std::string& text) {
        OTrueTypeText measure;
        measure.Create(text.c_str(), {1, 1, 1, 1}, "Thaleia", 24);
        return measure.GetWidth();
    }
    // The entry's text, its parts and the caret agree.
    void ExpectShows(const std::string& text) {
        EXPECT_EQ(input.enteredText, text);
        EXPECT_EQ(input.enteredLength, int(text.size()));
        EXPECT_EQ(input.textGismo.GetText(), text);
        EXPECT_EQ(input.measuredText, text);
        EXPECT_EQ(input.caret.x, Width(text) + 2) << text;
        EXPECT_EQ(input.caret.y, -4);
    }

    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo screen{"screen", &log};
    OTextInput input;
    std::vector<std::pair<int, int>> messages;
};

using InputMessages = std::vector<std::pair<int, int>>;

} // namespace

// The entry's box is 240x31 whatever its text. The initial text sends no message; only the typed
// "s" does, carrying the new length 7.
TEST_F(TextInputTest, AnInitialTextIsShownAndCounted) {
    Create("Tamrel");
    EXPECT_EQ(input.x, 200);
    EXPECT_EQ(input.y, 300);
    EXPECT_EQ(input.width, 240);
    EXPECT_EQ(input.height, 31);
    EXPECT_TRUE(input.caret.blinking);
    EXPECT_FALSE(input.textGismo.blinking);
    ExpectShows("Tamrel");
    Type("s");
    ExpectShows("Tamrels");
    EXPECT_EQ(messages, (InputMessages{{MSG_TEXT_CHANGED, 7}}));
}

TEST_F(TextInputTest, OnlyLettersDigitsAndInnerSpacesAreTaken) {
    Create("");
    ExpectShows("");
    // A leading space, punctuation, bytes above 127 and a tab are all refused, and none is passed
    // to the screen.
    Type(" -_.\xe9\xff\t");
    ExpectShows("");
    EXPECT_TRUE(messages.empty());
    for (const std::string& line : log)
        EXPECT_EQ(line.find("char"), std::string::npos) << "refused characters are not passed on";

    // Spaces after a letter are inner spaces and are taken. Each of the 7 characters sends the
    // length reached so far.
    Type("Ann 2 b");
    ExpectShows("Ann 2 b");
    EXPECT_EQ(messages, (InputMessages{{MSG_TEXT_CHANGED, 1},
                                       {MSG_TEXT_CHANGED, 2},
                                       {MSG_TEXT_CHANGED, 3},
                                       {MSG_TEXT_CHANGED, 4},
                                       {MSG_TEXT_CHANGED, 5},
                                       {MSG_TEXT_CHANGED, 6},
                                       {MSG_TEXT_CHANGED, 7}}));
}

TEST_F(TextInputTest, CharactersAreTakenWhileTheTextIsAtMost200PixelsWide) {
    Create("");
    std::string typed;
    // The width is checked before each W is added, so the W that crosses 200 pixels is still
    // taken. After that, "a" is refused.
    while (Width(typed) <= 200) {
        Type("W");
        typed += 'W';
    }
    ExpectShows(typed);
    EXPECT_GT(Width(typed), 200) << "the last one may cross the limit";
    Type("a");
    ExpectShows(typed);
    EXPECT_EQ(messages.size(), typed.size());
}

TEST_F(TextInputTest, ReturnConfirmsATextAndDeleteErasesBackwards) {
    Create("");
    // Return on an empty entry sends nothing. Back on an empty entry still sends TEXT_CHANGED with
    // length 0.
    Press(K_VK_RETURN);
    EXPECT_TRUE(messages.empty());
    Press(K_VK_BACK);
    EXPECT_EQ(messages, (InputMessages{{MSG_TEXT_CHANGED, 0}})) << "also on an empty entry";
    ExpectShows("");

    messages.clear();
    Type("Bo");
    Press(K_VK_BACK);
    ExpectShows("B");
    // Confirmation is sent with value 0, after the three length changes 1, 2 and 1.
    Press(K_VK_RETURN);
    EXPECT_EQ(messages, (InputMessages{{MSG_TEXT_CHANGED, 1},
                                       {MSG_TEXT_CHANGED, 2},
                                       {MSG_TEXT_CHANGED, 1},
                                       {MSG_TEXT_CONFIRMED, 0}}));

    // Other keys go on to the parent.
    log.clear();
    // The probe screen logs keys it receives as "screen keydown" followed by the key code.
    Press(K_VK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"screen keydown " + std::to_string(K_VK_ESCAPE)}));
}
