/*
 * Tests the options menu inside a MenuHost. It checks the layout of captions, sliders, check
 * boxes, note and Done button, and how the boxes change gProfile's full-screen and fixed-aspect
 * flags. It also checks how dragging the sliders sets gSound's volumes and plays sound, and what
 * Done writes to the options file. gSound and gProfile are global, so the fixture sets known
 * volumes and flags and installs two recorded KSound objects before each menu, then restores them.
 * Drag works in window coordinates taken from the knob's render position, and Volumes reads and
 * then clears the recorder.
 */
#include "OOptionsMenu.h"

#include "KSound.h"
#include "MenuHost.h"
#include "MenuStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

class OptionsMenuTest : public testing::Test {
protected:
    // The menu's starting state comes from these values, so they are set before Open.
    OptionsMenuTest() {
        gSound.musicVolume = 40;
        gSound.effectsVolume = 70;
        gSound.slots[SOUND_MENU_MUSIC] = &music;
        // The effects preview is the sample in slot SOUND_OUCH_01 + 4; the tests watch this KSound
        // for PlaySample and SetVolume calls.
        gSound.slots[SOUND_OUCH_01 + 4] = &preview;
        gProfile.FullScreen = true;
        gProfile.AspectRatioCorrection = true;
    }
    // Puts the globals back to full volume and empty slots, so no slot points at this fixture's
    // KSound members after they are destroyed.
    ~OptionsMenuTest() override {
        delete menu;
        gSound.slots[SOUND_MENU_MUSIC] = nullptr;
        gSound.slots[SOUND_OUCH_01 + 4] = nullptr;
        gSound.musicVolume = 100;
        gSound.effectsVolume = 100;
    }

    OOptionsMenu* Open() {
        // Each call replaces the previous menu, so a test may reopen it.
        delete menu;
        menu = new OOptionsMenu;
        menu->Create(&m.window);
        return menu;
    }
    // Presses the slider's knob, drags it to the track's x and lets go.
    void Drag(OSlider& slider, float x) {
        float left, top;
        slider.knob.GetRenderPosition(left, top);
        // The knob is pressed at its centre, and the move and release stay on that row, so only x
        // changes.
        const int y = int(top) + slider.knob.height / 2;
        m.h.win.MouseMove(int(left) + slider.knob.width / 2, y);
        m.h.win.MouseDown(int(left) + slider.knob.width / 2, y);
        // x is the window coordinate for the knob's new centre: with the slider at x 290 and a
        // 20-pixel knob, 300 is 0 % and 500 is 100 %.
        m.h.win.MouseMove(int(x), y);
        m.h.win.MouseUp(int(x), y);
    }
    std::vector<int> Volumes(KSound* sound) {
        std::vector<int> volumes;
        for (const sSoundCall& call : m.h.sound.recorder.Calls("SetVolume")) {
            if (call.sound == sound)
                volumes.push_back(call.volume);
        }
        // Clears every recorded call, so the next read sees only what happened since.
        m.h.sound.recorder.calls.clear();
        return volumes;
    }

    MenuHost m{{"mainmenu", "texts", "fonts"}};
    KSound music;
    KSound preview;
    OOptionsMenu* menu = nullptr;
};

} // namespace

TEST_F(OptionsMenuTest, LaysOutCaptionsSlidersBoxesNoteAndDone) {
    OOptionsMenu* o = Open();
    struct Caption {
        const OTrueTypeTextGismo* label;
        std::string text;
        float anchor; // the centre, or the right edge for the boxes' captions
        bool right;
        float y;
    } captions[] = {
        {&o->musicLabel, "Music", 400, false, 215},
        {&o->effectsLabel, "Sound FX", 400, false, 282},
        {&o->fullScreenLabel, "Fullscreen", 450, true, 354},
        {&o->aspectLabel, "Fixed aspect", 450, true, 392},
    };
    for (const Caption& c : captions) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.label->GetText(), c.text);
        EXPECT_EQ(FontSize(c.label->text), 24);
        // Slider captions are centred on x 400, and box captions end at x 450, just left of the
        // boxes at 457.
        EXPECT_EQ(c.label->x + float(c.right ? c.label->width : c.label->width / 2), c.anchor);
        EXPECT_EQ(c.label->y, c.y);
        EXPECT_EQ(c.label->text.colour.b, 1.0f);
    }
    // The knobs' centres run from x 300 to 500; the volumes set them.
    for (const auto& [slider, y, percent] :
         {std::tuple{&o->musicSlider, 272.0f, 40u}, {&o->effectsSlider, 339.0f, 70u}}) {
        EXPECT_EQ(slider->trackStart.x, 300);
        EXPECT_EQ(slider->trackEnd.x, 500);
        EXPECT_EQ(slider->trackStart.y, y);
        EXPECT_EQ(slider->knob.width, 20);
        EXPECT_EQ(slider->x, 290);
        // The percentages read back the fixture's volumes of 40 and 70.
        EXPECT_EQ(slider->GetSliderPercent(), percent);
    }
    EXPECT_EQ(o->doneButton.label.text, "Done");
    EXPECT_EQ(o->doneButton.x + float(o->doneButton.width / 2), 400);
    EXPECT_EQ(o->doneButton.y, 454);
    EXPECT_EQ(o->fullScreenBox.x, 457);
    EXPECT_EQ(o->fullScreenBox.y, 362);
    EXPECT_EQ(o->aspectBox.x, 457);
    EXPECT_EQ(o->aspectBox.y, 400);
    EXPECT_TRUE(o->fullScreenBox.stuck);
    EXPECT_TRUE(o->aspectBox.stuck);
    EXPECT_TRUE(o->aspectBox.enabled);
    // The note wraps within 190 pixels, from y 428 down to Done, and shows whole.
    ASSERT_FALSE(o->note.lines.empty());
    EXPECT_EQ(o->note.cutLines, 0u);
    EXPECT_EQ(o->note.lines[0]->y, 428);
    for (const OTrueTypeTextGismo* line : o->note.lines) {
        EXPECT_LE(line->width, 190);
        EXPECT_EQ(FontSize(line->text), 15);
    }
    EXPECT_EQ(m.window.keyFocusChild, o);
}

TEST_F(OptionsMenuTest, WithFullScreenOffFixedAspectIsClearedAndDoneWritesTheOptions) {
    gProfile.FullScreen = false;
    gSound.effectsVolume = -5; // a damaged volume shows as 0
    OOptionsMenu* o = Open();
    // With full screen off, the menu clears the fixed-aspect flag at Create and greys its caption.
    EXPECT_FALSE(gProfile.AspectRatioCorrection);
    EXPECT_FALSE(o->aspectBox.stuck);
    EXPECT_FALSE(o->aspectBox.enabled);
    EXPECT_EQ(o->aspectLabel.text.colour.r, 0.5f);
    EXPECT_EQ(o->effectsSlider.GetSliderPercent(), 0u);
    // The disabled box ignores the mouse.
    m.h.win.ClickOn(o->aspectBox);
    EXPECT_FALSE(gProfile.AspectRatioCorrection);

    m.Take();
    m.h.win.ClickOn(o->doneButton);
    // Done sends one message to the window and writes the profile's options file.
    EXPECT_EQ(m.Take(), (Log{"window msg 1 0"}));
    // The stored -5 is written back, not the 0 the slider shows, because nothing moved the slider.
    EXPECT_EQ(TempDir::read(m.h.folders.Prefs("profiles/00/options.dat")),
              "[Options]\n\nMusicVolume=40\nSFXVolume=-5\nFullScreen=0\n"
              "AspectRatioCorrection=0\n");
}

TEST_F(OptionsMenuTest, FullScreenOffAndOnAgainLeavesFixedAspectUnticked) {
    OOptionsMenu* o = Open();
    m.h.win.ClickOn(o->fullScreenBox);
    EXPECT_FALSE(gProfile.FullScreen);
    EXPECT_FALSE(gProfile.AspectRatioCorrection);
    EXPECT_FALSE(o->fullScreenBox.stuck);
    EXPECT_FALSE(o->aspectBox.enabled);
    m.h.win.ClickOn(o->fullScreenBox);
    EXPECT_TRUE(gProfile.FullScreen);
    EXPECT_TRUE(o->aspectBox.enabled);
    // Turning full screen back on enables the aspect box but does not tick it again; only a click
    // on the box sets the flag.
    EXPECT_FALSE(o->aspectBox.stuck);
    EXPECT_FALSE(gProfile.AspectRatioCorrection);
    EXPECT_EQ(o->aspectLabel.text.colour.r, 1.0f);
    m.h.win.ClickOn(o->aspectBox);
    EXPECT_TRUE(gProfile.AspectRatioCorrection);
    EXPECT_EQ(m.Take(), Log{}) << "the boxes send nothing on";
}

TEST_F(OptionsMenuTest, TheMusicVolumeFollowsTheSliderAtOnce) {
    OOptionsMenu* o = Open();
    Volumes(&music);
    Drag(o->musicSlider, 290 + 10 + 150); // the knob's centre at 75 % of the track
    EXPECT_EQ(gSound.musicVolume, 75);
    std::vector<int> heard = Volumes(&music);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 75);
    // Dragging past the left end of the track clamps at 0.
    Drag(o->musicSlider, 0);
    EXPECT_EQ(gSound.musicVolume, 0);
    heard = Volumes(&music);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), 0);
    // A plain click on the knob stores the same value again.
    gSound.musicVolume = 33;
    m.h.win.ClickOn(o->musicSlider.knob);
    EXPECT_EQ(gSound.musicVolume, 0);
    // Without menu music nothing is played or set.
    gSound.slots[SOUND_MENU_MUSIC] = nullptr;
    m.h.sound.recorder.calls.clear();
    // With no music slot, dragging to 500 still sets 100 but makes no SetVolume call.
    Drag(o->musicSlider, 500);
    EXPECT_EQ(gSound.musicVolume, 100);
    EXPECT_TRUE(m.h.sound.recorder.Calls("SetVolume").empty());
}

TEST_F(OptionsMenuTest, ThePreviewSampleIsNotRestartedWhileItPlays) {
    OOptionsMenu* o = Open();
    RecordingSoundOutput& sound = m.h.sound.recorder;
    // 340 is 40 pixels into the 200-pixel track, which is 20 %.
    Drag(o->effectsSlider, 340);
    EXPECT_EQ(gSound.effectsVolume, 20);
    // Many moves and the release: played once, at the new volume.
    ASSERT_EQ(sound.Calls("PlaySample").size(), 1u);
    EXPECT_EQ(sound.Calls("PlaySample")[0].sound, &preview);
    EXPECT_EQ(Volumes(&preview).back(), 20);
    // 400 is 50 %; the recorder still lists the preview as playing, so it is not played again.
    Drag(o->effectsSlider, 400);
    EXPECT_TRUE(sound.Calls("PlaySample").empty()) << "still playing";
    EXPECT_EQ(gSound.effectsVolume, 50);
    sound.playing.clear(); // the sample has ended
    Drag(o->effectsSlider, 360);
    // Once the recorder no longer reports it playing, the next drag plays it again.
    EXPECT_EQ(sound.Calls("PlaySample").size(), 1u);
    // Without the sample the volume still changes.
    gSound.slots[SOUND_OUCH_01 + 4] = nullptr;
    sound.calls.clear();
    Drag(o->effectsSlider, 500);
    EXPECT_EQ(gSound.effectsVolume, 100);
    EXPECT_TRUE(sound.Calls("PlaySample").empty());
}
