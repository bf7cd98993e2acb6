/*
 * Tests how OWin routes mouse and key events to gismos, using probe gismos that log each event
 * with its name and its position in the gismo's own coordinates. Screen sets up a full-window
 * background with a 50 x 50 button at 100, 100. The mouse tests cover hit testing, the over and
 * out pair when the target changes, capture, the modal gismo, and retargeting when a gismo is
 * deleted, moved or hidden. The key tests cover delivery to the focus leaf, bubbling towards the
 * window until some gismo takes the key, and a handler that deletes its own gismo.
 */
#include "OWin.h"

#include "GismoHarness.h"

#include <gtest/gtest.h>

#include <memory>

using Log = std::vector<std::string>;

namespace {

// A full-window background with a button on it.
struct Screen {
    ScopedMainWindow w;
    Log log;
    OProbeGismo bg{"bg", &log};
    OProbeGismo button{"btn", &log};
    // Placing the gismos may log events, so the log is cleared here and each test starts with it
    // empty.
    Screen() {
        bg.At(&w.win, 0, 0, 800, 600);
        button.At(&bg, 100, 100, 50, 50);
        // Mouse at (0, 0) until the first move: over the background.
        log.clear();
    }
};

} // namespace

// The button's origin is 100, 100, so the point 110, 120 reaches it as 10, 20, while the window
// keeps the mouse position in its own coordinates.
TEST(OWinRouting, MovesReachTheGismoUnderTheMouseInItsOwnCoordinates) {
    Screen s;
    s.w.MouseMove(110, 120);
    EXPECT_EQ(s.log, (Log{"bg out", "btn over", "btn move 10,20"}));
    EXPECT_EQ(s.w->MEGismo, &s.button);
    EXPECT_EQ(s.w->mouseX, 110);
    EXPECT_EQ(s.w->mouseY, 120);

    s.log.clear();
    // 100 + 50 = 150, so the box covers 100 up to but not including 150.
    s.w.MouseMove(150, 120); // the right edge belongs to the parent
    EXPECT_EQ(s.log, (Log{"btn out", "bg over", "bg move 150,120"}));
}

// A capturing gismo keeps every event while the button is held. The point 300, 20 reaches it as
// 200, -80, since 300 - 100 = 200 and 20 - 100 = -80.
TEST(OWinRouting, ACapturedPressGetsItsReleaseOutsideItsBox) {
    Screen s;
    s.button.captures = true;
    s.w.MouseMove(110, 110);
    s.w.MouseDown(110, 110);
    EXPECT_EQ(s.w->GetCaptureGismo(), &s.button);
    s.log.clear();

    s.w.MouseMove(300, 20); // dragged out: still the button's, no over or out
    EXPECT_EQ(s.log, (Log{"btn move 200,-80"}));
    s.log.clear();

    s.w.MouseUp(300, 20);
    // The release goes to the pressed button with a position outside it; releasing the
    // capture then finds the gismo really under the mouse.
    EXPECT_EQ(s.log, (Log{"btn up 200,-80", "btn out", "bg over", "bg move 300,20"}));
    EXPECT_EQ(s.w->GetCaptureGismo(), nullptr);
}

// A press is routed by its own position, which here hits the button at 10, 10, yet the remembered
// mouse stays at the last move. A wheel event and event types 0 and 4 reach no gismo.
TEST(OWinRouting, PressesAndReleasesDoNotMoveTheRememberedMouse) {
    Screen s;
    s.w.MouseMove(10, 10);
    s.w.MouseDown(110, 110, 2); // the right button presses like the left one
    EXPECT_EQ(s.log.back(), "btn down 10,10");
    EXPECT_EQ(s.w->mouseX, 10);
    EXPECT_EQ(s.w->mouseY, 10);
    s.log.clear();
    s.w.Send(EVENT_MOUSEWHEEL, 400, 400);
    s.w.Send(0, 400, 400);
    s.w.Send(4, 400, 400);
    EXPECT_TRUE(s.log.empty());
}

// The newer child at 120..170 overlaps the button. The point 130, 130 goes to the newer child as
// 10, 10, after the over and out pair for the change of target.
TEST(OWinRouting, TheNewerOfTwoOverlappingChildrenWins) {
    Screen s;
    OProbeGismo newer("new", &s.log);
    newer.At(&s.bg, 120, 120, 50, 50);
    s.log.clear();
    s.w.MouseDown(130, 130);
    EXPECT_EQ(s.log, (Log{"bg out", "new over", "new down 10,10"}));
}

// Presses fall through to the parent both when the child is hidden and when it is visible with
// mouseEnabled false.
TEST(OWinRouting, HiddenAndMouseDisabledGismosAreSkipped) {
    Screen s;
    s.button.SetVisible(false);
    s.w.MouseDown(110, 110);
    EXPECT_EQ(s.log.back(), "bg down 110,110");
    s.button.SetVisible(true);
    s.button.mouseEnabled = false;
    s.w.MouseDown(111, 110);
    EXPECT_EQ(s.log.back(), "bg down 111,110");
}

// With a modal dialog at 200, 200, a press over the button goes to the dialog as -90, -90. The
// dialog's own child still gets presses inside it: 215 - 210 = 5.
TEST(OWinRouting, AModalGismoTakesClicksMeantForGismosBehindIt) {
    Screen s;
    OProbeGismo dialog("dlg", &s.log), ok("ok", &s.log);
    dialog.At(&s.bg, 200, 200, 100, 100);
    ok.At(&dialog, 10, 10, 20, 20);
    s.w->SetModalGismo(&dialog);
    s.log.clear();

    s.w.Click(110, 110); // over the button behind the dialog
    EXPECT_EQ(s.log, (Log{"dlg down -90,-90", "dlg up -90,-90"}));
    s.log.clear();
    s.w.Click(215, 215);
    EXPECT_EQ(s.log, (Log{"dlg out", "ok over", "ok down 5,5", "ok up 5,5"}));

    s.w->UnsetModalGismo(nullptr); // whatever gismo is given
    EXPECT_EQ(s.w->ModalGismo, nullptr);
    s.log.clear();
    s.w.MouseDown(110, 110);
    EXPECT_EQ(s.log.back(), "btn down 10,10");
}

// Setting a modal gismo clears the capture held by the button.
TEST(OWinRouting, SettingAModalGismoDropsTheCapture) {
    Screen s;
    OProbeGismo dialog("dlg", &s.log);
    dialog.At(&s.w.win, 200, 200, 100, 100);
    s.button.captures = true;
    s.w.MouseDown(110, 110);
    ASSERT_EQ(s.w->GetCaptureGismo(), &s.button);
    s.w->SetModalGismo(&dialog);
    EXPECT_EQ(s.w->GetCaptureGismo(), nullptr);
}

// Destroying the gismo that is both under the mouse and capturing clears the capture. The button
// below then becomes the target, with an over and a move at 10, 10.
TEST(OWinRouting, DeletingTheGismoUnderTheMouseRetargets) {
    Screen s;
    auto top = std::make_unique<OProbeGismo>("top", &s.log);
    top->At(&s.bg, 100, 100, 50, 50);
    top->captures = true;
    s.w.MouseMove(110, 110);
    s.w.MouseDown(110, 110);
    ASSERT_EQ(s.w->MEGismo, top.get());
    s.log.clear();
    top.reset();
    EXPECT_EQ(s.w->GetCaptureGismo(), nullptr);
    EXPECT_EQ(s.w->MEGismo, &s.button);
    EXPECT_EQ(s.log, (Log{"btn over", "btn move 10,10"}));
}

// Destroying the modal gismo clears ModalGismo, so presses reach the button behind it again.
TEST(OWinRouting, DestroyingTheModalGismoLiftsIt) {
    Screen s;
    auto dialog = std::make_unique<OProbeGismo>("dlg", &s.log);
    dialog->At(&s.w.win, 200, 200, 100, 100);
    s.w->SetModalGismo(dialog.get());
    dialog.reset();
    EXPECT_EQ(s.w->ModalGismo, nullptr);
    s.log.clear();
    s.w.MouseDown(110, 110);
    EXPECT_EQ(s.log.back(), "btn down 10,10");
}

// Moving the button under the resting mouse retargets it to the button at 400 - 390 = 10. Hiding
// it hands the mouse back to the background.
TEST(OWinRouting, PlacementAndVisibilityFindTheTargetAgain) {
    Screen s;
    s.w.MouseMove(400, 400);
    s.log.clear();
    s.button.SetPosition(390, 390);
    EXPECT_EQ(s.log, (Log{"bg out", "btn over", "btn move 10,10"}));
    s.log.clear();
    s.button.SetVisible(false);
    EXPECT_EQ(s.log, (Log{"btn out", "bg over", "bg move 400,400"}));
}

// Hiding the gismo that holds the capture also releases the capture.
TEST(OWinRouting, HidingTheCapturingGismoReleasesTheCapture) {
    Screen s;
    s.button.captures = true;
    s.w.MouseDown(110, 110);
    s.button.SetVisible(false);
    EXPECT_EQ(s.w->GetCaptureGismo(), nullptr);
}

// The last SetKeyFocus call picks the leaf. Each key goes to the leaf and then up through its
// parents until one with takesKeys set handles it, so the background logs too, but not once the
// button itself takes the key.
TEST(OWinKeys, KeysGoToTheFocusLeafAndBubbleUntilHandled) {
    Screen s;
    s.bg.SetKeyFocus();
    s.button.SetKeyFocus();
    s.bg.takesKeys = true;
    s.log.clear();
    s.w.Key(EVENT_KEYDOWN, 7);
    s.w.Key(EVENT_KEYUP, 24);
    s.w.Key(EVENT_CHAR, 0, 'q');
    EXPECT_EQ(s.log, (Log{"btn keydown 7", "bg keydown 7", "btn keyup 24", "bg keyup 24",
                          "btn char q", "bg char q"}));

    s.bg.takesKeys = false;
    s.button.takesKeys = true;
    s.log.clear();
    s.w.Key(EVENT_KEYDOWN, 25);
    EXPECT_EQ(s.log, (Log{"btn keydown 25"}));
}

// The window reports the event as handled even though no gismo took the key, after it has bubbled
// up through the button and the background.
TEST(OWinKeys, AnUnhandledKeyEndsAtTheWindowWithoutEffect) {
    Screen s;
    s.button.SetKeyFocus();
    s.log.clear();
    KEvent e;
    e.type = EVENT_KEYDOWN;
    e.engineKey = 93;
    EXPECT_TRUE(s.w->KEventCallBack(&e));
    EXPECT_EQ(s.log, (Log{"btn keydown 93", "bg keydown 93"}));
}

TEST(OWinKeys, AKeyHandlerMayDeleteItsGismo) {
    Screen s;
    // The focus leaf's parent deletes the leaf while handling the key and says so.
    struct Owner : OProbeGismo {
        using OProbeGismo::OProbeGismo;
        // This points at the pointer that owns the leaf, so the reset in OnChar destroys the leaf
        // while its key is still being dispatched.
        std::unique_ptr<OProbeGismo>* child = nullptr;
        bool OnChar(char c) override {
            OProbeGismo::OnChar(c);
            child->reset();
            return true;
        }
    };
    Owner owner("owner", &s.log);
    owner.At(&s.bg, 0, 0, 100, 100);
    auto leaf = std::make_unique<OProbeGismo>("leaf", &s.log);
    leaf->At(&owner, 50, 50, 10, 10);
    owner.child = &leaf;
    leaf->SetKeyFocus();
    s.log.clear();
    s.w.Key(EVENT_CHAR, 0, 'x');
    EXPECT_EQ(leaf, nullptr);
    EXPECT_EQ(s.log, (Log{"leaf char x", "owner char x"}));
    // Once the leaf is gone, key focus falls back to its parent, the owner.
    EXPECT_EQ(s.w->GetKeyEventGismo(), &owner) << "the focus fell back";
}
