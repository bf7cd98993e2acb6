#pragma once
// The base of the kingdom view and of the seven mini-game views: the full-window panels that
// may be open over a view, the mini-games' help and back buttons, the one dialog, the warning
// panel, a message strip that hides itself 500 steps (10 s) after it was last shown, the
// developer's script-log line, and the view flags the kingdom view keeps and saves.
//
// The panels (build menu, diary, merchant screen, chest, cutscene) are screens made above this
// layer: the view base only knows them as gismos that it tests and deletes. Whoever replaces or
// clears a panel, the dialog or the warning deletes the old one first. Script callbacks are
// raised through gRunningGame (nothing without one); the kingdom clock is paused through
// PauseKingdom, which the kingdom view and the mini-game views fill.

#include "OButton.h"
#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeTextGismo.h"

#include <map>
#include <string>

class ODialog;
class OHelpScreen;
class OWarning;

class OGameViewBase : public OGismo {
public:
    // Steps the message strip stays after ShowMessageStrip.
    static constexpr int STRIP_STEPS = 500;

    OGameViewBase() = default;
    // Deletes the dialog, the warning panel and every open panel.
    ~OGameViewBase() override;

    // Creates the strip (hidden), the script-log line (only while the profile's ScriptLog flag
    // is set) and the help and back buttons (hidden: the mini-game views show them and tell
    // their clicks by the sender).
    void Create(OGismo* parent) override;
    // Counts the message strip down while it is shown.
    void Render() override;
    // Closes a script dialog (MSG_SCRIPT_DIALOG_CLOSED while one is open); false for every other
    // message, so it goes on to the parent.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // One objective of the mission, as the script showed and completed it.
    struct sObjective {
        bool completed = false;
        std::string text;
    };
    using Objectives = std::map<std::string, sObjective>; // by id, in byte-wise id order

    // Filled by the kingdom view; the mini-game views keep these empty ones.
    virtual void ShowObjective(const char* /*id*/, const char* /*text*/) {}
    virtual void CompleteObjective(const char* /*id*/) {}
    virtual void ShowMerchantShipInside() {}
    virtual void StartCutscene(const char* /*name*/, unsigned /*count*/, unsigned /*switchAt*/) {}
    // The mission's objectives, which the diary lists; the kingdom view keeps them, other views
    // have none.
    virtual const Objectives* GetObjectives() const { return nullptr; }

    // Shows the localised text of key in the strip and restarts its count.
    void ShowMessageStrip(const char* key);
    // Replaces the dialog by a new one of the view's own, closing with MSG_DIALOG_CLOSED; the
    // text is shown as given. Neither pauses nor touches the bars: the callers decide.
    void ShowDialogInternal(const char* name, const char* text, const char* portrait,
                            const char* kind);
    // Replaces the dialog by a script dialog (closing with MSG_SCRIPT_DIALOG_CLOSED), pauses
    // the kingdom clock and asks for the bars to be hidden (MSG_GUIBAR_SHOW 0 from the view).
    void ShowScriptDialog(const char* name, const char* text, const char* portrait,
                          const char* kind);
    // Replaces the warning panel by one showing key.
    void ShowWarning(const char* key);
    void HideWarning();
    // Sets the script-log line; nothing unless the profile's ScriptLog flag is set.
    void SetScriptLog(const char* text);

    // True while any of the five screens is open over the view.
    bool AnyPanelOpen() const { return buildMenu || diary || merchant || chest || cutscene; }
    // The active flag of a mini-game (eMiniGameType 1 to 7); false for any other value.
    bool IsMiniGameActive(int type) const;

    OGismo* buildMenu = nullptr;
    OGismo* diary = nullptr;
    OGismo* merchant = nullptr;
    OGismo* chest = nullptr;
    OGismo* cutscene = nullptr;
    OHelpScreen* helpScreen = nullptr;
    OButton helpButton;
    OButton backButton;
    ODialog* dialog = nullptr;
    OWarning* warning = nullptr;
    std::string warningText; // key of the shown warning; empty when none
    int stripSteps = 0;      // steps since the strip was last shown
    OPicture messageStrip;
    OTrueTypeTextGismo messageStripText;
    OTrueTypeTextGismo scriptLogLine;
    bool guiShown = true;           // the kingdom view shows its resource and button bars
    bool showObjectiveText = false; // the kingdom view may show its objective strip
    // A flag of the mission save's view section, read and written back as it stands: the
    // script's building orders are free by their own call, not by a mode of the view.
    bool scriptBuild = false;
    bool enableDiary = true; // the button bar's buttons as the script last set them
    bool enableBuild = true;
    bool enableMainMenu = true;
    bool enableGem = true;
    bool enableScreenSaver = true;
    bool blinkMeal = false; // blinking of the meal counter and the bar's buttons
    bool blinkDiary = false;
    bool blinkBuild = false;
    bool blinkScreenSaver = false;
    bool blinkGem = false;
    bool farmActive = true; // the building's mini-game may be entered
    bool sawMillActive = true;
    bool waterMillActive = true;
    bool windMillActive = true;
    bool tavernActive = true;
    bool stoneMineActive = true;
    bool goldMineActive = true;

protected:
    // Stops or resumes the kingdom clock: the kingdom view's own, a mini-game view's through the
    // running game. The base alone pauses nothing.
    virtual void PauseKingdom(bool /*pause*/) {}

private:
    // A dialog's panel, the text's left and top inside it, and its box.
    struct sDialogLayout {
        const char* panel;
        float text;
        float x, y;
        int width, height;
    };
    static const sDialogLayout NOTICE_LAYOUT;
    static const sDialogLayout DIALOG_LAYOUT;

    // Replaces the dialog by a new one laid out so.
    void OpenDialog(const char* name, const char* text, const char* portrait, const char* kind,
                    const sDialogLayout& layout, int closeMessage);
};
