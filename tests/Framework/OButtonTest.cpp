#include "OButton.h"

#include "LogCapture.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "ParticleEffects.h"
#include "PictureFiles.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Looks on one sheet, each at its own x on the sheet so that a draw tells which look it was:
// "ok" has all four, "plain" only a normal look, "tick" is a check box's ticked look.
const char* const kGlyphs = "[ok_normal]\nSpriteFontFile=Sheet.png\nPosX=0\nWidth=100\nHeight=30\n"
                            "IngameX=40\nIngameY=50\n"
                            "[ok_mouseover]\nSpriteFontFile=Sheet.png\nPosX=100\nWidth=100\n"
                            "Height=30\n"
                            "[ok_pressed]\nSpriteFontFile=Sheet.png\nPosX=200\nWidth=100\n"
                            "Height=30\n"
                            "[ok_disabled]\nSpriteFontFile=Sheet.png\nPosX=300\nWidth=100\n"
                            "Height=30\n"
                            "[plain_normal]\nSpriteFontFile=Sheet.png\nPosX=400\nWidth=40\n"
                            "Height=20\n"
                            "[tick]\nSpriteFontFile=Sheet.png\nPosX=450\nWidth=16\nHeight=12\n"
                            "IngameX=5\nIngameY=6\n";

enum Look {
    NONE = -1,
    NORMAL = 0,
    MOUSEOVER = 100,
    PRESSED = 200,
    DISABLED = 300,
    PLAIN = 400,
    TICK = 450
};

class ButtonTest : public testing::Test {
protected:
    ButtonTest() {
        h.folders.WriteData("spritefonts/Sheet.png",
                            encodePNG(solidPicture(512, 32, 9, 9, 9, 255)));
        h.folders.WriteData("models/test/_glyphs.ini", kGlyphs);
        WriteEffect(h.folders.root, "button_mouse_over", kEndlessEffect);
        gParticleFrame.Create();
        screen.At(&h.win.win, 0, 0, 800, 600);
        screen.onMessage = [this](OGismo* sender, int message, int) {
            messages.push_back({sender, message});
            return true;
        };
    }

    // The look the button drew on a new step, by its place on the sheet; NONE for nothing. Every
    // look lies on one sheet; the button's draw is the one at its position.
    int Drawn(OButton& button) {
        h.Step();
        std::vector<KDrawCall> draws = WidgetHarness::TakeDraws(
            button.spriteNormal.IsValid() ? button.spriteNormal : button.spritePressed);
        float x, y;
        button.GetRenderPosition(x, y);
        int look = NONE;
        for (const KDrawCall& draw : draws) {
            if (draw.op.rfind("blit", 0) != 0 || draw.args[4] != x || draw.args[5] != y)
                continue;
            EXPECT_EQ(look, NONE) << "drawn twice";
            look = int(draw.args[0]);
        }
        return look;
    }

    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo screen{"screen", &log};
    std::vector<std::pair<OGismo*, int>> messages;
};

using Messages = std::vector<std::pair<OGismo*, int>>;

} // namespace

TEST_F(ButtonTest, CreatePlacesTheButtonByItsNormalLookAndChoosesTheHoverParticle) {
    OButton ok;
    ok.Create(&screen, "test", "ok", nullptr, true, GISMO_ALIGN_LEFT);
    EXPECT_EQ(ok.x, 40);
    EXPECT_EQ(ok.y, 50);
    EXPECT_EQ(ok.width, 100);
    EXPECT_EQ(ok.height, 30);
    EXPECT_NE(ok.particleProto, -1) << "the default hover particle";
    EXPECT_TRUE(ok.wideParticles);
    EXPECT_EQ(ok.model, "ok") << "the sprite it was made from";

    // Centred alignment puts the in-game x at the centre; "no_particle" in any case gives none.
    OButton centred;
    centred.Create(&screen, "test", "ok", "No_Particle", false, GISMO_ALIGN_CENTER);
    EXPECT_EQ(centred.x, -10);
    EXPECT_EQ(centred.particleProto, -1);

    // Without a normal look (or without a model at all) the button is 50 x 50 at (0, 0).
    for (const char* dir : {"test", "missing", static_cast<const char*>(nullptr)}) {
        OButton none;
        none.Create(&screen, dir, "nothing", "no_PARTICLE", false, GISMO_ALIGN_LEFT);
        EXPECT_EQ(none.x, 0) << (dir ? dir : "null");
        EXPECT_EQ(none.y, 0);
        EXPECT_EQ(none.width, 50);
        EXPECT_EQ(none.height, 50);
        EXPECT_FALSE(none.spriteNormal.IsValid());
    }

    // A particle file that does not load leaves the button without hover particles.
    OButton lost;
    lost.Create(&screen, "test", "ok", "no_such_effect", false, GISMO_ALIGN_LEFT);
    EXPECT_EQ(lost.particleProto, -1);
}

TEST_F(ButtonTest, LooksOfEachStateFallBackToTheNormalLook) {
    LogCapture log;
    OButton ok;
    ok.Create(&screen, "test", "ok", "no_particle", false, GISMO_ALIGN_LEFT);
    OButton plain;
    plain.Create(&screen, "test", "plain", "no_particle", false, GISMO_ALIGN_LEFT);
    plain.SetPosition(600, 400);
    // The looks a button may go without are not reported missing; its normal look is.
    OButton gone;
    gone.Create(&screen, "test", "gone", "no_particle", false, GISMO_ALIGN_LEFT);
    EXPECT_TRUE(log.messagesWith("plain_").empty());
    EXPECT_EQ(log.messagesWith("gone_").size(), 1u);
    EXPECT_EQ(log.messagesWith("gone_normal.png\": missing").size(), 1u);

    struct Case {
        const char* state;
        bool enabled, stuck, pressed, mouseOver;
        int ok, plain;
    };
    const Case cases[] = {
        {"idle", true, false, false, false, NORMAL, PLAIN},
        {"hover", true, false, false, true, MOUSEOVER, PLAIN},
        {"pressed", true, false, true, true, PRESSED, PLAIN},
        {"stuck", true, true, false, true, PRESSED, PLAIN},
        {"disabled", false, true, true, true, DISABLED, PLAIN},
    };
    for (const Case& c : cases) {
        for (OButton* b : {&ok, &plain}) {
            b->enabled = c.enabled;
            b->stuck = c.stuck;
            b->pressed = c.pressed;
            b->mouseOver = c.mouseOver;
        }
        EXPECT_EQ(Drawn(ok), c.ok) << c.state;
        EXPECT_EQ(Drawn(plain), c.plain) << c.state;
    }

    // Drawn at the absolute position, faded through the rotating blit when alpha is not 1.
    ok.enabled = true;
    ok.alpha = 0.5f;
    screen.SetPosition(10, 20);
    h.Step();
    std::vector<KDrawCall> draws = WidgetHarness::TakeDraws(ok.spriteNormal);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].op, "blitAlphaRectFxF");
    EXPECT_EQ(draws[0].args[4], 50);
    EXPECT_EQ(draws[0].args[5], 70);
    EXPECT_EQ(draws[0].args[8], 0.5f);

    // Nothing is drawn on a step that is not the last of its frame.
    gProfile.RenderThisStep = false;
    EXPECT_EQ(Drawn(ok), NONE);
}

TEST_F(ButtonTest, AClickIsDecidedByWhereTheMouseComesUp) {
    OButton ok;
    ok.Create(&screen, "test", "ok", "no_particle", false, GISMO_ALIGN_LEFT);

    // Down, out, up outside: only the press; the capture is given back and the button is idle.
    h.win.MouseMove(50, 60);
    EXPECT_TRUE(ok.mouseOver);
    h.win.MouseDown(50, 60);
    EXPECT_EQ(h.win->GetCaptureGismo(), &ok);
    EXPECT_TRUE(ok.pressed);
    h.win.MouseMove(300, 300);
    EXPECT_FALSE(ok.mouseOver);
    EXPECT_EQ(h.win->MEGismo, &ok) << "the pressed button keeps the mouse";
    EXPECT_EQ(Drawn(ok), PRESSED) << "pressed comes before hover";
    h.win.MouseUp(300, 300);
    EXPECT_EQ(messages, (Messages{{&ok, MSG_BUTTON_DOWN}}));
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    EXPECT_FALSE(ok.pressed);
    EXPECT_FALSE(ok.mouseOver);
    EXPECT_EQ(h.Clicks(), 1u);

    // Down, out and back in, up inside: one click, and the button is hovered again.
    messages.clear();
    h.win.MouseMove(60, 60);
    h.win.MouseDown(60, 60);
    h.win.MouseMove(10, 10);
    h.win.MouseMove(139, 79);
    EXPECT_TRUE(ok.mouseOver);
    h.win.MouseUp(139, 79);
    EXPECT_EQ(messages, (Messages{{&ok, MSG_BUTTON_DOWN}, {&ok, MSG_BUTTON_CLICKED}}));
    EXPECT_TRUE(ok.mouseOver);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    EXPECT_EQ(h.Clicks(), 2u);
}

TEST_F(ButtonTest, TheReceiverMayDeleteTheButtonItsMessageCameFrom) {
    auto* ok = new OButton;
    ok->Create(&screen, "test", "ok", nullptr, false, GISMO_ALIGN_LEFT);
    screen.onMessage = [&](OGismo* sender, int message, int) {
        if (message == MSG_BUTTON_CLICKED && sender == ok) {
            delete ok;
            ok = nullptr;
        }
        return true;
    };
    h.win.MouseMove(50, 60);
    h.Step();
    h.win.Click(50, 60);
    EXPECT_EQ(ok, nullptr);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    h.Step();
}

TEST_F(ButtonTest, ADisabledButtonTakesNoPressAndDisablingDropsThePress) {
    OButton ok;
    ok.Create(&screen, "test", "ok", "no_particle", false, GISMO_ALIGN_LEFT);
    ok.SetEnabled(false);
    h.win.MouseMove(50, 60);
    h.win.Click(50, 60);
    EXPECT_FALSE(ok.mouseOver);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    EXPECT_EQ(h.Clicks(), 0u);
    EXPECT_TRUE(messages.empty());

    // Disabling a pressed button gives the capture back; the release then sends nothing.
    ok.SetEnabled(true);
    h.win.MouseMove(51, 60);
    h.win.MouseDown(51, 60);
    ok.SetEnabled(false);
    EXPECT_FALSE(ok.pressed);
    EXPECT_FALSE(ok.mouseOver);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    ok.SetEnabled(true);
    h.win.MouseUp(51, 60);
    EXPECT_EQ(messages, (Messages{{&ok, MSG_BUTTON_DOWN}}));

    // Disabling does not take away a capture that another gismo holds.
    OProbeGismo other{"other", &log};
    other.At(&screen, 500, 500, 10, 10);
    h.win->SetCaptureGismo(&other);
    ok.SetEnabled(false);
    EXPECT_EQ(h.win->GetCaptureGismo(), &other);
}

TEST_F(ButtonTest, HidingReturnsTheButtonToIdle) {
    OButton ok;
    ok.Create(&screen, "test", "ok", nullptr, false, GISMO_ALIGN_LEFT);
    h.win.MouseMove(50, 60);
    h.Step();
    ASSERT_EQ(ok.hoverParticles.size(), 1u);
    h.win.MouseDown(50, 60);
    ok.SetVisible(false);
    EXPECT_FALSE(ok.pressed);
    EXPECT_FALSE(ok.mouseOver);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    EXPECT_FALSE(gParticleFrame.GetParticle(ok.hoverParticles[0])->emitting);
    h.win.MouseUp(50, 60);
    EXPECT_EQ(messages, (Messages{{&ok, MSG_BUTTON_DOWN}}));
}

TEST_F(ButtonTest, HoverParticlesFollowTheButtonAndEmitOnlyWhileHovered) {
    std::vector<int> handles;
    {
        OButton wide;
        wide.Create(&screen, "test", "ok", nullptr, true, GISMO_ALIGN_LEFT);
        wide.SetPosition(200, 100, 100, 30);
        h.Step();
        ASSERT_EQ(wide.hoverParticles.size(), 6u) << "100 / 20 + 1";
        for (int p : wide.hoverParticles)
            EXPECT_FALSE(gParticleFrame.GetParticle(p)->emitting);

        h.win.MouseMove(250, 110);
        screen.SetPosition(5, 7);
        h.win.MouseMove(255, 117);
        h.Step();
        const float offsets[] = {8, 24, 41, 58, 74, 91};
        for (size_t i = 0; i < 6; i++) {
            const OParticle* p = gParticleFrame.GetParticle(wide.hoverParticles[i]);
            EXPECT_EQ(p->x, 205 + offsets[i]) << i;
            EXPECT_EQ(p->y, 107 + 15) << i;
            EXPECT_TRUE(p->emitting) << i;
            EXPECT_EQ(p->group, PARTICLE_GROUP_BUTTONS);
        }
        h.win.MouseMove(0, 0);
        h.Step();
        for (int p : wide.hoverParticles)
            EXPECT_FALSE(gParticleFrame.GetParticle(p)->emitting);
        handles = wide.hoverParticles;
    }
    for (int p : handles)
        EXPECT_EQ(gParticleFrame.GetParticle(p), nullptr) << "killed with the button";

    // One particle at the centre without the spread.
    OButton narrow;
    narrow.Create(&screen, "test", "ok", nullptr, false, GISMO_ALIGN_LEFT);
    narrow.SetPosition(0, 0, 101, 31);
    h.Step();
    ASSERT_EQ(narrow.hoverParticles.size(), 1u);
    EXPECT_EQ(gParticleFrame.GetParticle(narrow.hoverParticles[0])->x, 5 + 50);
    EXPECT_EQ(gParticleFrame.GetParticle(narrow.hoverParticles[0])->y, 7 + 15);
}

TEST_F(ButtonTest, ADamagedSizeGivesABoundedButtonAndABoundedSpreadOfParticles) {
    // A negative width reads as a huge unsigned one.
    h.folders.WriteData("models/damaged/_glyphs.ini",
                        "[wide_normal]\nSpriteFontFile=NULL\nWidth=-1\nHeight=2147483647\n");
    OButton wide;
    wide.Create(&screen, "damaged", "wide", nullptr, true, GISMO_ALIGN_LEFT);
    EXPECT_EQ(wide.width, 8192);
    EXPECT_EQ(wide.height, 8192);
    h.win.MouseMove(10, 10);
    h.Step();
    EXPECT_EQ(wide.hoverParticles.size(), 8192u / 20 + 1);
}

TEST_F(ButtonTest, ABlinkingButtonShowsItsDisabledLookEveryOtherQuarterSecond) {
    OButton ok;
    ok.Create(&screen, "test", "ok", "no_particle", false, GISMO_ALIGN_LEFT);
    OButton plain;
    plain.Create(&screen, "test", "plain", "no_particle", false, GISMO_ALIGN_LEFT);
    plain.SetPosition(600, 400);
    ok.mouseOver = true;
    ok.blinking = true;
    plain.blinking = true;

    // A phase ends on the first step 250 ms after it started; the next starts on the step after.
    struct Step {
        uint64_t advance;
        int ok;
    };
    const Step steps[] = {{0, MOUSEOVER},  {249, MOUSEOVER}, {1, DISABLED},   {20, DISABLED},
                          {249, DISABLED}, {1, MOUSEOVER},   {20, MOUSEOVER}, {250, DISABLED}};
    int i = 0;
    for (const Step& s : steps) {
        h.AdvanceClock(s.advance);
        EXPECT_EQ(Drawn(ok), s.ok) << "step " << i++;
    }
    // Without a disabled look the off phase shows the normal look.
    EXPECT_EQ(Drawn(plain), PLAIN);

    // Turning blinking off shows the state's look at the next step.
    ok.blinking = false;
    EXPECT_EQ(Drawn(ok), MOUSEOVER);
}

TEST_F(ButtonTest, ACheckBoxTogglesOnEveryPressAndNeverClicks) {
    OCheckBox box;
    box.Create(&screen, "test", "tick", "no_particle", false, GISMO_ALIGN_LEFT);
    EXPECT_EQ(box.x, 5);
    EXPECT_EQ(box.y, 6);
    EXPECT_EQ(box.width, 16);
    EXPECT_EQ(box.height, 12);
    EXPECT_FALSE(box.spriteNormal.IsValid());
    EXPECT_EQ(Drawn(box), NONE);

    std::vector<bool> states;
    screen.onMessage = [&](OGismo* sender, int message, int) {
        messages.push_back({sender, message});
        states.push_back(box.stuck);
        return true;
    };
    h.win.MouseMove(10, 10);
    h.win.Click(10, 10);
    EXPECT_EQ(h.win->GetCaptureGismo(), nullptr);
    EXPECT_EQ(Drawn(box), TICK);
    h.win.Click(10, 10);
    EXPECT_EQ(Drawn(box), NONE);
    EXPECT_EQ(messages, (Messages{{&box, MSG_BUTTON_DOWN}, {&box, MSG_BUTTON_DOWN}}));
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
    EXPECT_EQ(h.Clicks(), 2u);

    // Disabled: no toggle, no sound, no message, and nothing drawn even when ticked.
    box.stuck = true;
    box.SetEnabled(false);
    h.win.Click(10, 10);
    EXPECT_TRUE(box.stuck);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(h.Clicks(), 2u);
    EXPECT_EQ(Drawn(box), NONE);
}
