#pragma once
// A gold-mine world for one test: the "goldmine" sample data on headless pictures with NULL
// sheets, recorded particles and sounds, a running game that logs the script callbacks, gold at
// 0 and the clock standing still. Boards are laid out from six rows of letters.

#include "FakeRunningGame.h"
#include "GoldMineBoard.h"
#include "KRandom.h"
#include "MiniGameHarness.h"
#include "OGoldMineWorld.h"
#include "OMiniGameIni.h"
#include "OProfile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Takes every stone of the world away, then places a stone per letter at its cell, as the first
// board does: 'a' to 'c' the gold stones of 5, 10 and 20, 'A' to 'E' worthless ones ('.' leaves
// the cell empty); then refreshes the board. False when a stone could not be made.
inline bool LayGoldMineBoard(OGoldMineWorld& world, const std::string& rows) {
    world.ForEach(world.stones, [](OEntity* stone) { stone->Delete(); });
    world.GameRefresh();
    int index = 0;
    bool made = true;
    for (char ch : rows) {
        if (ch == ' ' || ch == '\n')
            continue;
        const int row = index / GOLDMINE_LINES, column = index % GOLDMINE_LINES;
        ++index;
        int name = -1;
        if (ch >= 'a' && ch <= 'c')
            name = ch - 'a';
        else if (ch >= 'A' && ch <= 'E')
            name = 3 + (ch - 'A');
        if (name < 0)
            continue;
        const pos2 at{float(GOLDMINE_LEFT + GOLDMINE_CELL_SIZE * column),
                      float(GOLDMINE_TOP + GOLDMINE_CELL_SIZE * row)};
        made = world.InitPlayFieldElement(at, GM_StoneName[name]) >= 0 && made;
    }
    world.RefreshBoard();
    return made && index == GOLDMINE_CELLS;
}

// The board's kinds as letters again (gold 'a' to 'c', worthless 'A' to 'E', '.' empty), a line
// a row.
inline std::string GoldMineLetters(const OGoldMineWorld& world) {
    std::string rows;
    for (int r = 0; r < GOLDMINE_LINES; ++r) {
        for (int c = 0; c < GOLDMINE_LINES; ++c) {
            const int kind = world.board.At(r, c)->kind;
            rows += kind == 0 ? '.' : kind <= 3 ? char('a' + kind - 1) : char('A' + kind - 4);
        }
        rows += '\n';
    }
    return rows;
}

// No group and no move: no kind repeats within two cells along a line, nor across an edge.
inline const char* const GOLDMINE_NO_MOVE = "abcABC"
                                            "ABCDab"
                                            "DabcAB"
                                            "cABCDa"
                                            "CDabcA"
                                            "bcABCD";
// No group. The hint's first move is column 1 up (its 'a' beside the pair of column 0); row 2
// dragged a cell to the left also joins three 'a' in column 0.
inline const char* const GOLDMINE_COLUMN_MOVE = "abcABC"
                                                "aBCDab"
                                                "DabcAB"
                                                "cABCDa"
                                                "CDabcA"
                                                "bcABCD";

class GoldMineTest : public testing::Test {
protected:
    GoldMineTest() {
        gProfile.Resources.Gold = 0;
        SoundsPlayed();
        EffectsStarted();
    }
    ~GoldMineTest() override {
        gProfile.Resources.Gold = savedGold;
        gMiniGameIni.Goldmine = savedTuning;
        KRandom::script({});
    }

    // Takes every stone away and lays the rows.
    void Lay(const std::string& rows) { ASSERT_TRUE(LayGoldMineBoard(*world, rows)); }
    // The logic's board refresh.
    void RefreshBoard() { world->RefreshBoard(); }
    std::string Letters() { return GoldMineLetters(*world); }
    OMiniGameGoldStone* StoneAt(int row, int column) {
        return world->Stone(world->board.At(row, column)->stone);
    }
    void Refresh(int steps) {
        for (int i = 0; i < steps; ++i)
            world->GameRefresh();
    }
    // The entities of a list, in handle order.
    template <typename T> std::vector<T*> All(int list) {
        return EntitiesOf<T>(*world, list, [](T*) { return true; });
    }
    // The hint arrow of a type.
    OMiniGameBG* Arrow(int type) {
        for (OMiniGameBG* bg : All<OMiniGameBG>(world->indicators))
            if (bg->proto && bg->proto->MatchID == type && bg->ObjectId != 29)
                return bg;
        return nullptr;
    }
    // The type of the arrow that shows; 0 when none does.
    int ArrowShown() {
        for (int type = HINT_ARROW_LEFT; type <= HINT_ARROW_UP; ++type)
            if (Arrow(type) && !Arrow(type)->IsFrozen())
                return type;
        return 0;
    }
    OMiniGameBG* Bar() {
        for (OMiniGameBG* bg : All<OMiniGameBG>(world->indicators))
            if (bg->ObjectId == 29)
                return bg;
        return nullptr;
    }
    // The rows of the world's sound table played since the last call.
    std::vector<int> SoundsPlayed() {
        if (!world)
            return {};
        return harness.SoundRowsPlayed(world->sounds);
    }
    // The particle starts since the last call, as "Start P @X,Y gG".
    std::vector<std::string> EffectsStarted() {
        auto starts = harness.particles->Calls("Start");
        harness.particles->Clear();
        return starts;
    }

    int savedGold = gProfile.Resources.Gold;
    MiniGameHarness harness{{"goldmine"}, true};
    OMiniGameIni::sGoldmine savedTuning = gMiniGameIni.Goldmine;
    std::vector<std::string> events;
    FakeRunningGame game{&events};
    std::unique_ptr<OGoldMineWorld> ownWorld = harness.MakeWorld<OGoldMineWorld>();
    OGoldMineWorld* world = ownWorld.get(); // the test's world, or a logic's
};
