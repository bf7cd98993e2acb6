/*
 * Tests a slider gismo that a fixture builds over a harness window, with a probe screen as its
 * parent that records each message the slider sends. The fixture writes a glyph entry for a 20 x
 * 20 knob, places the screen over the whole window and creates the slider along a track from (300,
 * 100) to (500, 100). The tests check the box and the conversion between percent and knob offset.
 * They then cover mouse input: a press captures the mouse and starts a drag, each move sends
 * MSG_SLIDER_MOVED with the offset clamped to 0..200, a release sends MSG_BUTTON_CLICKED, and a
 * modal gismo that takes the capture ends the drag silently.
 */
#include "OSlider.h"

#include "PictureFiles.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A slider whose knob centre runs from x 300 to 500 at y 100, with a 20 x 20 knob: its box is
// (290, 90) to (510, 110).
class SliderTest : public testing::Test {
protected:
    SliderTest() {
        // The Width and Height of 20 make the knob's box reach 10 pixels past each end of the
        // track, which gives the 220-wide box.
        h.folders.WriteData("models/test/_glyphs.ini",
                            "[knob_normal]\nSpriteFontFile=NULL\nWidth=20\nHeight=20\n"
                            "IngameX=7\nIngameY=8\n");
        screen.At(&h.win.win, 0, 0, 800, 600);
        // The check on the sender makes sure that every message recorded in the list came from
        // this slider.
        screen.onMessage = [this](OGismo* sender, int message, int) {
            EXPECT_EQ(sender, &slider);
            messages.push_back(message);
            return true;
        };
        slider.Create(&screen, "test", "knob", pos2{300, 100}, pos2{500, 100});
    }

    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo screen{"screen", &log};
    OSlider slider;
    std::vector<int> messages;
};

} // namespace

TEST_F(SliderTest, TheBoxSpansTheTrackAndHalfAKnobEitherSide) {
    EXPECT_EQ(slider.x, 290);
    EXPECT_EQ(slider.y, 90);
    EXPECT_EQ(slider.width, 220);
    EXPECT_EQ(slider.height, 20);
    EXPECT_FALSE(slider.knob.mouseEnabled);
    EXPECT_EQ(slider.knob.particleProto, -1) << "no effect file here";

    // Percent to offset and back over the 200-pixel track.
    slider.SetSliderPercent(50);
    EXPECT_EQ(slider.knobOffset, 100);
    h.Step();
    // The knob child takes the new offset only after a step; offset 100 puts its left edge at
    // window x 390, so its centre is at 400, halfway along the track.
    EXPECT_EQ(slider.knob.x, 100);
    EXPECT_EQ(slider.knob.y, 0);
    // On the 200-pixel track each percent is exactly 2 pixels, so every value comes back
    // unchanged, e.g. 29 becomes offset 58 and then 29 again.
    for (unsigned percent : {0u, 1u, 29u, 57u, 99u, 100u}) {
        slider.SetSliderPercent(percent);
        EXPECT_EQ(slider.GetSliderPercent(), percent);
    }
    // A negative offset reads as 0 percent and does not wrap round in the unsigned result.
    slider.knobOffset = -5;
    EXPECT_EQ(slider.GetSliderPercent(), 0u);

    // A track of length 0 reads as 0 percent; a missing knob sprite gives a 50 x 50 knob.
    OSlider flat;
    // The name "lost" has no glyph entry, so the knob falls back to 50 wide and the box starts 25
    // pixels left of x 100.
    flat.Create(&screen, "test", "lost", pos2{100, 100}, pos2{100, 100});
    EXPECT_EQ(flat.width, 50);
    EXPECT_EQ(flat.x, 75);
    flat.SetSliderPercent(70);
    EXPECT_EQ(flat.knobOffset, 0);
    EXPECT_EQ(flat.GetSliderPercent(), 0u);
}

TEST_F(SliderTest, APressAndReleaseWithoutAMoveOnlyClicks) {
    slider.SetSliderPercent(25);
    h.Step();
    // At 25 percent the knob lies at window x 340..360, so this press lands in the box but off the
    // knob, and it still starts a drag.
    h.win.MouseMove(450, 95);
    h.win.MouseDown(450, 95);
    EXPECT_EQ(h.win->GetCaptureGismo(), &slider);
    EXPECT_TRUE(slider.dragging);
    for (int i = 0; i < 3; i++)
        h.Step();
    h.win.MouseUp(450, 95);
    // A release without a move sends only the click, and the percent stays at 25.
    EXPECT_EQ(messages, (std::vector<int>{MSG_BUTTON_CLICKED}));
    EXPECT_EQ(slider.GetSliderPercent(), 25u);
    EXPECT_FALSE(slider.dragging);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
}

TEST_F(SliderTest, TheKnobFollowsTheDragAndStopsAtTheTrackEnds) {
    h.win.MouseMove(295, 95);
    h.win.MouseDown(295, 95);
    struct Move {
        int x, offset;
    };
    // Local x is window x - 290; the knob's centre follows the mouse.
    const Move moves[] = {{295, 0}, {590, 200}, {800, 200}, {0, 0}, {390, 90}, {391, 91}};
    for (const Move& m : moves) {
        messages.clear();
        h.win.MouseMove(m.x, 300);
        EXPECT_EQ(slider.knobOffset, m.offset) << m.x;
        // A move sends one message even when the clamped offset does not change, as with 800 right
        // after 590.
        EXPECT_EQ(messages, (std::vector<int>{MSG_SLIDER_MOVED})) << m.x;
        h.Step();
        EXPECT_EQ(slider.knob.x, m.offset) << m.x;
    }

    // A still mouse does not move the knob or send anything on later steps.
    messages.clear();
    h.Step();
    h.Step();
    EXPECT_TRUE(messages.empty());

    h.win.MouseUp(700, 500);
    EXPECT_EQ(messages, (std::vector<int>{MSG_BUTTON_CLICKED}));
    // Offset 91 is 45.5 percent, which reads as 45.
    EXPECT_EQ(slider.GetSliderPercent(), 45u);
    h.win.MouseMove(100, 100);
    EXPECT_EQ(slider.knobOffset, 91) << "no drag after the release";
}

TEST_F(SliderTest, ACaptureTakenAwayEndsTheDragWithoutAMessage) {
    OProbeGismo dialog{"dialog", &log};
    dialog.At(&screen, 0, 0, 100, 100);
    h.win.MouseMove(300, 95);
    h.win.MouseDown(300, 95);
    h.win->SetModalGismo(&dialog);
    EXPECT_FALSE(slider.dragging);
    h.win->UnsetModalGismo(&dialog);
    h.win.MouseMove(400, 95);
    // The release after the drag was ended sends no click, and the move before it leaves the
    // offset at 0.
    h.win.MouseUp(400, 95);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(slider.knobOffset, 0);
}
