#pragma once
// Reading the game's text save files ("mission.save"): one value a line, read back as words.
// A word is what stands between white space; words longer than SAVE_WORD_MAX are refused, so a
// damaged file can neither grow a name without end nor shift what follows unnoticed.

#include <cstdio>
#include <string>

constexpr size_t SAVE_WORD_MAX = 99;

// Skips white space and reads one word; false at the end of the file or for a longer word.
bool ReadSaveWord(FILE* file, std::string& word);
// One word that is a whole decimal int ("%d"); false for anything else, value then unchanged.
bool ReadSaveInt(FILE* file, int& value);
// One word that must equal expected.
bool ReadSaveEndWord(FILE* file, const char* expected);
// A count of entries that follow: an int from 0 up to the bytes left in the file, since every
// entry takes at least one byte.
bool ReadSaveCount(FILE* file, int& count);
