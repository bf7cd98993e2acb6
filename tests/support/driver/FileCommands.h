#pragma once
// The run scripts' plain file commands, on full paths: reading, writing, copying, cutting,
// replacing in, removing and making a sparse file. Each says whether it did its work, with the
// reason when it did not; a file that cannot be read is never taken for an empty one.

#include <cstdint>
#include <string>

namespace DriverFiles {

// A regular file stands at path.
bool FileExists(const std::string& path);
// The whole file into bytes; false (bytes empty) when it cannot be opened or read to its end.
bool ReadFile(const std::string& path, std::string& bytes);
// Writes the file whole through a temporary renamed into place, making its folder; false when it
// cannot, the file then as it was.
bool WriteFile(const std::string& path, const std::string& bytes);

// Each returns false with error set when it fails; a failed command leaves its target as it was
// (copy writes nothing when the source cannot be read whole). The error gives the reason without
// the path, which the caller names as its user wrote it: "does not exist", "cannot be read", ...;
// a copy's starts with the file it concerns, "the source" or "the target".
bool CopyFile(const std::string& from, const std::string& to, std::string& error);
// Moves the file to the target, its folder made when missing and a file there replaced: renamed
// where the system can, else (another file system) copied whole and then removed. A failed move
// leaves the source where it was, and the target as it was unless the copy was made but the
// source stays ("the source cannot be removed").
bool MoveFile(const std::string& from, const std::string& to, std::string& error);
// Keeps the first half of the file.
bool CutFile(const std::string& path, std::string& error);
// Replaces the last occurrence of text by replacement.
bool ReplaceInFile(const std::string& path, const std::string& text, const std::string& replacement,
                   std::string& error);
// Removes the file; true also when there is none, false when one stands there and stays, or when
// something other than a file (a folder) stands there.
bool RemoveFile(const std::string& path, std::string& error);
// Makes path a file of bytes zeros that takes no room on the disk (a hole), its folder made
// when missing; a file that stood there is replaced, anything else there fails.
bool SparseFile(const std::string& path, uint64_t bytes, std::string& error);

} // namespace DriverFiles
