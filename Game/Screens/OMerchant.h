#pragma once
// The merchant ship screen: the visit of a merchant ship, seen from its hold. The screen fades
// in, the merchant's hand reaches out and waves with the ship's rope, the curtain rises over the
// goods, and the player trades until the exit button; then the hand reaches out again, waves,
// the curtain comes down, the screen fades out and MSG_MERCHANT_CLOSED goes to the kingdom view,
// which deletes it.
//
// The offer (prices, the paying resource, the raw goods and the purchase rules) is worked out by
// OMerchantPrices; this screen shows it, charges the profile and tells the player with an info
// line and a price tag over the item under the pointer. A purchase always charges the price of
// the item clicked, even when the pointer reached it after the screen's last step.
//
// Without a readable price file the screen has its background and exit button only; the exit
// then works at once, so the kingdom is never left paused behind an empty ship.

#include "OButton.h"
#include "OGismo.h"
#include "OMerchantPrices.h"
#include "OPicture.h"
#include "OTrueTypeTextBox.h"
#include "OTrueTypeTextGismo.h"
#include "kCol.h"

#include <memory>
#include <string>

class OMerchant : public OGismo {
public:
    // The user tag once the leave animation has ended and the fade-out runs.
    static constexpr int LEAVING = 1;
    // Update steps of the hand's reach, of the curtain's move and the waving's last angle.
    static constexpr int HAND_STEPS = 25;
    static constexpr int CURTAIN_STEPS = 40;
    static constexpr float LAST_WAVE_ANGLE = 630;
    static constexpr float WAVE_ANGLE_STEP = 9;

    enum eState {
        WAITING = 0,
        HAND_OUT = 1,
        WAVING = 2,
        CURTAIN_UP = 3,
        HAND_BACK = 4,
        TRADING = 5,
        HAND_OUT_AGAIN = 6,
        WAVING_AGAIN = 7,
        CURTAIN_DOWN = 8,
        FADING_OUT = 9,
    };

    OMerchant() = default;
    // Deletes the price tag, its figure and the welcome or goodbye text.
    ~OMerchant() override;

    // Fades in under parent with the offer of merchant number (1 to 5, any other is 1), priced
    // from "missions/merchant.ini" and the profile's stock at this moment.
    virtual void Create(OGismo* parent, unsigned merchantNumber);
    using OGismo::Create;
    // The animation's step, then the item under the pointer, then the end of the fade-in.
    void Render() override;
    // Rebuilds the price tag when the item under the pointer or the stock changed.
    void Render2() override;
    // The exit button (in the trading state only), purchases, and the fade-out's end.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;

    // Show or hide the goods behind the curtain: potions, orbs, the scroll and the raw goods of
    // the upper row. The lower row stands beside the curtain and stays.
    void ShowItems();
    void HideItems();
    // Caps the five counters at their limit and shows them in the own-resource figures.
    void SetOwnResourceText();
    // The price tag's picture for currentCost.
    std::string GetResourcebarStr() const;

    int state = WAITING;
    int stateCounter = 0;
    bool fadeInSeen = false;
    bool stocked = false; // the price file was read: the screen has goods
    unsigned merchant = 1;
    OPicture background;
    OButton exitButton;
    OPicture rope;
    OPicture merchantPicture;
    OPicture hand;
    pos2 handStart;
    pos2 handTarget;
    pos2 handSaved;
    float waveAngle = 0; // degrees
    pos2 ropeBase;
    OButton potionButtons[MERCHANT_POTIONS];
    OButton goldButton, stoneButton, woodButton, flourButton, vegetablesButton;
    OButton orbButtons[MERCHANT_ORBS];
    OPicture curtain;
    std::string priceTagName; // empty: the tag is up to date
    sMerchantPrice currentCost;
    std::unique_ptr<OPicture> priceTag;
    std::unique_ptr<OTrueTypeTextGismo> priceText;
    OButton* hoveredItem = nullptr;
    sMerchantOffer offer;
    std::unique_ptr<OTrueTypeTextBox> textBox; // the welcome, later the goodbye text
    OTrueTypeTextGismo infoLine;
    OPicture ownResourceBar;
    OTrueTypeTextGismo ownResourceTexts[5]; // wood, stone, gold, meal, flour
    OButton scrollButton;
    kCol colorEnough{1, 1, 1, 1};
    kCol colorNotEnough{1, 0, 0, 1};

private:
    OButton& GoodButton(eMerchantGood good);
    // The text shown welcome or goodbye, in place of any earlier one.
    void MakeTextBox(const char* key);
    // Sets up the price and the info line of the item under the pointer.
    void Select(OButton* item);
    // A purchase of the item clicked; false when sender is no item button.
    bool Buy(OGismo* sender);
    void Thank();
    // The hand one step of the way from one rest to another.
    void MoveHand(pos2 from, pos2 to);
    // The hand and the rope at the waving's angle, around the rope's base.
    void Wave();
    // One step of the curtain, up (-1) or down (1); true on the count that ends the move.
    bool MoveCurtain(float direction);
    void Enter(int next);
};
