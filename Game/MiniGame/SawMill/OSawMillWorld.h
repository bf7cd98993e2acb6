#pragma once
// The saw mill's world: the stones of the board (one entity per stone, made by ShowLayer), the
// mill's pictures and animations, the two selection shadows, the wood bar and the time bar, the
// saw's effects and sounds and four reward texts.
//
// The player takes free stones in pairs of one type; each pair flies to the saw, where it plays
// its effects; a pair of value stones (types 1 to 4) pays its prototype's Score in wood at the
// click, every fifth value pair in a row pays MatchingBonus more when it reaches the saw, and
// the wood bar grows one pixel per wood paid so: full, it starts empty again and pays
// SetComplete once its effect has run 55 %. The board itself belongs to the game's data; the
// world shows it and empties the cells of the pairs it takes.
//
// One refresh draws, in this order: backgrounds, units drawn behind, effect group 4, statics,
// animated backgrounds, the other units, resting stones, flying stones (a stone that reached the
// saw plays its effects and leaves; a falling stone fades from y 450), indicators, logos, the
// reward texts, effect group 3.

#include "OMiniGameWorld.h"
#include "SawMillBoard.h"
#include "pos2.h"

class OMiniGameBG;
class OMiniGameRewardTxt;
class OMiniGameStoneBG;

class OSawMillWorld : public OMiniGameWorld {
public:
    // The help picture, the wood bar, the time bar and the two selection shadows.
    enum eObjectId : int {
        OBJECT_HELP = 28,
        OBJECT_WOOD_BAR = 18,
        OBJECT_TIME_BAR = 15,
        OBJECT_SHADOW_FIRST = 16,
        OBJECT_SHADOW_SECOND = 17,
    };

    OSawMillWorld(IMiniGameKingdom& kingdom, sSawMillBoard& board);

    // Builds the reward texts and the mill's entities; no selection, no bonus count.
    void Create(unsigned int inWidth, unsigned int inHeight) override;

    // A stone entity for every stone of a layer in play, fading in; a cell whose stone cannot be
    // made is emptied. False for a skipped layer.
    bool ShowLayer(sLayer* layer);
    bool IsFree(int layer, int column, int row) const;
    static bool Excise(const sRect* a, const sRect* b);
    // Finds a pair (FindPair's order); with store it becomes the selection.
    bool Hint(bool store);
    // Replaces the selection by a pair found, shown with both shadows when show is set; no pair:
    // sound 4 and false.
    bool AutoHint(bool show);
    // Puts the shadows on the selected stones; a shadow without a stone stays hidden.
    void SetIndicateShadow();
    void ClearIndicateShadow();
    // No selection, no shadows.
    void MatchClear();
    // The player's mouse over the board: a hover dims the free stone under it, a click selects,
    // deselects or matches. True when a pair was matched.
    bool MouseOver(pos2 pos, bool click);
    // The selected pair flies off and its cells are emptied.
    void StartMatching();
    // True when no stone rests on the board any more: the pair just sent was the last.
    bool LastMatching();
    // A stone that reached the saw: sounds, effects and the matching bonus by its MatchID.
    void StartEffectStoneOnDisc(OMiniGameStoneBG* stone);

    // Pays wood; counted wood also fills the wood bar.
    void AddResource(int wood, bool counts);
    // The board was cleared: the time bonus, not counted.
    void TimeBonus();
    void NoMoreMove();
    void TimeOut();
    void StartNewGame();
    void ClearMatchingBonus() { MatchingBonusCount = 0; }

    // Stones neither frozen nor falling.
    int SumStones();
    // Some stone is not frozen.
    bool ExistStone();
    bool IsShowingRewardText() const;
    // True while the board fades in: no resting stone, or the first one is not fully shown.
    bool Init();
    // The time bar shows its lowest pixels rows.
    void DecTimeBar(int pixels);
    // Deals the types of the n stones listed in the board's SawMillStones anew (n - 1 swaps with
    // the first entry) and removes every stone entity; the caller shows the layers again.
    void Shuffle(int n);
    // Every stone at rest falls off the screen.
    void AllFalling();

    sSawMillBoard& board;
    OMiniGameRewardTxt* TimeBonusText = nullptr;
    OMiniGameRewardTxt* SuperBonusText = nullptr;
    OMiniGameRewardTxt* TimeOutText = nullptr;
    OMiniGameRewardTxt* NoMovesText = nullptr;
    bool SetCompletePending = false;
    int SetCompleteEffect = -1; // the particle of the full wood bar's effect
    int MatchingBonusCount = 0;
    int FirstLayer = -1, FirstCell = -1, SecondLayer = -1, SecondCell = -1;

    // The lists.
    int backgrounds = -1, statics = -1, indicators = -1, units = -1, stones = -1, logos = -1,
        logoFades = -1, animBackgrounds = -1;

protected:
    void RefreshEntities() override;
    // Every entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    void CreateStandardEntities();
    // The first picture of the list with the role; null when there is none.
    OMiniGameBG* FindBG(int list, int objectId);
    OMiniGameStoneBG* StoneAt(int layer, int cell);
    void Select(int layer, int cell);
    // Pays the full wood bar's SetComplete.
    void PaySetComplete();
    // Moves the flying stones and takes those that finished.
    void RefreshStones();
    void RenderList(int list);
};
