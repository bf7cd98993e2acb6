#pragma once
// The stone mine's data: the number of elements of the level read last into the global table
// StonePlayFieldElements. The logic owns one.

class OStoneMineGameData {
public:
    // Reads a level file (the data folder's path, any letter case) into StonePlayFieldElements.
    // False, with Count 0, when the file cannot be opened: the level is then empty.
    bool LoadPlayField(const char* path);

    int Count = 0;
};
