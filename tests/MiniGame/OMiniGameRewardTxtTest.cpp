/*
 * Tests that drive OMiniGameRewardTxt one Render at a time and record whether each step drew the
 * text. The flash timing comes from the global gMiniGameIni, which the fixture's Timing helper
 * writes. SetUp generates the sample fonts, and TearDown clears the ini so that timing does not
 * carry into the next test. The tests cover the fade-in, flash and fade-out sequence, pausing,
 * blend speeds of zero or less, and starting a text again.
 */
#include "OMiniGameRewardTxt.h"

#include "OMiniGameIni.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A reward text over the sample fonts, with the flash timing a test sets.
class MiniGameRewardTxt : public testing::Test {
protected:
    void SetUp() override { harness.folders.Generate({"fonts"}); }
    void TearDown() override { gMiniGameIni.ClearVariables(); }

    // Start reads these values. The first test sets them after the text is constructed, and they
    // still take effect.
    void Timing(float blend, int counter, int on, int off) {
        gMiniGameIni.Global.RewardBlendSpeed = blend;
        gMiniGameIni.Global.RewardFlashCounter = counter;
        gMiniGameIni.Global.RewardFlashOnTime = on;
        gMiniGameIni.Global.RewardFlashOffTime = off;
    }
    // One letter a step while it shows: 'x' drawn, '.' hidden, until it ends (at most 200).
    static std::string Showing(OMiniGameRewardTxt& text) {
        std::string steps;
        // The 200-step cap keeps a text that never ends from hanging the test. Such a text returns
        // a string of 200 letters.
        while (text.Active && steps.size() < 200) {
            text.Render();
            // Each TakeTextDraws call collects only the draws made since the last one, so each
            // letter reflects this single Render.
            steps += WidgetHarness::TakeTextDraws(text.Text).empty() ? '.' : 'x';
        }
        return steps;
    }

    WidgetHarness harness;
};

} // namespace

TEST_F(MiniGameRewardTxt, AShowingFadesInFlashesAndFadesOut) {
    OMiniGameRewardTxt text("BONUS", {400, 300});
    ASSERT_TRUE(text.Text.IsValid());
    EXPECT_EQ(text.Text.colour.b, 0) << "yellow";
    EXPECT_FALSE(text.Active);
    text.Render();
    EXPECT_TRUE(WidgetHarness::TakeTextDraws(text.Text).empty()) << "inactive: nothing";

    // At 0.25 per step the fade-in takes four steps. Each of the two flashes is three on, two off
    // and one on, which is six steps, and the fade-out takes four: 4 + 12 + 4 = 20 steps.
    Timing(0.25f, 2, 3, 2);
    text.Start();
    // Four steps in, twice three on, two off and one on, four out.
    EXPECT_EQ(Showing(text), "xxxx"
                             "xxx..x"
                             "xxx..x"
                             "xxxx");
    EXPECT_FALSE(text.Active);

    // A flash counter of 0 skips the flashes, leaving only the four steps in and the four steps
    // out.
    Timing(0.25f, 0, 3, 2);
    text.Start();
    EXPECT_EQ(Showing(text), "xxxxxxxx");
}

TEST_F(MiniGameRewardTxt, APauseHidesTheTextAndItGoesOnWhereItStopped) {
    Timing(0.5f, 1, 2, 2);
    OMiniGameRewardTxt text("BONUS", {400, 300});
    text.Start();
    std::string steps;
    for (int step = 0; step < 4; step++) {
        text.Render();
        steps += WidgetHarness::TakeTextDraws(text.Text).empty() ? '.' : 'x';
    }
    text.Paused = true;
    // If paused renders advanced the text, the joined string below would not match an
    // uninterrupted showing.
    for (int step = 0; step < 10; step++)
        text.Render();
    EXPECT_TRUE(WidgetHarness::TakeTextDraws(text.Text).empty());
    EXPECT_TRUE(text.Active);
    text.Paused = false;
    steps += Showing(text);

    // This text uses the same timing because gMiniGameIni keeps it until TearDown.
    OMiniGameRewardTxt plain("BONUS", {400, 300});
    plain.Start();
    EXPECT_EQ(steps, Showing(plain));
}

TEST_F(MiniGameRewardTxt, ABlendSpeedOfZeroOrLessStillEnds) {
    for (float blend : {0.0f, -0.5f}) {
        Timing(blend, 1, 1, 1);
        OMiniGameRewardTxt text("BONUS", {400, 300});
        text.Start();
        // Read as one step in, "x.x" for the single flash, and one step out, so a fade speed that
        // never raises alpha still takes one step per fade.
        EXPECT_EQ(Showing(text), "xx.xx") << blend;
    }
}

TEST_F(MiniGameRewardTxt, StartingAgainBeginsWithTheFadeIn) {
    Timing(0.25f, 5, 10, 10);
    OMiniGameRewardTxt text("BONUS", {400, 300});
    text.Start();
    for (int step = 0; step < 30; step++)
        text.Render();
    // After 30 renders the text is mid-flash. Start resets alpha, the counter and the on time to
    // the ini values.
    text.Start();
    EXPECT_EQ(text.Alpha, 0);
    EXPECT_EQ(text.FlashCounter, 5);
    EXPECT_EQ(text.OnTime, 10);
}
