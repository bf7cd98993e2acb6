/*
 * Drives the merchant screen through a PanelHost. Each test opens it with a chosen stock and steps
 * it through HAND_OUT, TRADING, HAND_OUT_AGAIN and FADING_OUT. It moves and clicks the host's
 * mouse, then reads back gProfile's resources and owned items, the screen's widgets, and the
 * events and messages the host logged. gProfile is shared with the screen, so the fixture resets
 * owned items and Open overwrites the stock before each screen is created. host.Take returns what
 * was logged since its last call, which is why tests call it to drop earlier entries.
 */
#include "OMerchant.h"

#include "OFHelper.h"
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// The merchant screen on the sample sheets, texts and price file, under a view that deletes it
// on MSG_MERCHANT_CLOSED.
class MerchantTest : public testing::Test {
protected:
    // Loads the global messages so expected texts can be looked up by key, and marks every
    // merchant item unowned, since gProfile outlives a single test.
    MerchantTest() {
        gProfile.LoadOneMessageFile(host.h.folders.Data("missions/messages_global.xml").c_str());
        for (bool& item : gProfile.MerchantItem.Items)
            item = false;
    }

    // Wood, stone, gold, meal and flour before the visit.
    OMerchant* Open(unsigned number, int wood, int stone, int gold, int meal, int flour = 0) {
        OProfile::sResources& stock = gProfile.Resources;
        stock.Wood = wood;
        stock.Stone = stone;
        stock.Gold = gold;
        stock.Meal = meal;
        stock.Flour = flour;
        // Any previous screen is deleted before a new one takes its place, so one test may open
        // several ships in a row.
        delete host.panel;
        auto* merchant = new OMerchant;
        host.panel = merchant;
        merchant->Create(&host.view, number);
        merchant->SetPosition(0, 0, 800, 600);
        return merchant;
    }
    OMerchant* Ship() { return static_cast<OMerchant*>(host.panel); }
    // Steps until the state is reached (at most limit steps); the steps it took.
    int StepsUntil(int state, int limit = 400) {
        int steps = 0;
        // Stops early once the view has deleted the panel, so a freed screen is never read; limit
        // keeps a state that is never reached from looping forever.
        while (host.panel && Ship()->state != state && steps < limit) {
            host.h.Step();
            steps++;
        }
        return steps;
    }
    void Trade() {
        // One more step after reaching TRADING lets the welcome appear, then the arrival's log
        // entries are dropped so later checks see only what the test causes.
        StepsUntil(OMerchant::TRADING);
        host.h.Step();
        host.Take();
    }
    // Points at the item and lets the screen see it.
    void Point(const OGismo& item) {
        // The screen only notices the hover during a step, so the move is followed by one step.
        const pos2 at = PanelHost::Middle(item);
        host.h.win.MouseMove(int(at.x), int(at.y));
        host.h.Step();
    }
    void PointAway() {
        // A point near the top right corner, away from every button.
        host.h.win.MouseMove(790, 10);
        host.h.Step();
    }
    static std::string Text(const char* key) { return gProfile.Messages[key]; }

    PanelHost host{{"merchant", "texts", "fonts"}, MSG_MERCHANT_CLOSED};
};

} // namespace

TEST_F(MerchantTest, NumbersOutsideOneToFiveAreMerchantOne) {
    const struct {
        unsigned number;
        const char* hand;
        pos2 target;
    } cases[] = {
        {0, "merch_merchant01_02_hand", {541, 207}}, {6, "merch_merchant01_02_hand", {541, 207}},
        {1, "merch_merchant01_02_hand", {541, 207}}, {2, "merch_merchant02_02_hand", {536, 209}},
        {5, "merch_merchant05_02_hand", {541, 216}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        OMerchant* ship = Open(c.number, 10, 10, 10, 10);
        EXPECT_TRUE(PanelHost::Shows(ship->hand.sprite, "gui/merchant", c.hand));
        // The curtain name uses ship->merchant, the number the screen settled on, so it is checked
        // against the mapped merchant rather than the number asked for.
        const std::string curtain = Format("merch_ship_%02u_curtain", ship->merchant);
        EXPECT_TRUE(PanelHost::Shows(ship->curtain.sprite, "gui/merchant", curtain));
        EXPECT_EQ(ship->handTarget.x, c.target.x);
        EXPECT_EQ(ship->handTarget.y, c.target.y);
    }
}

TEST_F(MerchantTest, TheVisitArrivesInItsStepsTradesOnlyAfterAndLeavesInItsSteps) {
    // Meal pays: stone stands in the lower row beside the curtain.
    OMerchant* ship = Open(3, 50, 50, 10, 800);
    // The start positions are kept to check that the hand and curtain return and that the rope
    // rests 10 px higher after the arrival.
    const pos2 handStart = ship->handStart, ropeStart = ship->ropeBase;
    const float curtainY = ship->curtain.y;
    EXPECT_FALSE(ship->potionButtons[0].visible) << "the goods wait behind the curtain";
    EXPECT_FALSE(ship->woodButton.visible);
    EXPECT_TRUE(ship->stoneButton.visible);
    EXPECT_TRUE(ship->flourButton.visible);
    EXPECT_EQ(ship->vegetablesButton.parent, nullptr) << "meal pays: no vegetables";

    StepsUntil(OMerchant::HAND_OUT);
    EXPECT_TRUE(ship->potionButtons[0].visible);
    EXPECT_TRUE(ship->woodButton.visible);
    // The exit does nothing during the arrival.
    int steps = 0;
    // Clicks on the exit at steps 60 and 120 must not shorten the arrival: it still takes 161
    // steps to reach TRADING.
    for (; ship->state != OMerchant::TRADING && steps < 400; steps++) {
        if (steps == 60 || steps == 120)
            host.Click(ship->exitButton);
        host.h.Step();
    }
    EXPECT_EQ(steps, 161);
    EXPECT_NEAR(ship->hand.x, handStart.x, 1e-3);
    EXPECT_NEAR(ship->hand.y, handStart.y, 1e-3);
    EXPECT_FLOAT_EQ(ship->curtain.y, curtainY - 325);
    // The waving ended where the sine is -1: the rope rests 10 px higher for the leave.
    EXPECT_FLOAT_EQ(ship->ropeBase.x, ropeStart.x);
    EXPECT_NEAR(ship->ropeBase.y, ropeStart.y - 10, 1e-3);
    for (int i = 0; i < 5; i++)
        host.h.Step();
    EXPECT_EQ(host.Take(), (Log{"event OnEnteredMerchant"})) << "once, and no message";

    host.Click(ship->exitButton);
    EXPECT_EQ(ship->state, OMerchant::HAND_OUT_AGAIN);
    EXPECT_FALSE(ship->scrollButton.enabled);
    host.h.Step();
    ASSERT_NE(ship->textBox, nullptr);
    std::string goodbye;
    for (const OTrueTypeTextGismo* line : ship->textBox->lines)
        goodbye += (goodbye.empty() ? "" : " ") + line->GetText();
    EXPECT_EQ(goodbye, Text("msg_merchant_ship_goodbye"));
    // The +1 counts the step already taken for the goodbye, so the whole leave takes 136 steps.
    EXPECT_EQ(StepsUntil(OMerchant::FADING_OUT) + 1, 136);
    EXPECT_NEAR(ship->rope.y, ropeStart.y - 20, 1e-3) << "waved around the higher base";
    EXPECT_FLOAT_EQ(ship->curtain.y, curtainY);
    EXPECT_FALSE(ship->potionButtons[0].visible);
    EXPECT_FALSE(ship->woodButton.visible);
    EXPECT_FALSE(ship->scrollButton.visible);
    EXPECT_TRUE(ship->stoneButton.visible) << "the lower row is never hidden";
    EXPECT_TRUE(ship->flourButton.visible);
    EXPECT_TRUE(host.Take().empty());

    // Twelve fading steps later the view has deleted the screen and logged its closing message.
    host.Steps(12);
    EXPECT_EQ(host.panel, nullptr);
    EXPECT_EQ(host.Take(), (Log{"view msg 88 0"}));
}

TEST_F(MerchantTest, PurchasesChargeTheClickedItemAndThePriceTagFollowsTheStock) {
    // Meal pays the potions and goods (merchant 1: potion 1 costs 172, the others 150); wood
    // pays the scroll (180).
    OMerchant* ship = Open(1, 50, 50, 10, 500);
    gProfile.MerchantItem.Items[1] = true; // potion 2, bought on an earlier visit
    Trade();
    ASSERT_NE(ship->textBox, nullptr);

    Point(ship->potionButtons[0]);
    EXPECT_EQ(ship->textBox, nullptr) << "the welcome is gone for good";
    EXPECT_EQ(ship->infoLine.GetText(), Text("msg_merchant_potion_01"));
    ASSERT_NE(ship->priceTag, nullptr);
    EXPECT_TRUE(PanelHost::Shows(ship->priceTag->sprite, "gui/merchant", "merch_resourcebar_food"));
    // The tag is centred over the 48-pixel-wide button, and its bottom sits 5 pixels below the
    // button's top.
    EXPECT_EQ(ship->priceTag->x,
              ship->potionButtons[0].x - float(ship->priceTag->width / 2) + float(48 / 2));
    EXPECT_EQ(ship->priceTag->y, ship->potionButtons[0].y - float(ship->priceTag->height) + 5);
    ASSERT_NE(ship->priceText, nullptr);
    EXPECT_EQ(ship->priceText->GetText(), "172");
    EXPECT_EQ(ship->priceText->text.colour.g, 1) << "affordable: white";

    host.Click(ship->potionButtons[0]);
    EXPECT_TRUE(gProfile.MerchantItem.Items[0]);
    // 500 meal minus 172 leaves 328, and the on-screen meal counter updates at the click itself.
    EXPECT_EQ(gProfile.Resources.Meal, 328);
    EXPECT_FALSE(ship->potionButtons[0].visible);
    EXPECT_EQ(ship->ownResourceTexts[3].GetText(), "328");
    host.h.Step();
    EXPECT_EQ(ship->priceTag, nullptr) << "the tag goes with the hidden button";
    EXPECT_TRUE(ship->infoLine.visible);
    EXPECT_EQ(ship->infoLine.GetText(), Text("msg_merchant_thankyou")) << "the thanks stay";

    // Already owned: nothing is charged.
    Point(ship->potionButtons[1]);
    EXPECT_EQ(ship->infoLine.GetText(), Text("msg_merchant_already"));
    host.Click(ship->potionButtons[1]);
    EXPECT_EQ(gProfile.Resources.Meal, 328);
    EXPECT_TRUE(ship->potionButtons[1].visible);
    PointAway();
    EXPECT_FALSE(ship->infoLine.visible) << "only a thank-you stays";

    // The pointer rests on potion 3 (150) in the last step, then the click lands on the stone
    // in the lower row: the stone's price is charged.
    Point(ship->potionButtons[2]);
    host.Click(ship->stoneButton);
    // The stone's 120 meal comes off, 328 - 120 = 208, and 100 stone is added to the 50.
    EXPECT_EQ(gProfile.Resources.Meal, 208);
    EXPECT_EQ(gProfile.Resources.Stone, 150);
    EXPECT_FALSE(gProfile.MerchantItem.Items[2]);
    std::string described = Text("msg_merchant_stone");
    // Builds the expected description by replacing the 12-character placeholder with the paying
    // resource's name.
    described.replace(described.find("_RESOURCEID_"), 12, Text("Meal"));
    host.h.Step();
    EXPECT_EQ(ship->infoLine.GetText(), Text("msg_merchant_thankyou"));

    // The last affordable stone turns the figure red at once.
    host.Click(ship->stoneButton);
    // 208 - 120 = 88 is below the stone's price of 120, so the figure turns red in the next step.
    EXPECT_EQ(gProfile.Resources.Meal, 88);
    host.h.Step();
    ASSERT_NE(ship->priceText, nullptr);
    EXPECT_EQ(ship->priceText->GetText(), "120");
    EXPECT_EQ(ship->priceText->text.colour.g, 0) << "red";
    host.Click(ship->stoneButton);
    EXPECT_EQ(gProfile.Resources.Meal, 88) << "no longer affordable";
    // 250 is 150 plus the second purchase; the refused click adds nothing.
    EXPECT_EQ(gProfile.Resources.Stone, 250);
    PointAway();
    Point(ship->stoneButton);
    EXPECT_EQ(ship->infoLine.GetText(), described);

    // The scroll is paid in wood and handed to the view for its reward.
    gProfile.Resources.Wood = 1000;
    Point(ship->scrollButton);
    EXPECT_EQ(ship->priceText->GetText(), "180");
    host.Take();
    host.Click(ship->scrollButton);
    // 1000 - 180 = 820 wood, and the purchase is reported to the view as a message.
    EXPECT_EQ(gProfile.Resources.Wood, 820);
    EXPECT_EQ(host.Take(), (Log{"view msg 100 0"}));
}

TEST_F(MerchantTest, AShipWithoutAPriceFileCanStillBeLeft) {
    // With the price file removed from the sample data, the screen attaches only its background
    // and exit; buttons and curtain are never added.
    std::filesystem::remove(host.h.folders.Data("missions/merchant.ini"));
    OMerchant* ship = Open(2, 100, 100, 100, 100);
    EXPECT_EQ(ship->background.parent, ship);
    EXPECT_EQ(ship->exitButton.parent, ship);
    EXPECT_EQ(ship->potionButtons[0].parent, nullptr);
    EXPECT_EQ(ship->curtain.parent, nullptr);
    host.h.Step();
    host.Click(ship->exitButton);
    // Forty steps are enough for this bare screen to leave; it sends the same closing message and
    // charges nothing.
    host.Steps(40);
    EXPECT_EQ(host.panel, nullptr);
    EXPECT_EQ(host.Take(), (Log{"view msg 88 0"}));
    EXPECT_EQ(gProfile.Resources.Wood, 100);
}
