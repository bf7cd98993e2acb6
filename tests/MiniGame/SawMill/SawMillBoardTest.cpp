/*
 * Checks the board's rules apart from the world: reading a level's text into ten layers, which
 * stones are free, which cell a screen point falls in, when rectangles overlap, how the hint finds
 * its pair, the game data's stone list and level loading, and that the sample levels clear.
 * LevelText builds level text from a cell function, and Dirty fills every field so that each field
 * a read leaves alone shows up.
 */
#include "SawMillBoard.h"

#include "KReadCaps.h"
#include "MiniGameLevelFile.h"
#include "OFHelper.h"
#include "OSawMillGameData.h"
#include "SawMillFixture.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A level's text: for each of the ten layers "skip x y" and 56 cells, all given by f.
template <typename F> std::string LevelText(F cell, int layers = SAWMILL_LAYERS) {
    std::string text;
    for (int layer = 0; layer < layers; layer++) {
        // Layers 2, 5 and 8 are skipped, OffsetX is ten times the layer and OffsetY is minus the
        // layer, written as "-0" for layer 0. Eight cells go on each line.
        text += std::to_string(layer % 3 == 2) + " " + std::to_string(layer * 10) + " -" +
                std::to_string(layer) + "\n";
        for (int i = 0; i < SAWMILL_CELLS; i++)
            text += std::to_string(cell(layer, i)) + (i % 8 == 7 ? "\n" : " ");
    }
    return text;
}

// A board with every cell and id of every layer set to something a read must replace.
sSawMillBoard Dirty() {
    sSawMillBoard board;
    for (sLayer& layer : board.Layers) {
        layer.Skip = true;
        layer.OffsetX = layer.OffsetY = 77;
        std::fill(std::begin(layer.Cells), std::end(layer.Cells), uint8_t(9));
        std::fill(std::begin(layer.StoneIds), std::end(layer.StoneIds), 5);
    }
    return board;
}

} // namespace

TEST(SawMillLevel, ReadsTenLayersAndRefusesWhatIsNotACell) {
    const auto sample = [](int layer, int i) { return (layer + i) % 11; };
    // Each case reads text into a dirty board and checks every layer. StoneIds always end at -1
    // and Depth at -4 per layer, whatever was read. Layers the read does not reach come back
    // unskipped, with offsets 0 and empty cells. For example, "a layer and a half" reads layer 1's
    // header and its cells 1 2 3, so partial is 3. A letter or a number past int range ends the
    // read at that value, which gives partial 2 and 1.
    struct Case {
        const char* name;
        std::string text;
        int layers;     // layers read whole, like the sample's
        int partial;    // cells of the next layer read (-1: its header is not whole either)
        int offsetX0;   // layer 0's OffsetX
        int cell0 = -1; // layer 0's first cell, when it is not the sample's
    };
    const std::string whole = LevelText(sample);
    const Case cases[] = {
        {"sample", whole, 10, 0, 0},
        {"591 integers: the last is ignored", whole + " 4", 10, 0, 0},
        {"short: a layer and a half", LevelText(sample, 1) + "0 10 -1 1 2 3", 1, 3, 0},
        {"short: a header cut", LevelText(sample, 2) + "1 20", 2, -1, 0},
        {"a letter mid-file", LevelText(sample, 1) + "0 10 -1 1 2 x 3 4", 1, 2, 0},
        {"a number too long for an int", LevelText(sample, 1) + "0 10 -1 1 2147483648 3", 1, 1, 0},
        {"an empty file", "", 0, -1, 0},
        {"cell 11 is empty", "0 0 0 11", 0, 1, 0, 0},
        {"cell 255 is empty", "0 0 0 255", 0, 1, 0, 0},
        {"cell -1 is empty", "0 0 0 -1", 0, 1, 0, 0},
        {"a cell keeps its low 8 bits", "0 0 0 266", 0, 1, 0, 10},
        {"OffsetX 2^31 - 1 keeps to 1000", "0 2147483647 0 3", 0, 1, 1000, 3},
        {"OffsetX -(2^31 - 1) keeps to -1000", "0 -2147483647 +0 3", 0, 1, -1000, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSawMillBoard board = Dirty();
        ReadSawMillLevel(c.text, board);
        for (int l = 0; l < SAWMILL_LAYERS; l++) {
            const sLayer& layer = board.Layers[l];
            EXPECT_EQ(layer.Depth, -4 * l);
            for (int i = 0; i < SAWMILL_CELLS; i++) {
                ASSERT_EQ(layer.StoneIds[i], -1) << l << " " << i;
                int expected = 0;
                if (l < c.layers || (l == c.layers && i < c.partial))
                    expected = l == 0 && i == 0 && c.cell0 >= 0 ? c.cell0 : sample(l, i);
                ASSERT_EQ(layer.Cells[i], expected) << "layer " << l << " cell " << i;
            }
            const bool header = l < c.layers || (l == c.layers && c.partial >= 0);
            // Only layers whose header was read can be skipped, and those follow LevelText's layer
            // % 3 == 2.
            EXPECT_EQ(layer.Skip, header && l % 3 == 2) << l;
            EXPECT_EQ(layer.OffsetX, l == 0 ? c.offsetX0 : header ? l * 10 : 0) << l;
            EXPECT_EQ(layer.OffsetY, header ? -l : 0) << l;
        }
    }
}

// A stone is free when a side neighbour is missing or it sits at column 0 or 7, and no stone of
// the layer right above overlaps it. A shift of 20 overlaps the cell below; a shift of 40 only
// touches it, which does not count. A stone two layers up does not count, and neither does a
// skipped layer above.
TEST(SawMillBoard, FreeStonesAreOpenAtASideAndUncoveredByTheLayerAbove) {
    struct Case {
        const char* name;
        int column;
        bool free;
        // Layer 0 row 0, layer 1 with its shift, layer 2; row 0 only.
        const char* below;
        const char* middle;
        int shift;
        const char* top = "........";
        bool middleSkipped = false;
    };
    const Case cases[] = {
        {"column 0 beside a stone", 0, true, "11......", "........", 0},
        {"column 7 beside a stone", 7, true, "......11", "........", 0},
        {"both neighbours present", 3, false, "..111...", "........", 0},
        {"the left one missing", 3, true, "...11...", "........", 0},
        {"the right one missing", 3, true, "..11....", "........", 0},
        {"layer + 1 shifted by 20 overlaps", 3, false, "...1....", "..1.....", 20},
        {"layer + 1 shifted by 40 only touches", 3, true, "...1....", ".1......", 40},
        {"layer + 1 right above", 3, false, "...1....", "...1....", 0},
        {"only layer + 2 above", 3, true, "...1....", "........", 0, "...1...."},
        {"layer + 1 skipped", 3, true, "...1....", "...1....", 0, "........", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSawMillBoard board;
        SetLayer(board, 0, {c.below});
        SetLayer(board, 1, {c.middle}, c.shift, 0, c.middleSkipped);
        SetLayer(board, 2, {c.top});
        EXPECT_EQ(IsFreeStone(board, 0, c.column, 0), c.free);
    }
    sSawMillBoard board;
    // Layer 10, column 8 and row 7 are each out of range, so each is refused.
    EXPECT_FALSE(IsFreeStone(board, 10, 0, 0));
    EXPECT_FALSE(IsFreeStone(board, 0, 8, 0));
    EXPECT_FALSE(IsFreeStone(board, 0, 0, 7));
    // The top layer returns true even on a default board, so the cell need not hold a stone.
    EXPECT_TRUE(IsFreeStone(board, 9, 0, 0)) << "nothing lies above the top layer";
}

// The board spans x 223 to 543 (8 columns of 40) and y 176 to 456 (7 rows of 40); all four edges
// lie outside, so 223 and 176 are off and 223.5 and 177 are on.
TEST(SawMillBoard, TheMousePlaysInsideTheBoardsEdges) {
    const struct {
        float x, y;
        bool on;
    } cases[] = {
        {223, 300, false}, {223.5f, 300, true}, {542.9f, 455.9f, true}, {543, 300, false},
        {300, 176, false}, {300, 456, false},   {300, 177, true},       {700, 300, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnSawMillBoard(c.x, c.y), c.on) << c.x << ", " << c.y;
}

// The column is (x - 223 - OffsetX) / 40 and the row is (y - 176 - OffsetY) / 40, truncated toward
// 0. At x 190 that gives -33 / 40, which truncates to column 0 and counts as inside, though
// OnSawMillBoard would refuse that point. At x 183 it gives exactly -1, outside. Column and row
// are written even when the result is false.
TEST(SawMillBoard, APointFallsInTheCellOfTheShiftedLayer) {
    struct Case {
        const char* name;
        int offsetX, offsetY;
        float x, y;
        bool inside;
        int column, row;
    };
    const Case cases[] = {
        {"the first cell's corner", 0, 0, 223, 176, true, 0, 0},
        {"the last cell's far corner", 0, 0, 542.9f, 455.9f, true, 7, 6},
        {"right of the board", 0, 0, 543, 200, false, 8, 0},
        {"below the board", 0, 0, 300, 456, false, 1, 7},
        {"just left of the board: truncated toward 0", 0, 0, 190, 170, true, 0, 0},
        {"a whole cell left of it", 0, 0, 183, 200, false, -1, 0},
        {"shifted right and down", 20, 40, 243, 216, true, 0, 0},
        {"shifted left: the same point a column on", -20, 0, 243, 176, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sLayer layer;
        layer.OffsetX = c.offsetX;
        layer.OffsetY = c.offsetY;
        int column = 99, row = 99;
        EXPECT_EQ(CellAt(layer, c.x, c.y, column, row), c.inside);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
    }
}

TEST(SawMillBoard, RectanglesOverlapOnlyWithinTheirSpans) {
    const sRect a{0, 0, 40, 40};
    // Rectangles must share more than an edge to overlap, and each rectangle's corners may be
    // given in either order.
    EXPECT_TRUE(Excise(a, {39, 39, 80, 80}));
    EXPECT_TRUE(Excise(a, {80, 80, 39, 39})) << "corners in any order";
    EXPECT_FALSE(Excise(a, {40, 0, 80, 40})) << "touching at a side";
    EXPECT_FALSE(Excise(a, {0, 40, 40, 80}));
    EXPECT_TRUE(Excise(a, {10, 10, 20, 20})) << "inside";
}

// The first stone is the first free one found from the top layer down, in row order, and its
// partner is searched from that layer down. In the last case, layer 1's 3 is free but its partner
// is covered by it, so the hint passes on to layer 0's 2s at cells 2 and 5.
TEST(SawMillBoard, TheHintTakesTheTopmostFreeStoneFirstAndItsPairFromItsLayerDown) {
    struct Case {
        const char* name;
        const char* layer0;
        const char* layer1;
        bool found;
        sStonePlace first, second;
    };
    const Case cases[] = {
        {"no pair", "1.2.3...", "........", false, {}, {}},
        {"one layer: rows in order", "3..1..13", "........", true, {0, 0}, {0, 7}},
        {"the top layer first", "2......2", "1......1", true, {1, 0}, {1, 7}},
        {"the second from a layer below", ".......1", "1.......", true, {1, 0}, {0, 7}},
        {"a covered stone is no partner", "1.......", "1.......", false, {}, {}},
        {"a stone without a free partner is passed", "3.2..2..", "3.......", true, {0, 2}, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sSawMillBoard board;
        SetLayer(board, 0, {c.layer0});
        // Layer 1 is shifted by 20, so each of its stones covers two cells of layer 0.
        SetLayer(board, 1, {c.layer1}, 20);
        sStonePlace first, second;
        ASSERT_EQ(FindPair(board, first, second), c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST(SawMillGameData, ListsTheStonesOfTheLayersInPlayAndClearsThem) {
    OSawMillGameData data;
    SetLayer(data.board, 0, {"1......2", ".3......"});
    SetLayer(data.board, 1, {"4......."}, 0, 0, true);
    SetLayer(data.board, 9, {".......5"}, 3, 4);
    // Only unskipped layers are listed, so layer 1's 4 is left out; cell 9 is row 1, column 1.
    EXPECT_EQ(data.FillSawMillStones(), 4);
    const sStonePlace expected[] = {{0, 0}, {0, 7}, {0, 9}, {9, 7}};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(data.board.SawMillStones[i], expected[i]) << i;
    EXPECT_EQ(data.GetLayer(10), nullptr);
    EXPECT_EQ(data.GetLayer(-1), nullptr);
    data.ClearLayers();
    for (int i = 0; i < SAWMILL_LAYERS; i++) {
        const sLayer* layer = data.GetLayer(i);
        EXPECT_EQ(layer->Depth, -4 * i);
        EXPECT_FALSE(layer->Skip);
        // The offsets of every cleared layer add to zero; with the test's layers set to 3 and 4
        // before, this shows they are reset.
        EXPECT_EQ(layer->OffsetX + layer->OffsetY, 0);
    }
    EXPECT_EQ(data.FillSawMillStones(), 0);
    EXPECT_FALSE(data.LoadSawMillLayers("/no/such/level.dat"));
}

TEST(SawMillGameData, RefusesAFolderAndAFileOverAMebibyte) {
    TempDir dir;
    // A file of exactly kMiniGameLevelBytes loads, even though it holds only spaces, while one
    // byte more is refused. A folder named like a level is refused too.
    const std::string largest =
        dir.write("largest.dat", std::string(KReadCaps::kMiniGameLevelBytes, ' '));
    const std::string larger =
        dir.write("larger.dat", std::string(KReadCaps::kMiniGameLevelBytes + 1, ' '));
    dir.write("folder.dat/0000.dat", "");
    OSawMillGameData data;
    EXPECT_TRUE(data.LoadSawMillLayers(largest.c_str()));
    EXPECT_FALSE(data.LoadSawMillLayers(larger.c_str()));
    EXPECT_FALSE(data.LoadSawMillLayers(dir.file("folder.dat").c_str()));
}

// Every level of the sample data clears by always taking the hint's pair.
TEST_F(SawMillTest, EveryGeneratedLevelClearsByTakingTheHintsPair) {
    // Each sample level is cleared by emptying the hint's pair until FindPair finds none; an empty
    // board at the end, with twice the pairs equal to the stones, shows that no stone was left
    // stuck.
    for (int n = 0; n < 3; n++) {
        SCOPED_TRACE(n);
        OSawMillGameData data;
        ASSERT_TRUE(data.LoadSawMillLayers(
            gFH.MakeFullPath(Format("minigame/sawmill/%04d.dat", n).c_str())));
        const int stones = data.FillSawMillStones();
        EXPECT_GT(stones, 0);
        sStonePlace first, second;
        int pairs = 0;
        while (FindPair(data.board, first, second)) {
            data.board.Layers[first.layer].Cells[first.cell] = STONE_NONE;
            data.board.Layers[second.layer].Cells[second.cell] = STONE_NONE;
            pairs++;
        }
        EXPECT_EQ(data.FillSawMillStones(), 0);
        EXPECT_EQ(2 * pairs, stones);
    }
    // The first is one flat layer with at most two stones a row; the others cover stones.
    OSawMillGameData flat;
    flat.LoadSawMillLayers(gFH.MakeFullPath("minigame/sawmill/0000.dat"));
    for (int row = 0; row < SAWMILL_ROWS; row++) {
        int inRow = 0;
        for (int column = 0; column < SAWMILL_COLUMNS; column++)
            inRow += flat.board.Layers[0].Cells[8 * row + column] != STONE_NONE;
        EXPECT_LE(inRow, 2);
    }
    for (int l = 1; l < SAWMILL_LAYERS; l++)
        EXPECT_TRUE(flat.board.Layers[l].Skip);
    for (int n = 1; n < 3; n++) {
        OSawMillGameData covered;
        covered.LoadSawMillLayers(gFH.MakeFullPath(Format("minigame/sawmill/%04d.dat", n).c_str()));
        // Some stone of layer 0 lies under one of layer 1.
        const sLayer& below = covered.board.Layers[0];
        const sLayer& above = covered.board.Layers[1];
        // Leaves out the board's origin, since both layers share it, and builds each cell's
        // 40-pixel square from its layer's offsets.
        auto rect = [](const sLayer& layer, int cell) {
            const int x = layer.OffsetX + 40 * (cell % 8), y = layer.OffsetY + 40 * (cell / 8);
            return sRect{x, y, x + 40, y + 40};
        };
        bool some = false;
        for (int a = 0; a < SAWMILL_CELLS; a++)
            for (int b = 0; b < SAWMILL_CELLS; b++)
                some = some || (below.Cells[a] != STONE_NONE && above.Cells[b] != STONE_NONE &&
                                Excise(rect(below, a), rect(above, b)));
        EXPECT_TRUE(some) << n;
    }
}
