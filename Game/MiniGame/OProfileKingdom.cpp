/*
 * Passes the mini-games' kingdom calls straight to the profile record. Reads and changes of the
 * stock go through its resource store, and the figures are copied from its building counters,
 * tavern queue and prices. Feeding goes to the tavern queue together with the kingdom's world.
 */
#include "OProfileKingdom.h"

#include "OProfile.h"
#include "OTavernQueue.h"

int OProfileKingdom::Stock(eResource resource) const {
    return profile.Resources.Get(resource);
}

void OProfileKingdom::Pay(eResource resource, int64_t amount) {
    profile.Resources.Add(resource, amount);
}

bool OProfileKingdom::CanSpend(const sResourceCost& cost) const {
    return profile.Resources.CanAfford(cost);
}

void OProfileKingdom::Spend(const sResourceCost& cost) {
    profile.Resources.Pay(cost);
}

void OProfileKingdom::SetWater(int level) {
    profile.Resources.Set(RESOURCE_WATER, level);
}

// A snapshot by value: later changes to the profile do not reach figures already taken.
sKingdomFigures OProfileKingdom::Figures() const {
    const OProfile::sBuildings& built = profile.Buildings;
    sKingdomFigures figures;
    figures.NumHouses = built.NumHouses;
    figures.NumFarms = built.NumFarms;
    figures.NotWateredFarms = profile.GetNotWateredFarmsNum();
    figures.PiratedFarms = profile.PiratedFarms;
    figures.PiratedHouses = profile.PiratedHouses;
    figures.TavernQueueCount = profile.People.TavernQueueCount;
    figures.TavernMealCost = profile.TavernMealCost;
    figures.TavernFlourCost = profile.TavernFlourCost;
    return figures;
}

void OProfileKingdom::FeedTavernGuest() {
    FeedTavernQueue(profile, world);
}
