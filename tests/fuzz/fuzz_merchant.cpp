// A merchant's offer from an arbitrary price file: every merchant number, the orbs' prices and
// a purchase of each item with the costs the file gives.

#include "KIniReader.h"
#include "OMerchantPrices.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KIniReader ini;
    if (!ini.setIni(text.data(), long(text.size())))
        return 0;
    sResources stock;
    stock.Wood = 9999;
    stock.Meal = 120;
    stock.Gold = 5000;
    for (unsigned number = 0; number <= 6; number++) {
        const sMerchantOffer offer = ComputeOffer(ini, number, stock);
        sResources wallet = stock;
        for (int i = 0; i < MERCHANT_POTIONS; i++) {
            bool owned = false;
            BuyItem(owned, wallet, offer.potionCost[i]);
            if (i < MERCHANT_ORBS)
                BuyItem(owned, wallet, OrbCost(i + 1, offer.potionPrice[i]));
        }
        BuyScroll(wallet, offer.scrollCost);
        for (const sGoodPlace& place : RawGoodsLayout(offer.paying))
            BuyGood(place.good, wallet, offer.goodsCost);
        if (wallet.Wood < 0 || wallet.Stone < 0 || wallet.Gold < 0 || wallet.Meal < 0)
            __builtin_trap();
    }
    return 0;
}
