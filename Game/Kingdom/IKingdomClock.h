#pragma once
// What the script host asks of the kingdom clock and the world it drives. The game state's
// clock implements it; tests drive the host with a clock of their own.

#include <cstdint>

class OWorld;

class IKingdomClock {
public:
    // Effective ticks since the mission started; the tick being run while the world refreshes.
    virtual uint64_t GetTick() const = 0;
    // Stops or resumes the ticks (and the world's particles).
    virtual void SetPause(bool pause) = 0;
    virtual bool IsPaused() const = 0;
    // The world the clock drives; null before it has one.
    virtual OWorld* GetWorld() = 0;
    // Unfreezes the first frozen post effect whose prototype name contains protoNamePart.
    virtual void UnFreezePostEffect(const char* protoNamePart) = 0;

protected:
    ~IKingdomClock() = default;
};
