// The kingdom view's section of "mission.save": the item in hand, the view flags, the
// objectives (their ids and whether they are completed; the texts come from the localised
// table again), the warning shown (or "empty") and "GameView_END".

#include "ODialog.h"
#include "OGUIBar.h"
#include "OGameView.h"
#include "OProfile.h"
#include "OResourceBar.h"
#include "OSaveFields.h"

#include <array>
#include <string>
#include <type_traits>

namespace {

const char* const NO_WARNING = "empty";
const char* const GAME_VIEW_END = "GameView_END";

// The view flags in the order of the file.
template <typename View> auto Flags(View& view) {
    return std::array{&view.guiShown,        &view.showObjectiveText, &view.scriptBuild,
                      &view.enableDiary,     &view.enableBuild,       &view.enableMainMenu,
                      &view.enableGem,       &view.enableScreenSaver, &view.blinkMeal,
                      &view.blinkDiary,      &view.blinkBuild,        &view.blinkScreenSaver,
                      &view.blinkGem,        &view.farmActive,        &view.sawMillActive,
                      &view.waterMillActive, &view.windMillActive,    &view.tavernActive,
                      &view.stoneMineActive, &view.goldMineActive};
}

bool IsItem(int item) {
    return item == 0 || (item >= 1 && item <= 6) || (item >= 11 && item <= 15);
}

} // namespace

template <typename Archive> bool OGameView::Fields(Archive& ar) {
    int32_t item = armedItem;
    if (!ar.Int(item) || !ar.Check(IsItem(item)))
        return false;
    if constexpr (Archive::reading)
        armedItem = item;
    // An objective's text comes from the localised table again.
    auto objective = [](auto& a, auto& entry) {
        if (!a.Name(entry.first) || !a.Flag(entry.second.completed))
            return false;
        if constexpr (std::decay_t<decltype(a)>::reading)
            entry.second.text = LocalisedOrId(entry.first.c_str());
        return true;
    };
    if (!FlagList(ar, Flags(*this)) || !Entries(ar, objectives, ANY_COUNT, objective))
        return false;
    if constexpr (Archive::reading) {
        if (!objectives.empty())
            objectiveText.SetText(objectives.rbegin()->second.text.c_str());
    }
    std::string warningKey = warningText.empty() ? NO_WARNING : warningText;
    if (!ar.Name(warningKey))
        return false;
    if constexpr (Archive::reading) {
        if (warningKey != NO_WARNING)
            ShowWarning(warningKey.c_str());
    }
    if (!ar.Word(GAME_VIEW_END))
        return false;
    if constexpr (Archive::reading) {
        // The bars take the flags as the script last set them.
        const bool enables[] = {enableDiary, enableBuild, enableMainMenu, enableGem,
                                enableScreenSaver};
        for (int i = 0; i < 5 && guiBar; i++)
            guiBar->CallGismo(MSG_GUIBAR_ENABLE_DIARY + i, enables[i] ? 1 : 0);
        if (resourceBar)
            resourceBar->CallGismo(MSG_BLINK_MEAL_COUNTER, blinkMeal ? 1 : 0);
        const bool blinks[] = {blinkDiary, blinkBuild, blinkScreenSaver, blinkGem};
        for (int i = 0; i < 4 && guiBar; i++)
            guiBar->CallGismo(MSG_GUIBAR_BLINK_DIARY + i, blinks[i] ? 1 : 0);
    }
    return true;
}

void OGameView::SaveMissionDuring(FILE* file) {
    // The screen saver hides the bars only while it runs (its end shows them again); it is not
    // saved, and a game resumed without it keeps the bars.
    const bool shown = guiShown;
    if (screenSaver)
        guiShown = true;
    OSaveWriter out(file);
    Fields(out);
    guiShown = shown;
}

void OGameView::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!Fields(in))
        gProfile.LoadError = true;
}

std::string OGameView::OpenOverTheSave() const {
    const bool ownDialog =
        dialog && dialog->props.closeMessage == MSG_DIALOG_CLOSED &&
        (dialog->props.name == MAIN_MENU_DIALOG || dialog->props.name == ORB_LIMIT_DIALOG);
    if (dialog && !ownDialog)
        return "the dialog \"" + dialog->props.name + "\"";
    if (merchant)
        return "the merchant's screen";
    if (cutscene)
        return "a cutscene";
    if (armedItem != 0)
        return "an item taken from the chest";
    // The player opens these again as before, unless the script has taken their button away.
    if ((buildMenu && !enableBuild) || (diary && !enableDiary) || (chest && !enableGem) ||
        (screenSaver && !enableScreenSaver))
        return "a screen whose button the mission has taken away";
    return {};
}
