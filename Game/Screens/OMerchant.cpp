/*
 * Runs the merchant ship screen as a state machine stepped once per frame in Render. After the
 * fade-in the items appear and the hand reaches out and waves, then the curtain rises and the hand
 * returns for trading. The exit button starts the goodbye run, which ends with the curtain coming
 * down and a fade-out. Prices are computed once in Create from "missions/merchant.ini" and the
 * profile's resources. Hovering an item makes Select set currentCost, the info line and
 * priceTagName, which the next Render2 turns into a price tag and figure. Buy charges
 * gProfile.Resources and refreshes the five own-resource figures. If the ini cannot be read, only
 * the background and the exit button are made.
 */
#include "OMerchant.h"

#include "IRunningGame.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OSound.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* FOLDER = "gui/merchant";
constexpr const char* FONT = "Harngton";
constexpr const char* FIGURE_FONT = "gautami";
constexpr int TEXT_SIZE = 21;
// Converts waveAngle, kept in degrees, to radians for std::sin.
constexpr float DEGREES_PER_RADIAN = 57.29578f;

// Where the hand reaches to, for merchants 1 to 5.
constexpr pos2 HAND_TARGETS[5] = {{541, 207}, {536, 209}, {541, 212}, {537, 202}, {541, 216}};
constexpr pos2 POTION_PLACES[MERCHANT_POTIONS] = {{368, 88},  {448, 88}, {171, 192},
                                                  {327, 192}, {145, 88}, {249, 192}};
constexpr pos2 ORB_PLACES[MERCHANT_ORBS] = {
    {252, 72}, {66, 168}, {430, 168}, {66, 272}, {431, 272}};
constexpr pos2 SCROLL_PLACE{46, 58};
// The own-resource figures: wood, stone, gold, meal, flour.
constexpr float FIGURE_X[5] = {59, 150, 241, 332, 423};
constexpr float FIGURE_Y = 569;
// The upper row of goods hides behind the curtain; the lower row stands beside it.
constexpr float CURTAIN_TOP = 200, CURTAIN_BOTTOM = 400;

// Links each raw good to its button model and its description key.
struct sGoodLook {
    eMerchantGood good;
    const char* model;
    const char* description;
};
// In the order the buttons are made.
constexpr sGoodLook GOOD_LOOKS[] = {
    {GOOD_GOLD, "merchitem_resource_gold", "msg_merchant_gold"},
    {GOOD_STONE, "merchitem_resource_stone", "msg_merchant_stone"},
    {GOOD_WOOD, "merchitem_resource_wood", "msg_merchant_wood"},
    {GOOD_FLOUR, "merchitem_flour", "msg_merchant_flour"},
    {GOOD_VEGETABLES, "merchitem_vegetables", "msg_merchant_meal"},
};

const std::string& Text(const char* key) {
    return gProfile.Messages[key];
}

void MakePicture(OPicture& picture, OGismo* parent, const std::string& name, bool smooth) {
    picture.Create(parent, FOLDER, name.c_str(), GISMO_ALIGN_LEFT, "png", smooth);
}

void MakeButton(OButton& button, OGismo* parent, const std::string& name) {
    button.Create(parent, FOLDER, name.c_str(), nullptr, false, GISMO_ALIGN_LEFT);
}

// Wraps the out-parameter form of GetRenderPosition as a value.
pos2 RenderPosition(const OGismo& gismo) {
    pos2 at;
    gismo.GetRenderPosition(at.x, at.y);
    return at;
}

// The curtain's move on count 1 to 39 of its 40.
float CurtainStep(int count) {
    // The moves slow down near the end. Counts 1 to 39 add 30×10 + 3×5 + 4×2 + 2×1 = 325 px in
    // all.
    return count <= 30 ? 10 : count <= 33 ? 5 : count <= 37 ? 2 : 1;
}

void PlaySound(int slot) {
    gSound.Play(gSound.slots[slot], false);
}

} // namespace

OMerchant::~OMerchant() = default;

void OMerchant::Create(OGismo* parent, unsigned merchantNumber) {
    OGismo::Create(parent);
    // fadeState reaching 0 later sets fadeInSeen at the end of Render, which releases the WAITING
    // state.
    fadeInRequest = true;
    // The result is used as a 1-based index into HAND_TARGETS below, so it must stay within 1 to
    // 5.
    merchant = MerchantNumber(merchantNumber);

    OIniReader prices;
    const bool readable = prices.SetIni(gFH.MakeFullPath("missions/merchant.ini"));
    MakePicture(background, this, Format("merchant%02u_background", merchant), false);
    MakeButton(exitButton, this, "merch_ships_exit");
    // An empty ship: nothing to show but the way out.
    if (!readable) {
        SetKeyFocus();
        return;
    }
    // Every state step and the hover scan in Render run only while stocked is set.
    stocked = true;

    MakePicture(hand, this, Format("merch_merchant%02u_02_hand", merchant), true);
    // The start is read back from where the picture placed itself; MoveHand and HAND_BACK use it
    // as the home position.
    handStart = RenderPosition(hand);
    handTarget = HAND_TARGETS[merchant - 1];
    MakePicture(merchantPicture, this, Format("merch_merchant%02u_02", merchant), false);
    MakePicture(rope, this, "merchantship_rope", true);
    // Wave swings the rope around this base, which the first wave then moves to where it ended.
    ropeBase = RenderPosition(rope);

    offer = ComputeOffer(prices, merchant, gProfile.Resources);
    // Only goods that the layout places get a button, so at most four of the five looks are made,
    // each at its layout place.
    const std::array<sGoodPlace, 4> layout = RawGoodsLayout(offer.paying);
    for (const sGoodLook& look : GOOD_LOOKS) {
        for (const sGoodPlace& place : layout) {
            if (place.good != look.good)
                continue;
            OButton& button = GoodButton(look.good);
            MakeButton(button, this, look.model);
            button.SetPosition(place.x, place.y);
        }
    }

    MakeButton(scrollButton, this, "merchitem_scroll");
    scrollButton.SetPosition(SCROLL_PLACE);
    scrollButton.SetVisible(true);
    for (int i = 0; i < MERCHANT_POTIONS; i++) {
        MakeButton(potionButtons[i], this, Format("merchitem_potion_%02d", i + 1));
        potionButtons[i].SetPosition(POTION_PLACES[i]);
    }
    for (int j = 0; j < MERCHANT_ORBS; j++) {
        MakeButton(orbButtons[j], this, Format("merchitem_orb_%02d", j + 1));
        orbButtons[j].SetPosition(ORB_PLACES[j]);
    }

    MakeTextBox("msg_merchant_ship_welcome");
    // Made hidden with a placeholder text; Select and Buy set its text and show it.
    infoLine.Create(this, Text("msg_merchant_already").c_str(), colorEnough, FONT, TEXT_SIZE, 280,
                    410, GISMO_ALIGN_CENTER);
    infoLine.SetVisible(false);

    MakePicture(ownResourceBar, this, "merch_myresourcebar_small", false);
    for (int i = 0; i < 5; i++)
        ownResourceTexts[i].Create(this, "0", colorEnough, FIGURE_FONT, TEXT_SIZE, FIGURE_X[i],
                                   FIGURE_Y, GISMO_ALIGN_LEFT);
    SetOwnResourceText();

    MakePicture(curtain, this, Format("merch_ship_%02u_curtain", merchant), false);
    SetKeyFocus();
    // Everything behind the curtain stays hidden until WAITING sees the fade-in end.
    HideItems();
}

OButton& OMerchant::GoodButton(eMerchantGood good) {
    switch (good) {
    case GOOD_GOLD:
        return goldButton;
    case GOOD_STONE:
        return stoneButton;
    case GOOD_WOOD:
        return woodButton;
    case GOOD_FLOUR:
        return flourButton;
    case GOOD_VEGETABLES:
    // Any other value falls back to the vegetables button.
    default:
        return vegetablesButton;
    }
}

void OMerchant::MakeTextBox(const char* key) {
    // Assigning a new box deletes the one before, so only one text box exists at a time.
    textBox = std::make_unique<OTrueTypeTextBox>();
    textBox->Create(this, Text(key).c_str(), colorEnough, FONT, TEXT_SIZE, 280, 393, 480,
                    GISMO_ALIGN_CENTER);
}

void OMerchant::Enter(int next) {
    // Every state counts its frames from 0. Where Render uses state + 1, the next state must
    // follow directly in the enum.
    state = next;
    stateCounter = 0;
}

void OMerchant::MoveHand(pos2 from, pos2 to) {
    // Each call moves 1/HAND_STEPS of the from-to distance, relative to the current position.
    // After HAND_STEPS calls the hand has moved by the whole distance; a 40 px reach moves
    // 40/HAND_STEPS px per frame.
    hand.SetPosition(hand.x + (to.x - from.x) / HAND_STEPS, hand.y + (to.y - from.y) / HAND_STEPS);
}

void OMerchant::Wave() {
    // The hand and the rope share one vertical offset of 10 × sin(angle): +10 px at 90 degrees and
    // −10 px at 270 degrees.
    const float offset = std::sin(waveAngle / DEGREES_PER_RADIAN);
    auto around = [offset](float base) { return float(double(base) + 10.0 * double(offset)); };
    hand.SetPosition(handTarget.x, around(handTarget.y));
    rope.SetPosition(ropeBase.x, around(ropeBase.y));
    waveAngle += WAVE_ANGLE_STEP;
}

bool OMerchant::MoveCurtain(float direction) {
    // The count rises before the test, so the curtain moves on counts 1 to CURTAIN_STEPS − 1 and
    // reports done on the next one.
    stateCounter++;
    if (stateCounter >= CURTAIN_STEPS)
        return true;
    curtain.SetPosition(curtain.x, curtain.y + direction * CurtainStep(stateCounter));
    return false;
}

void OMerchant::Render() {
    if (stocked) {
        switch (state) {
        case WAITING:
            // fadeInSeen is set at the end of Render, so the items show on the frame after the
            // fade-in ends.
            if (fadeInSeen) {
                ShowItems();
                Enter(HAND_OUT);
            }
            break;
        case HAND_OUT:
        case HAND_OUT_AGAIN:
            // The goodbye box replaces the info line only on the first frame of the second reach.
            if (state == HAND_OUT_AGAIN && stateCounter == 0) {
                infoLine.SetVisible(false);
                MakeTextBox("msg_merchant_ship_goodbye");
            }
            // Both reaches start from handStart, which HAND_BACK has returned the hand to before
            // trading.
            MoveHand(handStart, handTarget);
            if (++stateCounter == HAND_STEPS)
                Enter(state + 1);
            break;
        case WAVING:
        case WAVING_AGAIN:
            Wave();
            if (waveAngle > LAST_WAVE_ANGLE) {
                // The angle is reset so that the second wave starts from 0 like the first.
                waveAngle = 0;
                // The rope rests where the waving left it, 10 px up, for the way out.
                if (state == WAVING)
                    ropeBase = RenderPosition(rope);
                Enter(state + 1);
            }
            break;
        case CURTAIN_UP:
            if (MoveCurtain(-1)) {
                // The hand is wherever the wave left it, so its way back starts from this saved
                // position rather than the target.
                handSaved = RenderPosition(hand);
                Enter(HAND_BACK);
            }
            break;
        case HAND_BACK:
            MoveHand(handSaved, handStart);
            if (++stateCounter == HAND_STEPS)
                Enter(TRADING);
            break;
        case TRADING:
            if (stateCounter == 0) {
                // stateCounter serves as a once-only flag, so the script event fires on the first
                // trading frame only.
                stateCounter = 1;
                if (gRunningGame)
                    gRunningGame->CallEventFunction("OnEnteredMerchant");
            }
            break;
        case CURTAIN_DOWN:
            if (MoveCurtain(1)) {
                // The fade-out's end comes back to OnGismoCalling as MSG_FADE_OUT_DONE with
                // resultCode LEAVING.
                fadeOutRequest = true;
                resultCode = LEAVING;
                HideItems();
                PlaySound(SOUND_SPECIAL_USED);
                Enter(FADING_OUT);
            }
            break;
        default:
            break;
        }

        // The item under the pointer, in this order.
        OButton* items[] = {&scrollButton,     &potionButtons[0], &potionButtons[1],
                            &potionButtons[2], &potionButtons[3], &potionButtons[4],
                            &potionButtons[5], &orbButtons[0],    &orbButtons[1],
                            &orbButtons[2],    &orbButtons[3],    &orbButtons[4],
                            &woodButton,       &stoneButton,      &goldButton,
                            &vegetablesButton, &flourButton};
        // The first pointed item that is not already selected gets selected. When the selected
        // item itself is pointed, nothing changes and the tag is not rebuilt.
        bool pointed = false;
        for (OButton* item : items) {
            if (!item->mouseOver)
                continue;
            pointed = true;
            if (item != hoveredItem) {
                Select(item);
                break;
            }
        }
        // With nothing under the pointer, the selection and the price tag go, and Render2 builds
        // nothing until priceTagName is set again.
        if (!pointed) {
            hoveredItem = nullptr;
            priceTag.reset();
            priceText.reset();
            priceTagName.clear();
            // A thank-you stays until the pointer finds another item.
            if (infoLine.GetText() != Text("msg_merchant_thankyou"))
                infoLine.SetVisible(false);
        }
    }

    if (!fadeInSeen && fadeState == 0) {
        fadeInSeen = true;
        PlaySound(SOUND_SPECIAL_USED);
    }
}

void OMerchant::Select(OButton* item) {
    hoveredItem = item;
    std::string info;
    if (item == &scrollButton) {
        currentCost = offer.scrollCost;
        info = Text("msg_merchant_scroll");
    }
    // Potion and orb indices share gProfile.MerchantItem.Items, potions first, then orbs at
    // MERCHANT_POTIONS + j, as in Buy.
    for (int i = 0; i < MERCHANT_POTIONS; i++) {
        if (item == &potionButtons[i]) {
            currentCost = offer.potionCost[i];
            info = gProfile.MerchantItem.Items[i]
                       ? Text("msg_merchant_already")
                       : Text(Format("msg_merchant_potion_%02d", i + 1).c_str());
        }
    }
    for (int j = 0; j < MERCHANT_ORBS; j++) {
        if (item == &orbButtons[j]) {
            // An orb's cost comes from OrbCost with its 1-based number and the potion price at the
            // same index.
            currentCost = OrbCost(j + 1, offer.potionPrice[j]);
            info = gProfile.MerchantItem.Items[MERCHANT_POTIONS + j] ? Text("msg_merchant_already")
                                                                     : Text("msg_merchant_orb");
        }
    }
    for (const sGoodLook& look : GOOD_LOOKS) {
        if (item != &GoodButton(look.good))
            continue;
        currentCost = offer.goodsCost;
        // The first "_RESOURCEID_" names what the good is paid in.
        info = Text(look.description);
        eMerchantResource paid = MERCHANT_WOOD;
        const std::string placeholder = "_RESOURCEID_";
        const size_t at = info.find(placeholder);
        // The placeholder is replaced only when PaidIn names a resource for the cost; otherwise
        // the description keeps "_RESOURCEID_".
        if (PaidIn(currentCost, paid) && at != std::string::npos)
            info.replace(at, placeholder.size(), Text(ResourceName(paid)));
    }
    priceTagName = GetResourcebarStr();
    // The welcome or goodbye box gives way to the info line.
    textBox.reset();
    infoLine.SetText(info.c_str());
    infoLine.SetVisible(true);
}

void OMerchant::Render2() {
    // Returns until Select or Buy sets a name, and the name is cleared at the end, so each tag is
    // built once per change.
    if (priceTagName.empty())
        return;
    priceTag = std::make_unique<OPicture>();
    MakePicture(*priceTag, this, priceTagName, false);
    priceTag->mouseEnabled = false;
    if (hoveredItem) {
        const pos2 item = RenderPosition(*hoveredItem);
        const pos2 self = RenderPosition(*this);
        // The tag is centred over the item, with its bottom 5 px below the item's top, in the
        // screen's own coordinates. An item at x 300 and 60 wide, with a 50-wide tag and the
        // screen at 0, puts the tag at 300 − 25 + 30 = 305.
        priceTag->SetPosition(item.x - float(priceTag->width / 2) + float(hoveredItem->width / 2) -
                                  self.x,
                              item.y - float(priceTag->height) + 5 - self.y);
    }

    priceText.reset();
    eMerchantResource paid = MERCHANT_WOOD;
    if (PaidIn(currentCost, paid)) {
        const int32_t amount = AmountIn(currentCost, paid);
        // The figure turns colorNotEnough when the amount exceeds the stock of the paying
        // resource.
        const bool tooDear = amount > Counter(gProfile.Resources, paid);
        priceText = std::make_unique<OTrueTypeTextGismo>();
        priceText->Create(this, Format("%d", amount).c_str(),
                          tooDear ? colorNotEnough : colorEnough, FIGURE_FONT, 23, priceTag->x + 24,
                          priceTag->y - 3, GISMO_ALIGN_CENTER);
    }
    priceTagName.clear();
}

bool OMerchant::OnGismoCalling(OGismo* sender, int message, int) {
    if (message == MSG_FADE_OUT_DONE && sender == this && resultCode == LEAVING) {
        CallGismo(MSG_MERCHANT_CLOSED, 0); // the view deletes the screen
        return true;
    }
    if (message != MSG_BUTTON_CLICKED)
        return false;
    if (sender == &exitButton) {
        // A stocked screen answers the exit button only while trading, starting the goodbye run
        // and disabling the scroll. An unstocked one fades out straight away, once, since LEAVING
        // is checked first.
        if (state == TRADING) {
            Enter(HAND_OUT_AGAIN);
            scrollButton.SetEnabled(false);
        } else if (!stocked && resultCode != LEAVING) {
            fadeOutRequest = true;
            resultCode = LEAVING;
            state = FADING_OUT;
        }
        return true;
    }
    return Buy(sender);
}

void OMerchant::Thank() {
    textBox.reset();
    infoLine.SetText(Text("msg_merchant_thankyou").c_str());
    infoLine.SetVisible(true);
}

bool OMerchant::Buy(OGismo* sender) {
    sResources& stock = gProfile.Resources;
    // Potions map to 0 to MERCHANT_POTIONS − 1 and orbs follow them, the layout of
    // MerchantItem.Items.
    int item = -1; // the owned entry of a potion or an orb
    for (int i = 0; i < MERCHANT_POTIONS; i++)
        item = sender == &potionButtons[i] ? i : item;
    for (int j = 0; j < MERCHANT_ORBS; j++)
        item = sender == &orbButtons[j] ? MERCHANT_POTIONS + j : item;
    const sGoodLook* good = nullptr;
    for (const sGoodLook& look : GOOD_LOOKS)
        good = sender == &GoodButton(look.good) ? &look : good;
    // A click on any other child, such as the exit button, is not handled here.
    if (item < 0 && !good && sender != &scrollButton)
        return false;

    // The price is the clicked item's, also when the pointer came onto it since the last step.
    auto* button = static_cast<OButton*>(sender);
    if (button != hoveredItem)
        Select(button);

    if (item >= 0) {
        bool& owned = gProfile.MerchantItem.Items[item];
        const ePurchase result = BuyItem(owned, stock, currentCost);
        // Any result other than ALREADY_OWNED or BOUGHT leaves the info line as it was.
        if (result == ePurchase::ALREADY_OWNED) {
            textBox.reset();
            infoLine.SetText(Text("msg_merchant_already").c_str());
            infoLine.SetVisible(true);
        } else if (result == ePurchase::BOUGHT) {
            Thank();
            PlaySound(SOUND_OBJECTIVE_COMPLETE);
            SetOwnResourceText();
            // A bought potion or orb is hidden for good, while a raw good stays and can be bought
            // again.
            button->SetVisible(false);
        }
    } else if (good) {
        if (BuyGood(good->good, stock, currentCost) == ePurchase::BOUGHT) {
            Thank();
            PlaySound(SOUND_OBJECTIVE_COMPLETE);
            SetOwnResourceText();
        }
    } else if (BuyScroll(stock, currentCost) == ePurchase::BOUGHT) {
        textBox.reset();
        SetOwnResourceText();
        priceTagName = GetResourcebarStr();
        CallGismo(MSG_SCROLL_USED, 0); // the view opens the scroll's dialogs
        return true;
    }
    // The tag is rebuilt so that its figure's colour follows the new stock.
    priceTagName = GetResourcebarStr();
    return true;
}

void OMerchant::ShowItems() {
    for (OButton& button : potionButtons)
        button.SetVisible(true);
    // Only gold, stone and wood lying strictly between y 200 and 400 are shown or hidden. Goods
    // outside that band, and flour and vegetables, keep the visibility they were made with.
    for (OButton* button : {&goldButton, &stoneButton, &woodButton}) {
        if (button->y > CURTAIN_TOP && button->y < CURTAIN_BOTTOM)
            button->SetVisible(true);
    }
    for (OButton& button : orbButtons)
        button.SetVisible(true);
    scrollButton.SetVisible(true);
}

void OMerchant::HideItems() {
    for (OButton& button : potionButtons)
        button.SetVisible(false);
    for (OButton* button : {&goldButton, &stoneButton, &woodButton}) {
        if (button->y > CURTAIN_TOP && button->y < CURTAIN_BOTTOM)
            button->SetVisible(false);
    }
    for (OButton& button : orbButtons)
        button.SetVisible(false);
    scrollButton.SetVisible(false);
}

void OMerchant::SetOwnResourceText() {
    // Same order as FIGURE_X: wood, stone, gold, meal, flour.
    const eResource figures[5] = {RESOURCE_WOOD, RESOURCE_STONE, RESOURCE_GOLD, RESOURCE_MEAL,
                                  RESOURCE_FLOUR};
    for (int i = 0; i < 5; i++)
        ownResourceTexts[i].SetText(Format("%d", gProfile.Resources.Cap(figures[i])).c_str());
}

std::string OMerchant::GetResourcebarStr() const {
    return PriceTagName(currentCost);
}
