#pragma once
// A temporary folder that is removed with everything in it when the object goes, by the process
// that made it only: a forked child (a death test) that exits runs the destructors of the
// parent's static folders too, and must leave them to the parent.

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path()/name
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes a file below the folder (creating its folders) and returns its full path.
    std::string write(const std::string& name, const std::string& contents) const;
    static std::string read(const std::string& fullPath);
    // Every regular file below folder with its contents, by its path there ("profiles/00/x").
    static std::map<std::string, std::string> readAll(const std::string& folder);
    // Every entry below folder, files and folders alike, by its path there, sorted.
    static std::vector<std::string> entries(const std::string& folder);

private:
    std::string path_;
    pid_t owner_;
};
