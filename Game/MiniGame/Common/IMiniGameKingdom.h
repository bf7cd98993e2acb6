#pragma once
// What a running mini-game may change of the kingdom and know of it: the one way in from a
// game to the kingdom's stock (sResources) and to the few figures of the kingdom a game reads.
// The registry above the games (RegisterMiniGames) hands one to each game it makes; the game
// hands it to its logic and the logic to its world, which pays, spends and reads through it.
// A test may hand its own.

#include "sResources.h"

#include <cstdint>

// The kingdom's figures a game reads: the farm's meal multipliers count the houses and farms
// that work, the tavern feeds the people waiting at its door at a price per guest.
struct sKingdomFigures {
    int NumHouses = 0;
    int NumFarms = 0;
    int NotWateredFarms = 0; // farms the water level does not supply
    int PiratedFarms = 0;
    int PiratedHouses = 0;
    int TavernQueueCount = 0; // people waiting at the tavern
    int TavernMealCost = 0;   // what a guest's portion takes of the meal and of the flour
    int TavernFlourCost = 0;
};

class IMiniGameKingdom {
public:
    virtual ~IMiniGameKingdom() = default;

    // A counter of the stock.
    virtual int Stock(eResource resource) const = 0;
    // A payment into one counter, kept within 0 and its limit: what lies beyond is lost.
    virtual void Pay(eResource resource, int64_t amount) = 0;
    // Whether the stock covers a cost.
    virtual bool CanSpend(const sResourceCost& cost) const = 0;
    // A cost taken from the stock, no counter below 0.
    virtual void Spend(const sResourceCost& cost) = 0;
    // The water mill's well: the kingdom's water becomes level, within 0 and its limit.
    virtual void SetWater(int level) = 0;
    virtual sKingdomFigures Figures() const = 0;
    // Feeds the first person waiting at the tavern, when anybody waits.
    virtual void FeedTavernGuest() = 0;
};
