#pragma once
// The wind mill's data: the names of its grains.

class OWindMillGameData {
public:
    // The entity file of a grain kind (eWM_Production, 1 to 5); any other value gives one of
    // the five at random.
    const char* GetProductionName(int kind) const;
};
