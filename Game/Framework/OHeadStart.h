#pragma once
// Work that a screen still to come does ahead, on the main thread, in the time the frames of
// the screen shown now leave idle (the splash's frames wait most of their 20 ms). The main
// window runs it after each frame while that screen shows and hands it to the next screen,
// which takes what is done and does the rest itself.

#include <cstdint>

class OHeadStart {
public:
    virtual ~OHeadStart() = default;
    // Does a further piece for about budgetMs (at least one small piece, never much more).
    virtual void Idle(uint32_t budgetMs) = 0;
};
