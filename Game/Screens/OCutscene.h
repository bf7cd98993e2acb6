#pragma once
// A story scene over the kingdom view: the screen darkens to black, the scene picture and the
// communication scroll fade in, and the cutscene's messages are shown one at a time with the
// speaker's portrait and a Next button (End on the last). At a given message the scene
// cross-fades to its second picture. After the last message the scene fades out, the black
// lifts, the island's ambient loop starts again and MSG_CUTSCENE_ENDED is sent.
//
// The messages are the texts "<name>_01", "<name>_02", ...; the portrait of message n is the
// sprite named by the text "<name>_0n_character_do_not_localize_this_text".

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"

#include <memory>
#include <string>

class KGraphic;
class OTrueTypeButton;
class OTrueTypeTextBox;

class OCutscene : public OGismo {
public:
    static constexpr float CUTSCENE_FADE_SPEED = 0.04f; // 25 steps
    // The user tag once the last message was confirmed.
    static constexpr int CLOSING = 111;
    // The scene that ends with the story character Vuzede leaving the island.
    static constexpr const char* VUZEDE_LEAVES = "cutscene_05b";

    OCutscene();
    // Deletes the message's button, text and portrait, and the cover's drawing surface.
    ~OCutscene() override;

    // Stops the ambient loop and builds the cutscene under parent: the exit button at once, the
    // scene pictures and the scroll hidden until the black has come down.
    virtual void Create(OGismo* parent, const char* name, unsigned count, unsigned switchAt);
    using OGismo::Create;
    // The black cover's step, then the gismo's update. False once the end has been reported:
    // the view deletes the cutscene while handling it.
    bool Update() override;
    // The black cover, under everything else.
    void Render() override;
    // Clicks on the exit button or Next/End, and the cutscene's own fade-out end.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    // Shows the next message, with the second scene picture from the switch index on.
    void CreateNextMessage();

    // Removes Vuzede from the running kingdom world when "cutscene_05b" has faded out: at first
    // OWorld::DeleteVuzede of the running game's world (gLuaFrame's clock), nothing when no game
    // runs. Tests replace it to see the call; null removes nobody.
    static void (*DeleteVuzede)();

    OButton exitButton;
    OPicture scene1;
    OPicture scene2;
    OPicture scroll;
    std::unique_ptr<OTrueTypeButton> nextButton; // null between messages
    std::unique_ptr<OTrueTypeTextBox> text;
    std::unique_ptr<OPicture> portrait;
    unsigned messageIndex = 0; // the message shown, from 1
    unsigned messageCount = 0;
    unsigned switchIndex = 0; // the message at which the second picture takes over
    float blackAlpha = 0;
    float blackSpeed = CUTSCENE_FADE_SPEED; // negative while the cover lifts
    bool sceneShown = false;                // the cover has been full black once
    bool ending = false;                    // the cover lifts after the last message
    std::string name;
    KGraphic* cover = nullptr; // owned; draws the black cover
};
