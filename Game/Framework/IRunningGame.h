#pragma once
// What the code below the kingdom (entities, framework views, mini-games) asks of the running
// mission: its script host, its clock, its views and its world. The kingdom's script host
// implements it; `gRunningGame` points at it exactly while a game exists and is null otherwise
// (while a world loads, in the menu, in most tests), and every caller then does nothing.

#include "sEntityIdentifier.h"

#include <cstdint>

class OEntity;

class IRunningGame {
public:
    // Raises the script callback `name`; nothing happens when the script defines no such function.
    virtual void CallEventFunction(const char* name) = 0;
    // The kingdom clock's tick count (the tick being run while the world refreshes).
    virtual uint64_t GetTick() const = 0;
    // True while the kingdom view is hidden behind a running mini-game.
    virtual bool IsKingdomViewHidden() const = 0;
    // True when the script has allowed entering the mini-game of this type (1 to 7).
    virtual bool IsMiniGameActive(int miniGameType) const = 0;
    // Shows the text `key` in the running mini-game view's message strip; false (nothing shown)
    // when no mini-game view is open.
    virtual bool ShowMiniGameMessageStrip(const char* key) = 0;
    // Stops or resumes the kingdom clock.
    virtual void SetPause(bool pause) = 0;
    // The kingdom world's entity named by `id`, or null.
    virtual OEntity* GetEntity(const sEntityIdentifier& id) = 0;
    // Unfreezes the first frozen post effect whose prototype name contains `protoNamePart`.
    virtual void UnFreezePostEffect(const char* protoNamePart) = 0;

protected:
    ~IRunningGame() = default;
};

// The running mission, or null.
extern IRunningGame* gRunningGame;
