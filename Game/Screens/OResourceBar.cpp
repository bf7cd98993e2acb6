/*
 * Builds and updates the bar of resource counters. Create lays out the pictures and texts that one
 * eMiniGameType needs and leaves the others uncreated. Render then runs every step: it switches
 * the kingdom layout to meal and flour once the wind mill exists, and passes all six counters
 * through Refresh, which touches a text only when its counter moved. The only message taken is the
 * meal counter's blink.
 */
#include "OResourceBar.h"

#include "OFHelper.h"
#include "OProfile.h"

namespace {

const char* const kFolder = "gui/buildmenu";

} // namespace

void OResourceBar::AddPicture(OPicture& picture, const char* name) {
    picture.Create(this, kFolder, name, GISMO_ALIGN_LEFT, "png", false);
}

void OResourceBar::AddCentredPicture(OPicture& picture, const char* name) {
    picture.Create(this, kFolder, name, GISMO_ALIGN_CENTER, "png", false);
    picture.SetPosition(400, 0);
}

void OResourceBar::AddText(OTrueTypeTextGismo& text, float x) {
    // Each text starts as "0", matching the shown values' start of 0, and is centred on x.
    text.Create(this, "0", kCol{1, 1, 1, 1}, "japan", 14, x, TEXT_Y, GISMO_ALIGN_CENTER);
}

void OResourceBar::Create(OGismo* parent, eMiniGameType type) {
    OGismo::Create(parent);
    this->type = type;
    switch (type) {
    case MINIGAME_NONE:
        AddPicture(baseWing, "resourcebar_basewing");
        AddPicture(woodPicture, "resourcebar_wood");
        AddPicture(stonePicture, "resourcebar_stone");
        AddPicture(goldPicture, "resourcebar_gold");
        AddPicture(mealPicture, "resourcebar_meal");
        AddPicture(mealAndFlourPicture, "resourcebar_meal_and_flour");
        // Created hidden, so the later switch in Render only has to change visibility.
        mealAndFlourPicture.SetVisible(false);
        AddText(woodText, 327);
        AddText(stoneText, 399);
        AddText(goldText, 473);
        AddText(mealText, 681);
        AddText(flourText, 732);
        flourText.SetVisible(false);
        break;
    case MINIGAME_SAWMILL:
        AddCentredPicture(woodPicture, "mg_resourcebar_wood");
        AddText(woodText, 400);
        break;
    case MINIGAME_GOLDMINE:
        AddCentredPicture(goldPicture, "mg_resourcebar_gold");
        AddText(goldText, 400);
        break;
    case MINIGAME_FARM:
        AddPicture(mealPicture, "resourcebar_meal_farm");
        AddText(mealText, 400);
        break;
    case MINIGAME_WATERMILL:
        AddPicture(waterPicture, "resourcebar_water");
        AddText(waterText, 400);
        break;
    case MINIGAME_TAVERN:
        AddPicture(tavernPicture, "resourcebar_tavern_resources");
        AddText(mealText, 361);
        AddText(flourText, 438);
        break;
    case MINIGAME_STONEMINE:
        AddCentredPicture(stonePicture, "mg_resourcebar_stone");
        AddText(stoneText, 400);
        break;
    case MINIGAME_WINDMILL:
        AddPicture(flourPicture, "resourcebar_flour_windmill");
        AddText(flourText, 400);
        break;
    default: // no layout
        break;
    }
    SetKeyFocus();
    SetPosition(0, 0, 0, 0);
}

void OResourceBar::Refresh(eResource resource, int& shown, OTrueTypeTextGismo& text) {
    sResources& stock = gProfile.Resources;
    // If shownGold is 120 and the stock holds 120, this returns at once. If the stock holds 135,
    // the value goes through Cap, the text becomes that value, and shownGold takes it, so the next
    // step returns here again.
    if (stock.Get(resource) == shown)
        return;
    // The capped value, not the raw one, is both drawn and remembered in shown.
    const int counter = stock.Cap(resource);
    // A text that was never created ignores this.
    text.SetText(Format("%d", counter).c_str());
    shown = counter;
}

void OResourceBar::Render() {
    if (type == MINIGAME_NONE && gProfile.Buildings.WindMillBuilt) {
        mealPicture.SetVisible(false);
        mealAndFlourPicture.SetVisible(true);
        // Placed once: a placement looks for the mouse target again.
        if (mealText.x + float(mealText.width / 2) != MEAL_X_WITH_FLOUR)
            mealText.SetPosition(MEAL_X_WITH_FLOUR, TEXT_Y);
        flourText.SetVisible(true);
    }
    Refresh(RESOURCE_GOLD, shownGold, goldText);
    Refresh(RESOURCE_STONE, shownStone, stoneText);
    Refresh(RESOURCE_WOOD, shownWood, woodText);
    Refresh(RESOURCE_MEAL, shownMeal, mealText);
    Refresh(RESOURCE_FLOUR, shownFlour, flourText);
    Refresh(RESOURCE_WATER, shownWater, waterText);
}

bool OResourceBar::OnGismoCalling(OGismo*, int message, int value) {
    if (message != MSG_BLINK_MEAL_COUNTER)
        return false;
    // Any nonzero value starts the blink and 0 stops it; the sender is not checked.
    mealText.blinking = value != 0;
    return true;
}
