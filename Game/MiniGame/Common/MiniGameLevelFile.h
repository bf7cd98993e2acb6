#pragma once
// The mini-games' level files ("minigame/<game>/%04d.dat") are read whole from the data folder,
// in any letter case, and handed as text to each game's own pure reader.

#include <cstddef>
#include <optional>
#include <string>

// The largest level file read: the real ones hold a few hundred bytes.
constexpr size_t MINIGAME_LEVEL_FILE_MAX = 1 << 20;

// The bytes of the file at path (the data folder's full path, any letter case); none when path
// is null, names no regular file (a folder, say), the file cannot be opened or it holds more than
// MINIGAME_LEVEL_FILE_MAX bytes (then the log says why).
std::optional<std::string> ReadMiniGameLevelFile(const char* path);
