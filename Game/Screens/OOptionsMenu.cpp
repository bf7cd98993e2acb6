/*
 * Builds the options menu: volume sliders for music and effects, full-screen and fixed-aspect
 * check boxes with captions, a note and a Done button. Each change takes effect as it is made: the
 * sliders write the volumes in gSound, and the boxes write the flags in gProfile.
 * ShowDisplayOptions enables the aspect box only in full screen. Done saves the options and sends
 * MSG_MENU_MAIN to the host.
 */
#include "OOptionsMenu.h"

#include "KSound.h"
#include "MenuStyle.h"
#include "OMainWindow.h"
#include "OProfile.h"
#include "OSound.h"

namespace {

constexpr const char* FOLDER = "gui/mainmenu";

// A volume as the slider shows it: negative as 0, the rest truncated.
unsigned Percent(float volume) {
    // For example, 73.9 shows as 73 and -5 as 0.
    return volume > 0 ? unsigned(volume) : 0;
}

void Caption(OTrueTypeTextGismo& label, OGismo* parent, const char* key, float x, float y,
             int align) {
    label.Create(parent, MenuText(key).c_str(), MENU_WHITE, MENU_FONT, 24, x, y, align);
}

} // namespace

void OOptionsMenu::Create(OGismo* parent) {
    OGismo::Create(parent);
    // The menu covers the whole 800×600 screen.
    SetPosition(0, 0, 800, 600);
    Caption(musicLabel, this, "Music", 400, 215, GISMO_ALIGN_CENTER);
    Caption(effectsLabel, this, "Sound FX", 400, 282, GISMO_ALIGN_CENTER);
    Caption(fullScreenLabel, this, "Fullscreen", 450, 354, GISMO_ALIGN_RIGHT);
    Caption(aspectLabel, this, "Fixed aspect", 450, 392, GISMO_ALIGN_RIGHT);
    musicSlider.Create(this, FOLDER, "options_smallbutton", pos2{300, 272}, pos2{500, 272});
    // Each slider starts at the current volume, which is set after Create.
    musicSlider.SetSliderPercent(Percent(gSound.musicVolume));
    effectsSlider.Create(this, FOLDER, "options_smallbutton", pos2{300, 339}, pos2{500, 339});
    effectsSlider.SetSliderPercent(Percent(gSound.effectsVolume));
    CreateMenuButton(doneButton, this, "Done", 400, 454);
    fullScreenBox.Create(this, FOLDER, "options_smallbox_x", nullptr, false, GISMO_ALIGN_LEFT);
    fullScreenBox.SetPosition(457, 362);
    aspectBox.Create(this, FOLDER, "options_smallbox_x", nullptr, false, GISMO_ALIGN_LEFT);
    aspectBox.SetPosition(457, 400);
    // Runs after both boxes exist, because it sets their stuck and enabled states.
    ShowDisplayOptions();
    note.Create(this, MenuText("msg_changes_in_options").c_str(), MENU_WHITE, "Harngton", 15, 400,
                428, 190, GISMO_ALIGN_CENTER);
    // The note ends where Done begins.
    note.CutAt(doneButton.y);
    SetKeyFocus();
}

void OOptionsMenu::ShowDisplayOptions() {
    aspectLabel.SetColor(gProfile.FullScreen ? MENU_WHITE : MENU_GREY);
    aspectBox.SetEnabled(gProfile.FullScreen);
    // Leaving full screen also clears the aspect correction, so the box cannot stay ticked while
    // it is disabled.
    if (!gProfile.FullScreen)
        gProfile.AspectRatioCorrection = false;
    fullScreenBox.SetStuck(gProfile.FullScreen);
    aspectBox.SetStuck(gProfile.AspectRatioCorrection);
}

bool OOptionsMenu::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_BUTTON_DOWN && sender == &fullScreenBox) {
        // Heeded when the window is next made.
        gProfile.FullScreen = fullScreenBox.stuck;
        ShowDisplayOptions();
        return true;
    }
    if (message == MSG_BUTTON_DOWN && sender == &aspectBox) {
        gProfile.AspectRatioCorrection = aspectBox.stuck;
        // Applied at once only when the main window and its engine window exist; otherwise the
        // flag is only stored.
        if (gMainWindow && gMainWindow->engineWindow)
            gMainWindow->SetFixedAspectRatio();
        return true;
    }
    // The sliders and Done below are reached by both slider moves and clicks; Done also checks
    // that the message is a click.
    if (message != MSG_SLIDER_MOVED && message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &musicSlider) {
        gSound.musicVolume = float(musicSlider.GetSliderPercent());
        // The menu music slot may be empty, and then only the stored volume changes.
        if (KSound* menuMusic = gSound.slots[SOUND_MENU_MUSIC])
            gSound.output->SetVolume(menuMusic, int(gSound.musicVolume));
        return true;
    }
    if (sender == &effectsSlider) {
        gSound.effectsVolume = float(effectsSlider.GetSliderPercent());
        // The preview: never restarted while it still plays.
        KSound* preview = gSound.slots[SOUND_OUCH_01 + 4];
        if (preview && !gSound.output->IsPlaying(preview))
            gSound.Play(preview, false);
        return true;
    }
    if (message == MSG_BUTTON_CLICKED && sender == &doneButton) {
        // Saved before CallGismo, since this object is not used after the host is called.
        gProfile.SaveOptions();
        CallGismo(MSG_MENU_MAIN, 0); // the host deletes this menu
        return true;
    }
    return false;
}
