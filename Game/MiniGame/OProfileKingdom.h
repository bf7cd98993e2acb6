#pragma once
// The kingdom a mini-game is handed in the program: the profile record's stock, building
// counters, tavern queue and prices (gProfile, or a record of a test's own). Payments and costs
// go through the stock's own operations (Add, CanAfford, Pay, Set).

#include "IMiniGameKingdom.h"

class OProfile;

class OProfileKingdom final : public IMiniGameKingdom {
public:
    explicit OProfileKingdom(OProfile& profile) : profile(profile) {}

    int Stock(eResource resource) const override;
    void Pay(eResource resource, int64_t amount) override;
    bool CanSpend(const sResourceCost& cost) const override;
    void Spend(const sResourceCost& cost) override;
    void SetWater(int level) override;
    sKingdomFigures Figures() const override;
    void FeedTavernGuest() override;

private:
    OProfile& profile;
};
