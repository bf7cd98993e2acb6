#pragma once
// The game's INI front end over the engine's reader: string results, positions from key pairs,
// booleans and floats kept in thousandths. Integers come from the inherited getValue.

#include "KIniReader.h"
#include "pos2.h"

#include <string>

class OIniReader : public KIniReader {
public:
    // Loads the file; false when it cannot be read (logged, but not that an Optional file is
    // missing).
    bool SetIni(const char* path, KFileNeed need = KFileNeed::Required);
    // The value, cut at 299 characters; empty when the key is missing.
    std::string GetString(const char* section, const char* key);
    // The integers of the keys "<name>X" and "<name>Y" ("PosX"/"PosY"); 0 for a missing key.
    pos2 GetPos(const char* section, const char* name);
    // "true" in any letter case, or "1"; everything else (also a missing key) is false.
    bool GetBool(const char* section, const char* key);
    // Floats are written as integers in thousandths: 1500 reads as 1.5.
    float GetFloat(const char* section, const char* key, float defaultValue);

    std::string path; // the file last loaded

private:
    char result[300] = {};
};
