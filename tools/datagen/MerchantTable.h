#pragma once
// What a merchant of the sample data charges, written for a mission script that judges his
// visits by his prices (mission 02): the prices the game makes of its price file
// "missions/merchant.ini", by the game's own rules (Game/Screens/MerchantPriceRules.h), as a Lua
// table. A potion's and the scroll's base price ([potion] and [scroll] price) are moved by the
// merchant's per-cent adjustments ([merchantNN] potion_01 to potion_06 and scroll), a key not
// set reading as 0; each orb costs by the potion of its number, in a resource of its own; each
// raw good the goods' price in the resource that pays for the potions.

#include "Sections.h"

#include <string>

class TableRow;

// Merchant number's (1 to 5) table from the price file's sections:
//   {
//     number = 1,
//     potions = {172, 150, 150, 150, 150, 150},
//     orbs = {{"Wood", 258}, {"Meal", 225}, {"Stone", 225}, {"Gold", 225}, {"Meal", 225}},
//     scroll = 180,
//     goods = 120,
//   }
// A value of the file that it reads which is no whole number in the int range is row's error.
std::string merchantTable(const Sections& prices, int number, const TableRow& row);
