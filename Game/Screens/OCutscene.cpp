/*
 * Plays a cutscene as a sequence driven by Update and button messages. Update raises blackAlpha by
 * blackSpeed. The first time it passes 1, the first picture, the scroll and message 1 appear. Each
 * click replaces the text, portrait and button through CreateNextMessage. A click after the last
 * message fades the gismo out. That fade's end turns blackSpeed negative, and at zero Update
 * restarts the ambient loop and reports the end. Render only draws the black cover, through the
 * KGraphic made in Create.
 */
#include "OCutscene.h"

#include "IKingdomClock.h"
#include "IRunningGame.h"
#include "KGraphic.h"
#include "OFHelper.h"
#include "OLuaFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextBox.h"
#include "OWorld.h"
#include "ZADAPictures.h"

namespace {

// Vuzede leaves the running game's world, reached through its script host's clock.
void DeleteVuzedeFromRunningWorld() {
    // Both gLuaFrame and its logic must exist before the world is asked for.
    OWorld* world = gLuaFrame && gLuaFrame->logic ? gLuaFrame->logic->GetWorld() : nullptr;
    if (world)
        world->DeleteVuzede();
}

constexpr const char* FOLDER = "gui/cutscene";
constexpr const char* FONT = "Harngton";
constexpr int FONT_SIZE = 21;

} // namespace

void (*OCutscene::DeleteVuzede)() = DeleteVuzedeFromRunningWorld;

OCutscene::OCutscene() = default;

OCutscene::~OCutscene() {
    // cover stays null until Create runs, so destroying an uncreated cutscene deletes nothing.
    delete cover;
}

void OCutscene::Create(OGismo* parent, const char* name, unsigned count, unsigned switchAt) {
    gSound.Stop(gSound.slots[SOUND_AMBI_ISLAND], false);
    OGismo::Create(parent);
    // A null name becomes empty, and the message keys are then built from an empty prefix.
    this->name = name ? name : "";
    messageCount = count;
    switchIndex = switchAt;

    // Shown from the start; a click on it counts as a click on Next or End.
    exitButton.Create(this, "gui/buildmenu", "bm_exitbutton", "no_particle", false,
                      GISMO_ALIGN_LEFT);
    // For example, "cutscene_05b" gives the sprite "cutscene_05b_02".
    const std::string second = this->name + "_02";
    // second has to outlive the loop, because the tuples hold its c_str pointer.
    for (auto [picture, sprite, ext] : {std::tuple{&scene1, this->name.c_str(), "jpg"},
                                        std::tuple{&scene2, second.c_str(), "jpg"},
                                        std::tuple{&scroll, "cs_communicationscroll", "png"}}) {
        picture->Create(this, FOLDER, sprite, 2, ext, false);
        picture->mouseEnabled = false;
        picture->SetVisible(false);
    }
    scroll.SetPosition(0, 500);
    cover = ZADA::createKGraphic();
    SetKeyFocus();
}

bool OCutscene::Update() {
    blackAlpha += blackSpeed;
    // The clamp holds the cover at full black while the scene shows; sceneShown makes the reveal
    // happen once.
    if (blackAlpha > 1) {
        blackAlpha = 1;
        if (!sceneShown) {
            sceneShown = true;
            fadeStep = CUTSCENE_FADE_SPEED;
            fadeInRequest = true;
            scene1.SetVisible(true);
            scroll.SetVisible(true);
            CreateNextMessage();
        }
    } else if (blackAlpha <= 0) {
        blackAlpha = 0;
        if (ending) {
            ending = false;
            gSound.LoadAmbiIslandSound(unsigned(gProfile.Mission));
            gSound.Play(gSound.slots[SOUND_AMBI_ISLAND], false);
            CallGismo(MSG_CUTSCENE_ENDED, 0); // the view deletes the cutscene
            // The gismo's own update is skipped, because the view deleted this object while
            // handling the message.
            return false;
        }
    }
    return OGismo::Update();
}

void OCutscene::Render() {
    // A cutscene that starts with the mission hides the kingdom from its very first step.
    float opacity = blackAlpha;
    // At tick 0 or 1 of a running game, the cover is fully black even though blackAlpha has only
    // begun to rise.
    if (!sceneShown && gRunningGame && gRunningGame->GetTick() <= 1)
        opacity = 1;
    if (gProfile.RenderThisStep && cover)
        cover->drawRect(0, 0, WINDOWSIZE.x, WINDOWSIZE.y, 0, 0, 0, opacity);
}

void OCutscene::CreateNextMessage() {
    // messageIndex starts at 0, so the first call shows message 1.
    messageIndex++;
    // The previous message's objects go first, including the button whose click may have led here.
    text.reset();
    portrait.reset();
    nextButton.reset();
    // The check is for equality after the increment, so a switchIndex of 0 or above the count
    // never switches pictures.
    if (messageIndex == switchIndex) {
        scene1.fadeOutRequest = true;
        scene2.fadeInRequest = true;
        scene2.SetVisible(true);
    }

    // For name "cutscene_01" and message 3 the key is "cutscene_01_03"; message 12 gives
    // "cutscene_01_12".
    const std::string key = Format("%s_%02u", name.c_str(), messageIndex);
    text = std::make_unique<OTrueTypeTextBox>();
    text->Create(this, gProfile.Messages[key].c_str(), kCol{0, 0, 0, 1}, FONT, FONT_SIZE, 144, 514,
                 600, GISMO_ALIGN_LEFT);

    const std::string speaker = gProfile.Messages[key + "_character_do_not_localize_this_text"];
    portrait = std::make_unique<OPicture>();
    portrait->Create(this, "gui/cutscene/characters", speaker.c_str(), 2, "png", false);
    portrait->SetPosition(53, 515);

    const char* label = messageIndex == messageCount ? "End" : "Next";
    nextButton = std::make_unique<OTrueTypeButton>();
    nextButton->Create(this, nullptr, nullptr, gProfile.Messages[label].c_str(), FONT, FONT_SIZE,
                       "button_mouse_over_mainmenu", true, GISMO_ALIGN_RIGHT);
    nextButton->SetPosition(745, 575);
}

bool OCutscene::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_BUTTON_CLICKED) {
        // Nothing before the scene is there or while the black lifts.
        if (!sceneShown || ending)
            return true;
        // Every button click lands here, the exit button's included, so exit steps through the
        // messages like Next.
        if (messageIndex < messageCount) {
            CreateNextMessage(); // deletes the button that sent the click
            return true;
        }
        // The parent's fading alpha would bring the faded-out first picture back.
        if (scene2.visible)
            scene1.SetVisible(false);
        fadeStep = CUTSCENE_FADE_SPEED;
        fadeOutRequest = true;
        // resultCode marks the fade-out that follows as the closing one, which the
        // MSG_FADE_OUT_DONE branch waits for.
        resultCode = CLOSING;
        return true;
    }
    if (message == MSG_FADE_OUT_DONE && sender == this && resultCode == CLOSING) {
        ending = true;
        // Update now lowers the cover and takes the ending branch once it reaches zero.
        blackSpeed = -CUTSCENE_FADE_SPEED;
        // The std::string is compared with the constant by content.
        if (name == VUZEDE_LEAVES && DeleteVuzede)
            DeleteVuzede();
        return true;
    }
    return false;
}
