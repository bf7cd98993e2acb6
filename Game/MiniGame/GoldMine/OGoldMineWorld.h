#pragma once
// The gold mine's world. A 6 x 6 board of stones whose rows and columns the player slides (they
// wrap at the edges and snap to whole cells); groups of three or more equal stones leave the
// board: gold stones pay at once and fly to the belt's right end, where they fill the furnace,
// worthless ones to its left end and the rubbish heap. Stones above a gap fall, new ones drop
// in from above. A move without a group rolls back; a board without a move fades and is
// replaced.
//
// The board (sGoldMineBoard) is rebuilt from the stones' positions on demand (ClearPlayField,
// SetPlayFieldElementIdx, SetPlayFieldElements) and otherwise changed only by the operations
// below; its rules are the pure functions of GoldMineBoard.h. Roles: the help picture has
// ObjectId 28 (always hidden: the frame has its own help screen), the furnace bar ObjectId 29;
// the hint arrows are the indicators whose MatchID is 1 to 4. Special entities are found by
// walking the lists, never kept.
//
// The board's operations are in OGoldMineBoardOps.cpp, the belt and the furnace in
// OGoldMineBelt.cpp.

#include "GoldMineBoard.h"
#include "OGoldMineGameData.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameUnit.h"
#include "OMiniGameWorld.h"
#include "pos2.h"

#include <cstdint>
#include <memory>

class OMiniGameRewardTxt;

class OGoldMineWorld final : public OMiniGameWorld {
public:
    // The effect catalogue's sections.
    enum eGoldMineEffect : int {
        EFFECT_FURNACE_STONE = 0, // a stone at the furnace end (every third)
        EFFECT_BONUS = 1,         // the filled furnace's bonus on its curve
        EFFECT_GOLD_LEAVES = 2,   // where a gold stone left the board
        EFFECT_JUNK_LEAVES = 3,   // where a worthless stone left the board
        EFFECT_HEAP_STONE = 4,    // a stone at the heap end (every third)
        EFFECT_FURNACE_FULL = 5,
    };
    // The sound table's rows the world plays (0 and 1, the music and the ambient loop, play
    // while the world exists).
    enum eGoldMineSound : int {
        SOUND_BELT_FIRST = 2, // 2 to 5: a worthless group, one at random
        SOUND_GOLD = 6,
        SOUND_FURNACE_FULL = 7,
    };
    // The bonus is paid once its curve has run this share of its way.
    static constexpr float BONUS_AT = 0.65f;
    static constexpr float ROLLBACK_SPEED = 18; // pixels per step
    static constexpr float FALL_SPEED = 6;

    // The gold mine's effects and sounds; its music and ambient loop start.
    explicit OGoldMineWorld(IMiniGameKingdom& kingdom);
    ~OGoldMineWorld() override;

    // Keeps the size, makes the data and the notices (each only when its text exists), empties
    // the furnace and builds the scenery.
    void Create(unsigned int inWidth, unsigned int inHeight) override;
    // The scenery of GoldMineScenery, in its order, each at its prototype's place.
    void CreateStandardEntities();
    // Deletes the entities of every list at once; what waits in the delete queue stays there.
    void RemoveAllEntities();

    // The board.
    // A stone of the file at position, on the board (its cell from its position; -1 above the
    // board); its handle, or -1 when it could not be made.
    int InitPlayFieldElement(pos2 position, const char* name);
    // Every cell empty.
    void ClearPlayField();
    // Every cell empty, and the board index of every placed stone that is not falling from its
    // position (falling stones keep theirs; stones off the board get -1).
    void SetPlayFieldElementIdx();
    // Every placed stone with a board index into its cell.
    void SetPlayFieldElements();
    // The board rebuilt from the stones' positions: the three above in turn.
    void RefreshBoard();
    bool CheckPlayFieldPos(pos2 p) const;
    // The line under a point (-1 beyond the last; negative above or left of the board).
    int CalcRow(pos2 p) const { return GoldMineLineAt(p.y, GOLDMINE_TOP); }
    int CalcColumn(pos2 p) const { return GoldMineLineAt(p.x, GOLDMINE_LEFT); }
    // The speed of every placed stone of the line.
    void SetRowSpeed(int row, float speed);
    void SetColumnSpeed(int column, float speed);
    // The line in which the stone comes to rest (GoldMineSnapLine).
    void CalcRowPos(OMiniGameGoldStone* stone, int& column, int dir);
    void CalcColumnPos(OMiniGameGoldStone* stone, int& row, int dir);
    // The dragged line's stones into the cells they snap to; with snap also onto those cells,
    // standing still.
    void MoveGoValidRowPos(int row, int dir, bool snap);
    void MoveGoValidColumnPos(int column, int dir, bool snap);
    // The roll back of a move without a group: the reference stone of the line (row, -1) or
    // (-1, column), the line's speed back, one step of it, and the end of it.
    void SetResetElement(int row, int column);
    bool InitReset();
    bool RollBack();
    void ClearReset();
    int Mark(int column, int row, unsigned kind) { return GoldMineMark(board, column, row, kind); }
    int ClearMark(int column, int row, unsigned kind) {
        return GoldMineClearMark(board, column, row, kind);
    }
    // The stones that would form groups animate during a drag.
    void MatchMove();
    // Removes every group: pays gold, plays a sound per group, raises "OnGoldMatch" for each
    // group with gold; the number of stones removed.
    int Match();
    void StartFall(int cell);
    void StartMatchSound(int score);
    // Closes the gaps from below and drops new stones in from above; the number of gaps.
    int Falling();
    void StoneMove(int column, int row, int cell, int& spawned);
    int HowManyFalling();
    // Looks for a move (FindGoldMineHint); with show, its arrow shows.
    bool Hint(bool show);
    void SetHintArrow(eHintArrowType type, int line);
    void ClearHintArrow();

    // The belt and the furnace.
    void CheckStopFall();
    void CheckEndLine();
    void CheckOutStone();
    // furnaceOnly false: pays gold (kept within 0 and its limit) and fills the furnace. True: a
    // gold stone reached the furnace; the bar shows the fill, and an overflowing furnace empties,
    // starts the bonus on its curve and stays shown full until the next stone.
    void AddResource(int amount, bool furnaceOnly);
    // Every stone on the board fades out and the no-moves notice shows.
    void StartNoMoreMoves();
    // The faded stones are gone and the notice has ended (or never existed).
    bool WaitingNoMoreMoves();

    // The stone of a handle; null for a free slot or a handle outside the list.
    OMiniGameGoldStone* Stone(int handle);

    // The lists, for the logic, the view and tests; ForEach walks them in handle order.
    int backgrounds = -1, indicators = -1, statics = -1, units = -1, stones = -1, logos = -1,
        logoFades = -1, animBackgrounds = -1;

    std::unique_ptr<OGoldMineGameData> data;
    sGoldMineBoard board;
    OMiniGameRewardTxt* filledBonus = nullptr; // owned by the world base; null without text
    OMiniGameRewardTxt* noMoves = nullptr;
    int64_t FurnaceFill = 0; // gold paid since the furnace was last emptied
    bool BonusPending = false;
    int BonusEffect = -1; // the bonus's curve particle; -1 none
    int RightExits = 0, LeftExits = 0;

protected:
    void RefreshEntities() override;
    // Every listed entity but the help picture.
    void PauseEntities(bool pause) override;

private:
    template <typename T, typename F> void Each(int list, F f) {
        ForEach(list, [&f](OEntity* entity) { f(static_cast<T*>(entity)); });
    }
    // A stone on the board: not frozen, with a cell, and clipped to the board.
    static bool Placed(OMiniGameGoldStone* stone);
    static int Score(const OMiniGameGoldStone* stone);
    static int Kind(const OMiniGameGoldStone* stone);
    void PayBonus();
    // Pays for, sounds and sends off the marked group; removed counts the stones of this Match.
    void RemoveMarkedGroup(int& removed);
    // InitReset (roll false) and RollBack (roll true) over the first stone with a WrapLine.
    bool Reset(bool roll);
};
