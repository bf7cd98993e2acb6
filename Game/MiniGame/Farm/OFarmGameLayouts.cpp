/*
 * Defines the 56 crate layouts as fixed entry arrays and gathers them into BoxComplex, whose index
 * order follows the size groups that the level ranges of OFarmGameData pick from. Each real crate
 * carries a colourless size code 10..12, so CrateColourOf settles its colour when it is built. The
 * Layout helper takes each count from its array's length.
 */
#include "OFarmGameData.h"

// The crate layouts, in the order the level ranges count them. Every crate takes its colour
// when it is built; an entry of code 0 stands for no crate.

namespace {

// Short aliases keep the entries aligned: NO is code 0, and X1, X2 and X3 are the any-colour codes
// 10, 11 and 12.
constexpr int NO = CRATE_NONE, X1 = CRATE_ANY_1X1, X2 = CRATE_ANY_2X2, X3 = CRATE_ANY_3X3;

// N is deduced from the array's bound, so count equals the number of entries, code 0 entries
// included. The arrays have static storage, so BoxComplex may keep pointers to them.
template <int N> constexpr sBoxComplex Layout(const sBoxEntry (&boxes)[N], int width, int height) {
    return {N, boxes, width, height};
}

// One 3x3, two 2x2 and five 1x1 crates: 8 entries filling 9 + 8 + 5 = 22 cells.
constexpr sBoxEntry SmallBoxComplex1[] = {{X3, 1, 0}, {X2, 1, 4}, {X2, 3, 4}, {X1, 0, 1},
                                          {X1, 4, 1}, {X1, 2, 3}, {X1, 5, 4}, {X1, 6, 3}};
// One 3x3 then six 1x1 crates: 7 entries over 15 cells.
constexpr sBoxEntry SmallBoxComplex2[] = {{X3, 1, 1}, {X1, 4, 0}, {X1, 0, 4}, {X1, 4, 4},
                                          {X1, 5, 5}, {X1, 7, 5}, {X1, 6, 6}};
// The 3x3 sits at column 2 with a 2x2 on each side, at columns 0 and 5: 8 entries, 22 cells.
constexpr sBoxEntry SmallBoxComplex3[] = {{X3, 2, 0}, {X2, 0, 1}, {X2, 5, 1}, {X1, 1, 0},
                                          {X1, 5, 0}, {X1, 2, 3}, {X1, 3, 3}, {X1, 4, 3}};
// One 3x3, two 2x2s and four 1x1s: 7 entries, 21 cells.
constexpr sBoxEntry SmallBoxComplex4[] = {{X3, 2, 1}, {X2, 0, 0}, {X2, 5, 3}, {X1, 4, 0},
                                          {X1, 5, 0}, {X1, 1, 4}, {X1, 2, 4}};
// Two 3x3 crates, at (0,0) and (4,2), and six 1x1s: 8 entries, 24 cells.
constexpr sBoxEntry SmallBoxComplex5[] = {{X3, 0, 0}, {X3, 4, 2}, {X1, 3, 1}, {X1, 3, 2},
                                          {X1, 1, 3}, {X1, 2, 3}, {X1, 3, 3}, {X1, 3, 4}};
// One 3x3, two 2x2s and three 1x1s: 6 entries, 20 cells.
constexpr sBoxEntry SmallBoxComplex6[] = {{X3, 0, 0}, {X2, 3, 1}, {X2, 2, 3},
                                          {X1, 5, 1}, {X1, 1, 3}, {X1, 4, 3}};
// A 3x3 and a 2x2 come first, then seven 1x1s: 9 entries, 20 cells.
constexpr sBoxEntry SmallBoxComplex7[] = {{X3, 3, 0}, {X2, 1, 2}, {X1, 1, 0},
                                          {X1, 0, 1}, {X1, 1, 1}, {X1, 2, 1},
                                          {X1, 0, 3}, {X1, 3, 3}, {X1, 2, 4}};
// One 3x3 flanked by 2x2s at columns 0 and 5, then six 1x1s: 9 entries, 23 cells.
constexpr sBoxEntry SmallBoxComplex8[] = {{X3, 2, 0}, {X2, 0, 0}, {X2, 5, 0},
                                          {X1, 1, 2}, {X1, 5, 2}, {X1, 3, 3},
                                          {X1, 2, 4}, {X1, 3, 4}, {X1, 4, 4}};
// One 3x3, two 2x2s and four 1x1s: 7 entries, 21 cells.
constexpr sBoxEntry SmallBoxComplex9[] = {{X3, 2, 1}, {X2, 0, 0}, {X2, 5, 3}, {X1, 2, 0},
                                          {X1, 1, 2}, {X1, 5, 2}, {X1, 4, 4}};
constexpr sBoxEntry SmallBoxComplex10[] = {
    {X3, 2, 1}, {X2, 0, 1}, {X1, 0, 0}, {X1, 1, 0}, {X1, 2, 0}};
// A 3x3 at the left and nine 1x1s to its right, all at column 3 or beyond: 10 entries over 18
// cells.
constexpr sBoxEntry SmallBoxComplex11[] = {{X3, 0, 0}, {X1, 3, 1}, {X1, 4, 0}, {X1, 5, 0},
                                           {X1, 6, 0}, {X1, 4, 1}, {X1, 6, 1}, {X1, 4, 2},
                                           {X1, 5, 2}, {X1, 6, 2}};
// No 3x3: two 2x2s and eight 1x1s, 10 entries, 16 cells.
constexpr sBoxEntry SmallBoxComplex12[] = {{X2, 1, 1}, {X2, 5, 1}, {X1, 0, 0}, {X1, 0, 1},
                                           {X1, 7, 0}, {X1, 7, 1}, {X1, 3, 2}, {X1, 4, 2},
                                           {X1, 1, 3}, {X1, 6, 3}};
// Three 2x2s come first, then eight 1x1s: 11 entries, 20 cells.
constexpr sBoxEntry SmallBoxComplex13[] = {{X2, 3, 1}, {X2, 1, 2}, {X2, 5, 2}, {X1, 0, 0},
                                           {X1, 1, 0}, {X1, 0, 1}, {X1, 2, 1}, {X1, 6, 0},
                                           {X1, 7, 0}, {X1, 5, 1}, {X1, 7, 1}};
// Four 2x2s, at (2,0), (0,2), (4,2) and (2,4), surround two 1x1s at (2,2) and (3,3): 6 entries, 18
// cells.
constexpr sBoxEntry SmallBoxComplex14[] = {{X2, 2, 0}, {X2, 0, 2}, {X2, 4, 2},
                                           {X2, 2, 4}, {X1, 2, 2}, {X1, 3, 3}};
// One 3x3 and seven 1x1s: 8 entries, 16 cells.
constexpr sBoxEntry SmallBoxComplex15[] = {{X3, 1, 1}, {X1, 2, 0}, {X1, 4, 1}, {X1, 0, 2},
                                           {X1, 4, 2}, {X1, 5, 2}, {X1, 4, 3}, {X1, 2, 4}};
// Two 2x2s and seven 1x1s: 9 entries, 15 cells. This is index 15, the last of the small group.
constexpr sBoxEntry SmallBoxComplex16[] = {{X2, 2, 1}, {X2, 1, 3}, {X1, 1, 0},
                                           {X1, 2, 0}, {X1, 0, 1}, {X1, 0, 2},
                                           {X1, 4, 1}, {X1, 4, 2}, {X1, 3, 3}};
// Two 3x3s, at columns 0 and 6, and twelve 1x1s: 14 entries, 30 cells.
constexpr sBoxEntry MediumBoxComplex1[] = {
    {X3, 0, 0}, {X3, 6, 0}, {X1, 3, 3}, {X1, 5, 3}, {X1, 0, 4}, {X1, 4, 4}, {X1, 8, 4},
    {X1, 1, 5}, {X1, 7, 5}, {X1, 2, 6}, {X1, 3, 6}, {X1, 4, 6}, {X1, 5, 6}, {X1, 6, 6}};
// Built smallest first: six 1x1s, then the 2x2, then the two 3x3s; 9 entries, 28 cells.
constexpr sBoxEntry MediumBoxComplex2[] = {{X1, 9, 1}, {X1, 8, 2}, {X1, 3, 4},
                                           {X1, 6, 4}, {X1, 3, 5}, {X1, 6, 5},
                                           {X2, 6, 2}, {X3, 0, 0}, {X3, 3, 1}};
// Only 1x1 and 2x2 crates, with the six 1x1s first: 12 entries, 30 cells.
constexpr sBoxEntry MediumBoxComplex3[] = {{X1, 0, 0}, {X1, 7, 0}, {X1, 1, 3}, {X1, 2, 3},
                                           {X1, 5, 3}, {X1, 6, 3}, {X2, 0, 1}, {X2, 6, 1},
                                           {X2, 3, 2}, {X2, 1, 4}, {X2, 3, 4}, {X2, 5, 4}};
// Three 3x3s and one 2x2, with three 1x1s stacked in column 5: 7 entries, 34 cells.
constexpr sBoxEntry MediumBoxComplex4[] = {{X3, 2, 0}, {X3, 6, 0}, {X3, 0, 3}, {X2, 3, 3},
                                           {X1, 5, 1}, {X1, 5, 2}, {X1, 5, 3}};
// Two 3x3s, two 2x2s and eight 1x1s: 12 entries, 34 cells.
constexpr sBoxEntry MediumBoxComplex5[] = {{X3, 1, 0}, {X3, 6, 3}, {X2, 2, 4}, {X2, 4, 4},
                                           {X1, 0, 0}, {X1, 4, 0}, {X1, 2, 3}, {X1, 3, 3},
                                           {X1, 2, 6}, {X1, 9, 1}, {X1, 8, 2}, {X1, 7, 6}};
// One 3x3, four 2x2s and six 1x1s: 11 entries, 31 cells.
constexpr sBoxEntry MediumBoxComplex6[] = {{X3, 3, 1}, {X2, 1, 2}, {X2, 6, 2}, {X2, 2, 4},
                                           {X2, 5, 4}, {X1, 0, 2}, {X1, 4, 0}, {X1, 8, 2},
                                           {X1, 4, 4}, {X1, 2, 6}, {X1, 6, 6}};
// One 3x3 and three 2x2s, then nine 1x1s: 13 entries, 30 cells.
constexpr sBoxEntry MediumBoxComplex7[] = {
    {X3, 3, 3}, {X2, 4, 1}, {X2, 1, 3}, {X2, 6, 4}, {X1, 3, 6}, {X1, 5, 0}, {X1, 3, 2},
    {X1, 6, 3}, {X1, 0, 4}, {X1, 2, 5}, {X1, 8, 5}, {X1, 5, 6}, {X1, 4, 6}};
// Six 2x2s and eight 1x1s. The 1x1 at column 10 makes 11 columns (11 x 56 = 616), and the 2x2s on
// row 2 reach row 3, giving 4 rows (224).
constexpr sBoxEntry MediumBoxComplex8[] = {
    {X2, 1, 0}, {X2, 1, 2}, {X2, 3, 1}, {X2, 6, 1}, {X2, 8, 0}, {X2, 8, 2},  {X1, 0, 1},
    {X1, 0, 2}, {X1, 5, 0}, {X1, 5, 1}, {X1, 5, 2}, {X1, 5, 3}, {X1, 10, 1}, {X1, 10, 2}};
// The second entry is a 1x1, built between the 3x3 and the 2x2s: 9 entries, 23 cells.
constexpr sBoxEntry MediumBoxComplex9[] = {{X3, 2, 0}, {X1, 3, 6}, {X2, 1, 4},
                                           {X2, 4, 4}, {X1, 3, 3}, {X1, 0, 4},
                                           {X1, 3, 4}, {X1, 6, 4}, {X1, 3, 5}};
// Two 3x3s, one 2x2 and four 1x1s: 7 entries, 26 cells.
constexpr sBoxEntry MediumBoxComplex10[] = {{X3, 0, 0}, {X3, 4, 1}, {X2, 2, 3}, {X1, 3, 0},
                                            {X1, 3, 1}, {X1, 3, 2}, {X1, 1, 3}};
// Mirror-symmetric across its 12 columns: a 1x1 at column c matches one at 11 - c, and a 2x2 at c
// matches one at 10 - c (0 with 10, 2 with 8). 14 entries, 32 cells.
constexpr sBoxEntry MediumBoxComplex11[] = {
    {X2, 0, 1}, {X2, 2, 0}, {X2, 2, 2}, {X2, 8, 0}, {X2, 8, 2}, {X2, 10, 1}, {X1, 4, 1},
    {X1, 5, 1}, {X1, 6, 1}, {X1, 7, 1}, {X1, 4, 2}, {X1, 5, 2}, {X1, 6, 2},  {X1, 7, 2}};
// The 3x3 is built first though it sits lowest, at row 4: 11 entries, 31 cells.
constexpr sBoxEntry MediumBoxComplex12[] = {{X3, 2, 4}, {X2, 1, 0}, {X2, 4, 0}, {X2, 0, 3},
                                            {X2, 5, 3}, {X1, 3, 0}, {X1, 3, 1}, {X1, 1, 2},
                                            {X1, 5, 2}, {X1, 2, 3}, {X1, 4, 3}};
// Two 3x3s, two 2x2s and four 1x1s: 8 entries, 30 cells.
constexpr sBoxEntry MediumBoxComplex13[] = {{X3, 0, 0}, {X3, 3, 1}, {X2, 2, 4}, {X2, 4, 4},
                                            {X1, 1, 3}, {X1, 2, 3}, {X1, 4, 6}, {X1, 5, 6}};
// Two 3x3s, one 2x2 and five 1x1s: 8 entries, 27 cells.
constexpr sBoxEntry MediumBoxComplex14[] = {{X3, 2, 1}, {X3, 0, 4}, {X2, 0, 0}, {X1, 2, 0},
                                            {X1, 0, 2}, {X1, 1, 2}, {X1, 1, 3}, {X1, 3, 4}};
// Three 3x3s and a row of three 1x1s at columns 3..5 of row 0: 6 entries, 30 cells. This is index
// 30, the last medium layout.
constexpr sBoxEntry MediumBoxComplex15[] = {{X3, 0, 0}, {X3, 6, 0}, {X3, 3, 2},
                                            {X1, 3, 0}, {X1, 4, 0}, {X1, 5, 0}};
// The tenth entry has code 0. It counts in count, but CrateColourOf keeps it at 0 and CrateFile
// gives no file for it. The nine crates fill 34 cells.
constexpr sBoxEntry LargeBoxComplex1[] = {{X3, 0, 0}, {X3, 5, 0}, {X2, 3, 1}, {X2, 2, 3},
                                          {X2, 4, 3}, {X1, 1, 3}, {X1, 6, 3}, {X1, 3, 5},
                                          {X1, 4, 5}, {NO, 0, 0}};
// The same twelve entries, in the same order, as MediumBoxComplex5.
constexpr sBoxEntry LargeBoxComplex2[] = {{X3, 1, 0}, {X3, 6, 3}, {X2, 2, 4}, {X2, 4, 4},
                                          {X1, 0, 0}, {X1, 4, 0}, {X1, 2, 3}, {X1, 3, 3},
                                          {X1, 2, 6}, {X1, 9, 1}, {X1, 8, 2}, {X1, 7, 6}};
// The same entries, in the same order, as MediumBoxComplex6.
constexpr sBoxEntry LargeBoxComplex3[] = {{X3, 3, 1}, {X2, 1, 2}, {X2, 6, 2}, {X2, 2, 4},
                                          {X2, 5, 4}, {X1, 0, 2}, {X1, 4, 0}, {X1, 8, 2},
                                          {X1, 4, 4}, {X1, 2, 6}, {X1, 6, 6}};
// MediumBoxComplex7's entries, with its 1x1s at (3,2) and (6,3) replaced in that place of the list
// by 2x2s at (2,1) and (6,2): 13 entries, 36 cells.
constexpr sBoxEntry LargeBoxComplex4[] = {
    {X3, 3, 3}, {X2, 4, 1}, {X2, 1, 3}, {X2, 6, 4}, {X1, 3, 6}, {X1, 5, 0}, {X2, 2, 1},
    {X2, 6, 2}, {X1, 0, 4}, {X1, 2, 5}, {X1, 8, 5}, {X1, 5, 6}, {X1, 4, 6}};
// 16 entries, 47 cells. The 1x1 at column 12 makes the layout 13 columns wide: 13 x 56 = 728.
constexpr sBoxEntry LargeBoxComplex5[] = {{X3, 3, 2},  {X3, 7, 2}, {X2, 1, 1},  {X2, 5, 0},
                                          {X2, 10, 1}, {X2, 4, 5}, {X2, 7, 5},  {X1, 0, 0},
                                          {X1, 7, 0},  {X1, 7, 1}, {X1, 12, 0}, {X1, 6, 3},
                                          {X1, 6, 5},  {X1, 6, 6}, {X1, 3, 5},  {X1, 9, 5}};
// One 3x3, six 2x2s and five 1x1s: 12 entries, 38 cells.
constexpr sBoxEntry LargeBoxComplex6[] = {{X3, 4, 1}, {X2, 0, 0}, {X2, 1, 2}, {X2, 2, 4},
                                          {X2, 9, 0}, {X2, 8, 2}, {X2, 7, 4}, {X1, 5, 0},
                                          {X1, 3, 3}, {X1, 7, 3}, {X1, 4, 4}, {X1, 6, 4}};
// No 3x3: eight 2x2s and four 1x1s, 12 entries, 36 cells.
constexpr sBoxEntry LargeBoxComplex7[] = {{X2, 2, 0}, {X2, 6, 0}, {X2, 0, 1}, {X2, 8, 1},
                                          {X2, 1, 3}, {X2, 7, 3}, {X2, 3, 4}, {X2, 5, 4},
                                          {X1, 4, 1}, {X1, 5, 1}, {X1, 4, 6}, {X1, 5, 6}};
// Three 3x3s, two 2x2s and three 1x1s: 8 entries, 38 cells.
constexpr sBoxEntry LargeBoxComplex8[] = {{X3, 0, 0}, {X3, 6, 0}, {X3, 3, 1}, {X2, 2, 4},
                                          {X2, 5, 4}, {X1, 2, 3}, {X1, 6, 3}, {X1, 4, 4}};
// Three 3x3s side by side on row 1, at columns 0, 3 and 6, with the middle one built first: 11
// entries, 41 cells.
constexpr sBoxEntry LargeBoxComplex9[] = {{X3, 3, 1}, {X3, 0, 1}, {X3, 6, 1}, {X2, 2, 4},
                                          {X2, 4, 4}, {X1, 4, 0}, {X1, 6, 4}, {X1, 6, 5},
                                          {X1, 3, 6}, {X1, 4, 6}, {X1, 5, 6}};
// One 3x3, four 2x2s and five 1x1s, one of the 1x1s built second: 10 entries, 30 cells.
constexpr sBoxEntry LargeBoxComplex10[] = {{X3, 3, 0}, {X1, 4, 3}, {X2, 0, 0}, {X2, 7, 0},
                                           {X2, 1, 3}, {X2, 6, 3}, {X1, 2, 2}, {X1, 6, 2},
                                           {X1, 3, 4}, {X1, 5, 4}};
// One 3x3, three 2x2s and fifteen 1x1s: 19 entries, 36 cells.
constexpr sBoxEntry LargeBoxComplex11[] = {
    {X3, 4, 3}, {X2, 5, 0}, {X2, 2, 5}, {X2, 7, 5},  {X1, 1, 6}, {X1, 9, 6}, {X1, 4, 0},
    {X1, 2, 1}, {X1, 4, 1}, {X1, 8, 1}, {X1, 2, 2},  {X1, 5, 2}, {X1, 8, 2}, {X1, 3, 3},
    {X1, 7, 3}, {X1, 0, 6}, {X1, 4, 6}, {X1, 10, 6}, {X1, 6, 6}};
// Twenty entries, the most of the large group: one 3x3, six 2x2s and thirteen 1x1s, 46 cells.
// Index 42 closes the large group.
constexpr sBoxEntry LargeBoxComplex12[] = {
    {X3, 1, 4}, {X2, 3, 1}, {X2, 5, 1}, {X2, 1, 2}, {X2, 5, 3}, {X2, 5, 5}, {X2, 7, 3},
    {X1, 4, 0}, {X1, 5, 0}, {X1, 6, 0}, {X1, 2, 1}, {X1, 0, 3}, {X1, 3, 3}, {X1, 0, 4},
    {X1, 0, 5}, {X1, 4, 6}, {X1, 7, 5}, {X1, 3, 0}, {X1, 8, 5}, {X1, 9, 4}};
// Built column by column from left to right rather than by size: 21 entries, 44 cells. The 1x1 at
// column 12 sets the 13-column width of 728.
constexpr sBoxEntry HugeBoxComplex1[] = {
    {X2, 0, 3}, {X1, 2, 3},  {X2, 2, 4},  {X1, 3, 2},  {X1, 4, 1},  {X2, 4, 3},  {X1, 5, 0},
    {X1, 6, 0}, {X3, 6, 2},  {X1, 7, 0},  {X1, 7, 1},  {X1, 8, 0},  {X1, 9, 0},  {X1, 9, 3},
    {X2, 9, 4}, {X1, 10, 0}, {X1, 10, 3}, {X1, 11, 1}, {X1, 11, 2}, {X2, 11, 3}, {X1, 12, 2}};
// Three 3x3s, seven 2x2s and two 1x1s: 12 entries, 57 cells.
constexpr sBoxEntry HugeBoxComplex2[] = {{X3, 0, 0},  {X3, 5, 1}, {X3, 10, 0}, {X2, 3, 0},
                                         {X2, 8, 0},  {X2, 1, 3}, {X2, 3, 3},  {X2, 8, 3},
                                         {X2, 10, 3}, {X2, 5, 5}, {X1, 7, 5},  {X1, 7, 6}};
// Fourteen 2x2s and nothing else: 56 cells.
constexpr sBoxEntry HugeBoxComplex3[] = {
    {X2, 0, 0}, {X2, 4, 0}, {X2, 8, 0},  {X2, 2, 1}, {X2, 6, 1}, {X2, 10, 1}, {X2, 1, 3},
    {X2, 4, 3}, {X2, 7, 3}, {X2, 10, 3}, {X2, 0, 5}, {X2, 3, 5}, {X2, 6, 5},  {X2, 9, 5}};
// Five 1x1s come first, and the two 3x3s are the twelfth and thirteenth entries: 16 entries, 53
// cells.
constexpr sBoxEntry HugeBoxComplex4[] = {
    {X1, 5, 2}, {X1, 5, 3}, {X1, 5, 4}, {X1, 3, 5}, {X1, 7, 5}, {X2, 3, 1}, {X2, 6, 1}, {X2, 1, 3},
    {X2, 3, 3}, {X2, 6, 3}, {X2, 8, 3}, {X3, 0, 0}, {X3, 8, 0}, {X2, 4, 5}, {X1, 6, 5}, {X1, 6, 6}};
// Two 3x3s, seven 2x2s and fourteen 1x1s, with 1x1 stacks on rows 3..6 of columns 0 and 11: 23
// entries, 60 cells.
constexpr sBoxEntry HugeBoxComplex5[] = {
    {X3, 1, 2}, {X3, 8, 2},  {X2, 1, 5},  {X2, 9, 5},  {X2, 4, 0}, {X2, 6, 0},
    {X2, 5, 3}, {X2, 4, 5},  {X2, 6, 5},  {X1, 2, 1},  {X1, 3, 1}, {X1, 8, 1},
    {X1, 9, 1}, {X1, 0, 3},  {X1, 5, 2},  {X1, 6, 2},  {X1, 0, 4}, {X1, 0, 5},
    {X1, 0, 6}, {X1, 11, 3}, {X1, 11, 4}, {X1, 11, 5}, {X1, 11, 6}};
// Three 3x3s, seven 2x2s and twelve 1x1s: 22 entries, 67 cells.
constexpr sBoxEntry HugeBoxComplex6[] = {
    {X3, 0, 0},  {X3, 3, 2},  {X3, 8, 2},  {X2, 5, 5},  {X2, 1, 3}, {X2, 2, 5},
    {X2, 6, 1},  {X2, 6, 3},  {X2, 9, 5},  {X2, 11, 0}, {X1, 5, 0}, {X1, 6, 0},
    {X1, 7, 0},  {X1, 3, 1},  {X1, 4, 1},  {X1, 5, 1},  {X1, 8, 1}, {X1, 9, 1},
    {X1, 10, 1}, {X1, 11, 2}, {X1, 11, 3}, {X1, 11, 4}};
// Two 3x3s, eight 2x2s and six 1x1s: 16 entries, 56 cells.
constexpr sBoxEntry HugeBoxComplex7[] = {
    {X3, 6, 2}, {X3, 1, 4}, {X2, 3, 0}, {X2, 5, 0}, {X2, 1, 2}, {X2, 3, 2}, {X2, 5, 5}, {X2, 7, 5},
    {X2, 8, 0}, {X2, 9, 2}, {X1, 2, 1}, {X1, 7, 1}, {X1, 0, 4}, {X1, 9, 4}, {X1, 9, 5}, {X1, 0, 3}};
// Four 3x3s and seven 2x2s, with three 1x1s down each of columns 0 and 11: 17 entries. At 70
// cells, this layout covers the most cells of all.
constexpr sBoxEntry HugeBoxComplex8[] = {
    {X3, 3, 0}, {X3, 6, 0}, {X3, 1, 4},  {X3, 8, 4},  {X2, 1, 0}, {X2, 1, 2},
    {X2, 4, 3}, {X2, 6, 3}, {X2, 5, 5},  {X2, 9, 0},  {X2, 9, 2}, {X1, 0, 1},
    {X1, 0, 2}, {X1, 0, 3}, {X1, 11, 1}, {X1, 11, 2}, {X1, 11, 3}};
// A pyramid. Four 3x3s on row 0 fill columns 0..11 (12 x 56 = 672), five 2x2s on row 3 span
// columns 1..10, and eight 1x1s on row 5 span columns 2..9. Rows 0..5 give 336.
constexpr sBoxEntry HugeBoxComplex9[] = {{X3, 0, 0}, {X3, 3, 0}, {X3, 6, 0}, {X3, 9, 0}, {X2, 1, 3},
                                         {X2, 3, 3}, {X2, 5, 3}, {X2, 7, 3}, {X2, 9, 3}, {X1, 2, 5},
                                         {X1, 3, 5}, {X1, 4, 5}, {X1, 5, 5}, {X1, 6, 5}, {X1, 7, 5},
                                         {X1, 8, 5}, {X1, 9, 5}};
// Ends with a code 0 entry at (12,0), which counts in count but builds no crate. The 21 crates
// fill 66 cells.
constexpr sBoxEntry HugeBoxComplex10[] = {
    {X3, 0, 0}, {X3, 5, 0}, {X3, 10, 0}, {X2, 3, 1}, {X2, 3, 3}, {X2, 3, 5},
    {X2, 8, 1}, {X2, 7, 3}, {X2, 10, 3}, {X2, 8, 5}, {X1, 1, 3}, {X1, 1, 4},
    {X1, 2, 4}, {X1, 2, 5}, {X1, 5, 3},  {X1, 5, 4}, {X1, 5, 5}, {X1, 6, 5},
    {X1, 7, 5}, {X1, 9, 4}, {X1, 10, 5}, {NO, 12, 0}};
// Two 3x3s, three 2x2s and twelve 1x1s: 17 entries, 42 cells.
constexpr sBoxEntry HugeBoxComplex11[] = {
    {X3, 3, 3}, {X3, 6, 3}, {X1, 5, 0}, {X1, 6, 0}, {X2, 5, 1}, {X2, 1, 4},
    {X2, 9, 4}, {X1, 4, 1}, {X1, 7, 1}, {X1, 3, 2}, {X1, 4, 2}, {X1, 7, 2},
    {X1, 8, 2}, {X1, 2, 3}, {X1, 9, 3}, {X1, 0, 5}, {X1, 11, 5}};
// Three 3x3s, four 2x2s and ten 1x1s: 17 entries, 53 cells.
constexpr sBoxEntry HugeBoxComplex12[] = {
    {X3, 4, 1},  {X3, 0, 3}, {X3, 8, 3}, {X2, 1, 1}, {X2, 8, 1}, {X2, 4, 5},
    {X2, 6, 5},  {X1, 0, 0}, {X1, 0, 1}, {X1, 3, 1}, {X1, 7, 1}, {X1, 10, 0},
    {X1, 10, 1}, {X1, 5, 4}, {X1, 3, 5}, {X1, 3, 6}, {X1, 5, 0}};
// 25 entries, the most of any layout: one 3x3, six 2x2s and eighteen 1x1s, 51 cells.
constexpr sBoxEntry HugeBoxComplex13[] = {
    {X3, 4, 1}, {X2, 0, 0}, {X2, 9, 0}, {X2, 2, 3}, {X2, 7, 3}, {X2, 0, 4}, {X2, 9, 4},
    {X1, 4, 6}, {X1, 2, 1}, {X1, 3, 1}, {X1, 7, 1}, {X1, 8, 1}, {X1, 1, 2}, {X1, 2, 2},
    {X1, 8, 2}, {X1, 9, 2}, {X1, 4, 4}, {X1, 6, 4}, {X1, 2, 5}, {X1, 4, 5}, {X1, 5, 5},
    {X1, 6, 5}, {X1, 8, 5}, {X1, 5, 6}, {X1, 6, 6}};

} // namespace

// Indexed 0..55 in the order the Complex ranges count them. Every width and height is a whole
// number of 56-pixel cells: 5 to 13 cells wide (280 to 728) and 3 to 7 tall (168 to 392).
const sBoxComplex BoxComplex[BOX_COMPLEX_COUNT] = {
    Layout(SmallBoxComplex1, 336, 336),   // 0
    Layout(SmallBoxComplex2, 448, 392),   // 1
    Layout(SmallBoxComplex3, 392, 224),   // 2
    Layout(SmallBoxComplex4, 392, 280),   // 3
    Layout(SmallBoxComplex5, 392, 280),   // 4
    Layout(SmallBoxComplex6, 336, 280),   // 5
    Layout(SmallBoxComplex7, 336, 280),   // 6
    Layout(SmallBoxComplex8, 392, 280),   // 7
    Layout(SmallBoxComplex9, 392, 280),   // 8
    Layout(SmallBoxComplex10, 280, 224),  // 9
    Layout(SmallBoxComplex11, 392, 168),  // 10
    Layout(SmallBoxComplex12, 448, 224),  // 11
    Layout(SmallBoxComplex13, 448, 224),  // 12
    Layout(SmallBoxComplex14, 336, 336),  // 13
    Layout(SmallBoxComplex15, 336, 280),  // 14
    Layout(SmallBoxComplex16, 280, 280),  // 15
    Layout(MediumBoxComplex1, 504, 392),  // 16
    Layout(MediumBoxComplex2, 560, 336),  // 17
    Layout(MediumBoxComplex3, 448, 336),  // 18
    Layout(MediumBoxComplex4, 504, 336),  // 19
    Layout(MediumBoxComplex5, 560, 392),  // 20
    Layout(MediumBoxComplex6, 504, 392),  // 21
    Layout(MediumBoxComplex7, 504, 392),  // 22
    Layout(MediumBoxComplex8, 616, 224),  // 23
    Layout(MediumBoxComplex9, 392, 392),  // 24
    Layout(MediumBoxComplex10, 392, 280), // 25
    Layout(MediumBoxComplex11, 672, 224), // 26
    Layout(MediumBoxComplex12, 392, 392), // 27
    Layout(MediumBoxComplex13, 336, 392), // 28
    Layout(MediumBoxComplex14, 280, 392), // 29
    Layout(MediumBoxComplex15, 392, 280), // 30
    Layout(LargeBoxComplex1, 448, 336),   // 31
    Layout(LargeBoxComplex2, 560, 392),   // 32
    Layout(LargeBoxComplex3, 504, 392),   // 33
    Layout(LargeBoxComplex4, 504, 392),   // 34
    Layout(LargeBoxComplex5, 728, 392),   // 35
    Layout(LargeBoxComplex6, 616, 336),   // 36
    Layout(LargeBoxComplex7, 560, 392),   // 37
    Layout(LargeBoxComplex8, 504, 336),   // 38
    Layout(LargeBoxComplex9, 504, 392),   // 39
    Layout(LargeBoxComplex10, 504, 280),  // 40
    Layout(LargeBoxComplex11, 616, 392),  // 41
    Layout(LargeBoxComplex12, 560, 392),  // 42
    Layout(HugeBoxComplex1, 728, 336),    // 43
    Layout(HugeBoxComplex2, 728, 392),    // 44
    Layout(HugeBoxComplex3, 672, 392),    // 45
    Layout(HugeBoxComplex4, 616, 392),    // 46
    Layout(HugeBoxComplex5, 672, 392),    // 47
    Layout(HugeBoxComplex6, 728, 392),    // 48
    Layout(HugeBoxComplex7, 616, 392),    // 49
    Layout(HugeBoxComplex8, 672, 392),    // 50
    Layout(HugeBoxComplex9, 672, 336),    // 51
    Layout(HugeBoxComplex10, 728, 392),   // 52
    Layout(HugeBoxComplex11, 672, 336),   // 53
    Layout(HugeBoxComplex12, 616, 392),   // 54
    Layout(HugeBoxComplex13, 616, 392),   // 55
};
