/*
 * Tests the chest that lists the player's owned potions and orbs. It checks which buttons the
 * chest builds from gProfile.MerchantItem, and what a click does to the owned items, the result
 * code, the logged events and messages and the main window's pointer. Entries 0 to 5 of Items are
 * the six potions and 6 to 10 the five orbs; a chosen potion is reported as its entry plus 1, an
 * orb as its entry plus 5. The host deletes the chest on its closing message, and a fade-out with
 * no choice leaves the chest in place.
 */
#include "OOrbMenu.h"

#include "OProfile.h"
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// The chest on the sample sheets, under a view that deletes it on MSG_CHEST_CLOSED.
class OrbMenuTest : public testing::Test {
protected:
    // gMainWindow is shared, so every test starts with the normal pointer and ends with none.
    OrbMenuTest() { gMainWindow->SetCursor(CURSOR_NORMAL); }
    ~OrbMenuTest() override { gMainWindow->SetCursor(CURSOR_NONE); }

    OOrbMenu* Open() {
        auto* chest = new OOrbMenu;
        host.panel = chest;
        chest->Create(&host.view);
        chest->SetPosition(0, 0, 800, 600);
        return chest;
    }
    OOrbMenu* Chest() { return static_cast<OOrbMenu*>(host.panel); }
    // Marks only the listed entries as owned and sets how many orbs are already active.
    static void Own(std::initializer_list<int> entries, int activeOrbs = 0) {
        for (bool& item : gProfile.MerchantItem.Items)
            item = false;
        for (int entry : entries)
            gProfile.MerchantItem.Items[entry] = true;
        gProfile.MerchantItem.ActiveOrbCount = activeOrbs;
    }
    // The main window's pointer is the normal look of this goods section.
    static bool PointerIsNormal() {
        // A valid pointer with a zero offset counts as the normal look; a chosen item's pointer is
        // recognised by its sprite instead.
        return gMainWindow->IsValidCursor() && gMainWindow->cursorOffset.x == 0 &&
               gMainWindow->cursorOffset.y == 0;
    }
    static bool PointerIs(const char* section) {
        return gMainWindow->cursorSprite &&
               PanelHost::Shows(*gMainWindow->cursorSprite, "gui/merchant", section);
    }

    PanelHost host{{"merchant", "gameview"}, MSG_CHEST_CLOSED};
};

} // namespace

TEST_F(OrbMenuTest, OnlyOwnedItemsGetAButtonAtTheirPlace) {
    // All eleven entries are owned, so every button is placed.
    Own({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    OOrbMenu* chest = Open();
    const pos2 potions[] = {{246, 274}, {326, 274}, {404, 274}, {444, 152}, {483, 274}, {284, 152}};
    const pos2 orbs[] = {{246, 335}, {328, 335}, {404, 335}, {483, 335}, {364, 130}};
    for (int i = 0; i < OOrbMenu::POTIONS; i++) {
        EXPECT_EQ(chest->potionButtons[i].parent, chest) << "potion " << i + 1;
        EXPECT_EQ(chest->potionButtons[i].x, potions[i].x);
        EXPECT_EQ(chest->potionButtons[i].y, potions[i].y);
    }
    for (int j = 0; j < OOrbMenu::ORBS; j++) {
        EXPECT_EQ(chest->orbButtons[j].parent, chest) << "orb " << j + 1;
        EXPECT_EQ(chest->orbButtons[j].x, orbs[j].x);
        EXPECT_EQ(chest->orbButtons[j].y, orbs[j].y);
    }
    EXPECT_TRUE(chest->orbButtons[4].spriteNormal.IsValid());
    EXPECT_FALSE(chest->box.mouseEnabled);
    EXPECT_EQ(chest->exitButton.particleProto, -1);
    EXPECT_TRUE(chest->fadeInRequest);
    EXPECT_EQ(host.view.keyFocusChild, chest);
    // Opened once every button exists.
    EXPECT_EQ(host.Take(), (Log{"event OnChestOpened"}));
    delete host.panel;

    // Owning only entries 5 and 8 gives potion 6 and orb 3 and nothing else.
    Own({5, 8});
    chest = Open();
    for (int i = 0; i < OOrbMenu::POTIONS; i++)
        EXPECT_EQ(chest->potionButtons[i].parent != nullptr, i == 5) << "potion " << i + 1;
    for (int j = 0; j < OOrbMenu::ORBS; j++)
        EXPECT_EQ(chest->orbButtons[j].parent != nullptr, j == 2) << "orb " << j + 1;
}

TEST_F(OrbMenuTest, TheChosenItemLeavesAtTheClickAndArmsThePointerAfterTheFade) {
    struct Case {
        int entry;          // the owned item clicked
        const char* cursor; // its pointer
        int code;           // reported with MSG_CHEST_CLOSED
    } cases[] = {
        {8, "merchitem_orb_03_normal", 13},
        {5, "merchitem_potion_06_normal", 6},
        {0, "merchitem_potion_01_normal", 1},
        {10, "merchitem_orb_05_normal", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        gMainWindow->SetCursor(CURSOR_NORMAL);
        Own({0, 5, 8, 10});
        OOrbMenu* chest = Open();
        // Twelve steps finish the fade-in before the click, and the opening event is dropped from
        // the log.
        host.Steps(12);
        host.Take();
        // Entries 0 and 5 are potions 1 and 6, and 8 and 10 are orbs 3 and 5, giving codes 1, 6,
        // 13 and 15.
        OButton& button =
            c.entry < 6 ? chest->potionButtons[c.entry] : chest->orbButtons[c.entry - 6];
        host.Click(button);
        EXPECT_FALSE(gProfile.MerchantItem.Items[c.entry]);
        EXPECT_EQ(chest->resultCode, c.code);
        EXPECT_EQ(host.Take(), (Log{"event OnChestClosed"})) << "raised at the click";
        EXPECT_TRUE(PointerIsNormal()) << "the pointer changes only when the chest has gone";

        host.Steps(12);
        EXPECT_EQ(host.panel, nullptr);
        // After the fade the code travels with the closing message, and only then does the pointer
        // take the chosen item's look.
        EXPECT_EQ(host.Take(), (Log{"view msg 89 " + std::to_string(c.code)}));
        EXPECT_TRUE(PointerIs(c.cursor));
        int owned = 0;
        for (bool item : gProfile.MerchantItem.Items)
            owned += item;
        EXPECT_EQ(owned, 3) << "only the chosen item is taken";
    }
}

TEST_F(OrbMenuTest, AFourthOrbIsRefusedAndStaysOwnedWhilePotionsCanStillBeTaken) {
    struct Case {
        int active;
        bool taken;
    } cases[] = {{0, true}, {2, true}, {3, false}, {7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.active);
        Own({1, 7}, c.active);
        OOrbMenu* chest = Open();
        host.Steps(12);
        host.Take();
        // orbButtons[1] is entry 7, reported as code 12 when it is taken.
        host.Click(chest->orbButtons[1]);
        EXPECT_EQ(gProfile.MerchantItem.Items[7], !c.taken);
        if (c.taken) {
            EXPECT_EQ(host.Take(), (Log{"event OnChestClosed"}));
            host.Steps(12);
            EXPECT_EQ(host.Take(), (Log{"view msg 89 12"}));
            continue;
        }
        // A refusal sends its own message to the view, raises no OnChestClosed and leaves the
        // result code at 0.
        EXPECT_EQ(host.Take(), (Log{"view msg 99 0"}));
        host.Steps(12);
        ASSERT_EQ(host.panel, chest) << "the chest stays open";
        EXPECT_EQ(chest->resultCode, 0);
        // After a refusal the chest still accepts a potion: potion 2 is entry 1, code 2.
        host.Click(chest->potionButtons[1]);
        host.Steps(12);
        EXPECT_EQ(host.Take(), (Log{"event OnChestClosed", "view msg 89 2"}));
        EXPECT_TRUE(gProfile.MerchantItem.Items[7]);
    }
}

TEST_F(OrbMenuTest, AnEmptyChestShowsOnlyTheBoxAndTheExitWhichReportsNothing) {
    Own({});
    OOrbMenu* chest = Open();
    int children = 0;
    for (OGismo* child = chest->firstChild; child; child = child->nextSibling)
        children++;
    // With nothing owned, only the box and the exit button are children.
    EXPECT_EQ(children, 2);
    EXPECT_TRUE(chest->box.sprite.IsValid());
    host.Steps(12);
    host.Click(chest->exitButton);
    // The exit sets the EXIT code, yet the closing message carries 0 and the pointer is left as it
    // was.
    EXPECT_EQ(chest->resultCode, OOrbMenu::EXIT);
    host.Steps(12);
    EXPECT_EQ(host.panel, nullptr);
    EXPECT_EQ(host.Take(),
              (Log{"event OnChestOpened", "event OnChestClosedExit", "view msg 89 0"}));
    EXPECT_TRUE(PointerIsNormal()) << "the exit leaves the pointer alone";
}

TEST_F(OrbMenuTest, ClicksDuringTheFadeOutTakeNothingMore) {
    Own({0, 1, 6});
    OOrbMenu* chest = Open();
    host.Steps(12);
    host.Take();
    host.Click(chest->potionButtons[0]);
    host.Steps(2);
    // Clicks two steps into the fade after the first choice change neither the owned items nor the
    // result code.
    host.Click(chest->potionButtons[1]);
    host.Click(chest->orbButtons[0]);
    host.Click(chest->exitButton);
    EXPECT_EQ(chest->resultCode, 1);
    EXPECT_TRUE(gProfile.MerchantItem.Items[1]);
    EXPECT_TRUE(gProfile.MerchantItem.Items[6]);
    host.Steps(12);
    EXPECT_EQ(host.Take(), (Log{"event OnChestClosed", "view msg 89 1"}));
}

TEST_F(OrbMenuTest, AFadeOutNotStartedByAChoiceReportsNothing) {
    Own({0});
    OOrbMenu* chest = Open();
    host.Steps(12);
    host.Take();
    // Requesting the fade-out directly, with no choice made, sends a different message, and the
    // host keeps the chest because it deletes it only on the closing message.
    chest->fadeOutRequest = true;
    host.Steps(12);
    ASSERT_EQ(host.panel, chest);
    EXPECT_EQ(host.Take(), (Log{"view msg 91 0"}));
}
