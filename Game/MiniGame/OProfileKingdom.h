#pragma once
// The kingdom a mini-game is handed in the program: the profile record's stock, building
// counters, tavern queue and prices (gProfile, or a record of a test's own), and the kingdom's
// world, whose people the tavern feeds. Payments and costs go through the stock's own
// operations (Add, CanAfford, Pay, Set).

#include "IMiniGameKingdom.h"

class IWorld;
class OProfile;

class OProfileKingdom final : public IMiniGameKingdom {
public:
    // Without a world the tavern's feeding changes only the record's queue and counts.
    explicit OProfileKingdom(OProfile& profile, IWorld* world = nullptr)
        : profile(profile), world(world) {}

    int Stock(eResource resource) const override;
    void Pay(eResource resource, int64_t amount) override;
    bool CanSpend(const sResourceCost& cost) const override;
    void Spend(const sResourceCost& cost) override;
    void SetWater(int level) override;
    sKingdomFigures Figures() const override;
    void FeedTavernGuest() override;

private:
    OProfile& profile;
    IWorld* world; // not owned
};
