#pragma once
// The wind mill's rules that need no world: the grain kinds, which grain comes next, how a
// sack's grains are shared among the five slots and the big stone's speed.

#include <array>
#include <functional>

// The grain kinds, also the MatchID of the grains and of their slots (the big stone has 0).
enum eWM_Production : int {
    WM_PRODUCTION_BARLEY = 1,
    WM_PRODUCTION_CORN = 2,
    WM_PRODUCTION_RICE = 3,
    WM_PRODUCTION_RYE = 4,
    WM_PRODUCTION_WHEAT = 5,
};
constexpr int WM_PRODUCTION_COUNT = 5;

// The entity file of each kind, kind 1 first.
extern const char* const WindMillProductionName[WM_PRODUCTION_COUNT];

// One flag per kind, kind 1 first.
using WindMillKinds = std::array<bool, WM_PRODUCTION_COUNT>;

// The kind of the next grain, or -1 for one at random. open: the kinds that have a slot shown;
// moving: the kinds with a grain moving on the conveyor. With more than three kinds open any
// grain will do. Otherwise each open kind with no grain on its way, kind 1 first, is taken when
// its draw (a value like rand()'s) modulo 100 is over 69; a kind that is not a candidate draws
// nothing.
int NextProduction(const WindMillKinds& open, const WindMillKinds& moving,
                   const std::function<int()>& draw);

// The grains that the slot at index (0 to count - 1, in list order) asks for when a sack of
// amount reaches the top: amount / 5 each, and the last slot also the remainder.
int SlotShare(int amount, int index, int count);

// The steps one grain keeps the big stone speeding up: maxSpeed / speed as a whole number,
// clamped to the int range, and 0 when speed is 0 (or the quotient is not a number).
int SpinSteps(float maxSpeed, float speed);

// The big stone's turning speed after one more step: up by rotateSpeed to at most maxSpeed while
// it is spinning, else down by rotateSpeed to at least 0.
float StoneSpeed(float turnSpeed, float rotateSpeed, float maxSpeed, bool spinning);
