/*
 * Does the run scripts' file commands with std::filesystem and whole-file reads. Each command that
 * changes a file reads it whole, changes the bytes in memory and writes them back through
 * WriteFile, which KAtomicFile puts in place whole. Errors carry the reason only, for the caller
 * to put after the path.
 */
#include "FileCommands.h"

#include "KAtomicFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace DriverFiles {

namespace {

// Reads a file that must stand there; false with the reason set otherwise.
bool ReadExisting(const std::string& path, std::string& bytes, std::string& error) {
    if (!FileExists(path)) {
        error = "does not exist";
        return false;
    }
    if (!ReadFile(path, bytes)) {
        error = "cannot be read";
        return false;
    }
    return true;
}

bool Write(const std::string& path, const std::string& bytes, std::string& error) {
    if (WriteFile(path, bytes))
        return true;
    error = "cannot be written";
    return false;
}

} // namespace

bool FileExists(const std::string& path) {
    std::error_code error;
    // An empty path is no file without asking the system; the error_code form turns a failure to
    // look into false rather than a throw.
    return !path.empty() && fs::is_regular_file(path, error);
}

bool ReadFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The stream's read turns a read error into its bad state (the file buffer throws one).
    char buffer[16384];
    for (;;) {
        in.read(buffer, sizeof buffer);
        // The partial last block is appended before the state is tested; the end of the file sets
        // fail but not bad. Example: 20000 bytes take two reads, 16384 then 3616, and give true.
        bytes.append(buffer, size_t(in.gcount()));
        if (in.bad()) {
            bytes.clear();
            return false;
        }
        if (!in)
            return true; // the end of the file
    }
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    // Its error is not kept: a folder that cannot be made shows as the write failing.
    fs::create_directories(fs::path(path).parent_path(), error);
    return KAtomicFile::write(path, bytes);
}

bool CopyFile(const std::string& from, const std::string& to, std::string& error) {
    std::string bytes;
    if (!ReadExisting(from, bytes, error)) {
        error = "the source " + error;
        return false;
    }
    if (!Write(to, bytes, error)) {
        error = "the target " + error;
        return false;
    }
    return true;
}

bool MoveFile(const std::string& from, const std::string& to, std::string& error) {
    if (!FileExists(from)) {
        error = "the source does not exist";
        return false;
    }
    std::error_code code;
    fs::create_directories(fs::path(to).parent_path(), code);
    // Any failed rename, not only one across file systems, falls back to copy and remove.
    fs::rename(from, to, code);
    if (!code)
        return true;
    if (!CopyFile(from, to, error))
        return false;
    if (!fs::remove(from, code)) {
        error = "the source cannot be removed: " + code.message();
        return false;
    }
    return true;
}

bool CutFile(const std::string& path, std::string& error) {
    std::string bytes;
    if (!ReadExisting(path, bytes, error))
        return false;
    // Rounds down: 7 bytes keep 3.
    bytes.resize(bytes.size() / 2);
    return Write(path, bytes, error);
}

bool ReplaceInFile(const std::string& path, const std::string& text, const std::string& replacement,
                   std::string& error) {
    std::string bytes;
    if (!ReadExisting(path, bytes, error))
        return false;
    // Example: "a b a" with text "a" changes the a at 4. An empty text is found at the end, so the
    // replacement is appended.
    const size_t at = bytes.rfind(text);
    if (at == std::string::npos) {
        error = "does not hold \"" + text + "\"";
        return false;
    }
    bytes.replace(at, text.size(), replacement);
    return Write(path, bytes, error);
}

bool RemoveFile(const std::string& path, std::string& error) {
    std::error_code code;
    const fs::file_status status = fs::status(path, code);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "is not a file";
        return false;
    }
    // No file there is no failure (remove reports that without an error).
    if (fs::remove(path, code) || !code)
        return true;
    error = "cannot be removed: " + code.message();
    return false;
}

bool SparseFile(const std::string& path, uint64_t bytes, std::string& error) {
    std::error_code code;
    // symlink_status, so a symbolic link there counts as something other than a file and fails,
    // where RemoveFile follows it.
    const fs::file_status status = fs::symlink_status(path, code);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        error = "is not a file";
        return false;
    }
    fs::create_directories(fs::path(path).parent_path(), code);
    // The temporary stream truncates the file to nothing and is closed by the end of the
    // condition, before resize_file fills it with zeros.
    if (!std::ofstream(path, std::ios::binary | std::ios::trunc)) {
        error = "cannot be made";
        return false;
    }
    fs::resize_file(path, bytes, code);
    if (code) {
        error = "cannot be made " + std::to_string(bytes) + " bytes long: " + code.message();
        return false;
    }
    return true;
}

} // namespace DriverFiles
