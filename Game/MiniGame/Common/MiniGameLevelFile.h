#pragma once
// The mini-games' level files ("minigame/<game>/%04d.dat") are read whole from the data folder,
// in any letter case, and handed as text to each game's own pure reader.

#include <cstddef>
#include <optional>
#include <string>

// The bytes of the file at path (the data folder's full path, any letter case); none when path
// is null, names no regular file (a folder, say), the file cannot be opened or it holds more than
// KReadCaps::kMiniGameLevelBytes (then the log says why).
std::optional<std::string> ReadMiniGameLevelFile(const char* path);
