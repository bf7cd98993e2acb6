#pragma once
// The resource counters as numbers over small pictures along the top of a view: the kingdom
// view's wood, stone, gold and meal (and flour once the wind mill is built), or the one or two
// counters a mini-game pays into, chosen by the view's eMiniGameType.
//
// While the bar is shown it reads the six counters of gProfile on every step, rewrites a number
// only when its value changed (laying out a text is costly), and keeps the counters within their
// limits in gProfile (sResources::Cap). Every counter is limited whatever the layout shows.
// The bar stands at (0, 0) with size 0 x 0: its pieces stand at their own places in view
// coordinates, and the bar is never a mouse target.

#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeTextGismo.h"
#include "eMiniGameType.h"
#include "sResources.h"

class OResourceBar : public OGismo {
public:
    static constexpr float TEXT_Y = 47;
    static constexpr float MEAL_X_WITH_FLOUR = 655; // the kingdom's meal once flour shows

    OResourceBar() = default;
    ~OResourceBar() override = default;

    // The layout of the type under parent (types 8 and above: nothing), key focus to the bar.
    virtual void Create(OGismo* parent, eMiniGameType type);
    using OGismo::Create;
    // The kingdom's switch to meal and flour once the wind mill is built, then the counters.
    void Render() override;
    // MSG_BLINK_MEAL_COUNTER: the meal counter blinks while the value is not 0. Nothing else.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    eMiniGameType type = MINIGAME_NONE;
    OPicture baseWing;
    OPicture woodPicture;
    OPicture stonePicture;
    OPicture goldPicture;
    OPicture mealPicture;
    OPicture flourPicture;
    OPicture waterPicture;
    OPicture mealAndFlourPicture;
    OPicture tavernPicture;
    OTrueTypeTextGismo woodText;
    OTrueTypeTextGismo stoneText;
    OTrueTypeTextGismo goldText;
    OTrueTypeTextGismo mealText;
    OTrueTypeTextGismo flourText;
    OTrueTypeTextGismo waterText;
    // The values the texts show.
    int shownGold = 0;
    int shownStone = 0;
    int shownWood = 0;
    int shownMeal = 0;
    int shownFlour = 0;
    int shownWater = 0;

private:
    void AddPicture(OPicture& picture, const char* name);
    // A mini-game's picture centred on x 400 at the top.
    void AddCentredPicture(OPicture& picture, const char* name);
    void AddText(OTrueTypeTextGismo& text, float x);
    // Limits one counter, and rewrites its text when it differs from what is shown.
    static void Refresh(eResource resource, int& shown, OTrueTypeTextGismo& text);
};
