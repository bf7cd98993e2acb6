#pragma once
// The file side of the runs: reading, comparing and damaging the game's files, and the
// checkpoint, which writes the running mission's save into a folder of its own and leaves the
// profile's files as they were.

#include "FileCommands.h"

#include <string>

class OGismo;

namespace DriverFiles {

// The running game's "mission.save" and "save.lua", written by the game's own save, moved into
// folder (made when missing; older copies there replaced; copied where the folder lies on another
// file system). The profile's files stay as they were: its own save is set aside meanwhile and
// put back. False with a message naming the file when no profile is active, the profile's save
// cannot be set aside (then nothing is saved) or a file was not written into folder.
bool Checkpoint(OGismo* game, const std::string& folder, std::string& error);
// Gives the mission save at missionSave the stamp of the "save.lua" beside it, as if the game
// had saved the two together. False with a message when either cannot be read or the save
// cannot be written.
bool Restamp(const std::string& missionSave, std::string& error);
// The first line of the log at path that is more than the start's ("Begin ..."), the display's
// ("OpenGL: Desktop is ...", the widescreen test, screen modes) and the end's ("Exit"), without
// its time; empty when there is none. A log that cannot be read is noise itself.
std::string LogNoise(const std::string& path);
// This process's resident set now and at its peak, as /proc/self/status gives them, and the
// textures the OpenGL driver holds for the pictures:
// "VmRSS 51234 kB, VmHWM 60000 kB, textures 20000 kB"; "unknown" where it cannot be read.
std::string ResidentSet();
// The peak of this process's resident set in kB (VmHWM); the largest number when it cannot be
// read, so that no limit holds.
uint64_t PeakResidentKb();

} // namespace DriverFiles
