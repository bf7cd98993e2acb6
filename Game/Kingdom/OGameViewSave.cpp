// The kingdom view's section of "mission.save": the item in hand, the view flags, the
// objectives (their ids and whether they are completed; the texts come from the localised
// table again), the warning shown (or "empty") and "GameView_END".

#include "ODialog.h"
#include "OGameView.h"
#include "OProfile.h"
#include "OSaveReader.h"

#include <array>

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

void OGameView::SaveMissionDuring(FILE* file) {
    fprintf(file, "%d\n", armedItem);
    for (const bool* flag : Flags(*this))
        fprintf(file, "%d\n", *flag ? 1 : 0);
    fprintf(file, "%d\n", int(objectives.size()));
    for (const auto& [id, objective] : objectives)
        fprintf(file, "%s\n%d\n", id.c_str(), objective.completed ? 1 : 0);
    fprintf(file, "%s\n", warningText.empty() ? NO_WARNING : warningText.c_str());
    fprintf(file, "%s\n", GAME_VIEW_END);
}

void OGameView::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    int32_t item = 0;
    bool read = in.Int(item) && IsItem(item);
    if (read)
        armedItem = item;
    for (bool* flag : Flags(*this))
        read = read && in.Flag(*flag);
    int32_t count = 0;
    read = read && in.Count(count);
    for (int32_t i = 0; read && i < count; i++) {
        std::string id;
        bool completed = false;
        read = in.Name(id) && in.Flag(completed);
        if (!read)
            break;
        objectives[id] = sObjective{completed, LocalisedOrId(id.c_str())};
    }
    if (read && !objectives.empty())
        objectiveText.SetText(objectives.rbegin()->second.text.c_str());
    std::string warningKey;
    read = read && in.Name(warningKey);
    if (read && warningKey != NO_WARNING)
        ShowWarning(warningKey.c_str());
    if (!read || !in.Word(GAME_VIEW_END)) {
        gProfile.LoadError = true;
        return;
    }
    // The bars take the flags as the script last set them.
    const bool enables[] = {enableDiary, enableBuild, enableMainMenu, enableGem, enableScreenSaver};
    for (int i = 0; i < 5 && guiBar; i++)
        guiBar->CallGismo(MSG_GUIBAR_ENABLE_DIARY + i, enables[i] ? 1 : 0);
    if (resourceBar)
        resourceBar->CallGismo(MSG_BLINK_MEAL_COUNTER, blinkMeal ? 1 : 0);
    const bool blinks[] = {blinkDiary, blinkBuild, blinkScreenSaver, blinkGem};
    for (int i = 0; i < 4 && guiBar; i++)
        guiBar->CallGismo(MSG_GUIBAR_BLINK_DIARY + i, blinks[i] ? 1 : 0);
}
