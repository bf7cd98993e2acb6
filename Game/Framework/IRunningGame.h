#pragma once
// What the entities (and, for the script callbacks, the framework's views, the screens and the
// mini-games) ask of the running mission: its script callbacks, its clock's tick, its views'
// flags and the airship's post effect. The kingdom's script host implements it; `gRunningGame`
// points at it exactly while a game exists and is null otherwise (while a world loads, in the
// menu, in most tests), and every caller then does nothing.

#include <cstdint>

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
    // Unfreezes the first frozen post effect whose prototype name contains `protoNamePart`.
    virtual void UnFreezePostEffect(const char* protoNamePart) = 0;

protected:
    ~IRunningGame() = default;
};

// The running mission, or null.
extern IRunningGame* gRunningGame;
