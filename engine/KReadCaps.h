#pragma once
// The most bytes the game reads of each kind of file, in one table. Every reader names its cap
// when it reads a file whole (KResource::readFile, loadFile): never more than the cap and one
// byte are read, and a larger file is refused with the one log line that names it. Each cap lies
// far above the largest real file of its kind (the sizes in the comments are the largest of the
// sample data, which tools/datagen writes), so that only a damaged or hostile file meets it.

#include <cstdint>

namespace KReadCaps {

constexpr uint64_t kMiB = uint64_t(1) << 20;

// Pictures (PNG, JPEG, TGA; 140 kB): the largest picture the decoders take, 4096 × 4096, as a
// run-length TGA at its worst (a packet byte before each four-byte pixel) is 80 MiB.
constexpr uint64_t kPictureBytes = 96 * kMiB;
// TrueType fonts (740 kB): a font of every script runs to some 20 MB.
constexpr uint64_t kFontBytes = 64 * kMiB;
// The sound a sample decodes to, kept whole in memory: six minutes of CD sound.
constexpr uint64_t kSampleBytes = 64 * kMiB;
// Sound effects, WAV or Ogg Vorbis (86 kB): the longest sample as a WAV file, with room for its
// other chunks.
constexpr uint64_t kSoundFileBytes = kSampleBytes + kMiB;
// Music, Ogg Vorbis streams and tracker modules (7 kB), kept whole in memory while they play:
// an hour of Vorbis at 128 kbit/s is 58 MB.
constexpr uint64_t kMusicBytes = 64 * kMiB;
// INI files (38 kB): the profile list and a profile's options and mission, the game's settings,
// entity descriptions and their list, sprite sheets' glyph lists, mission placements, the
// splash list.
constexpr uint64_t kIniBytes = 16 * kMiB;
// XML texts: messages, mission texts and credits (6 kB).
constexpr uint64_t kXmlBytes = 16 * kMiB;
// Mission scripts in Lua (10 kB).
constexpr uint64_t kScriptBytes = 16 * kMiB;
// Particle effects, pictures embedded (3 kB).
constexpr uint64_t kParticleBytes = 64 * kMiB;
// 3D meshes: text meshes, scene exports and mesh files.
constexpr uint64_t kMeshBytes = 64 * kMiB;
// A mini-game's level file (a few hundred bytes).
constexpr uint64_t kMiniGameLevelBytes = kMiB;
// A "mission.save" (with its "save.lua", a save takes up to 47 KB: mission 02 grown to 132
// people).
constexpr uint64_t kMissionSaveBytes = 64 * kMiB;
// A "save.lua", the script's state (under 1 kB): what the script kit reads back as data at
// most.
constexpr uint64_t kScriptSaveBytes = 4 * kMiB;

} // namespace KReadCaps
