#pragma once
// Paths of the game's three folders, folder creation and clearing, and printf-style formatting.
//
// Each path operation returns the characters of its own static string, which the next call of
// the same operation overwrites: a caller that needs two paths of one kind at once copies the
// first.

#include "KFolderRemoval.h"

#include <string>
#include <vector>

// A list of file names.
using OFiles = std::vector<std::string>;

class OFHelper {
public:
    // name in the data folder "data/" beside the executable; an empty name gives the folder
    // itself with its trailing '/'.
    const char* MakeFullPath(const char* name);
    // name in the splash folder "splash/" beside the executable.
    const char* MakeSplashPath(const char* name);
    // name in the preferences folder ".../DrosketGames/Velmarra/", created on first use; empty
    // when the whole path would be too long for the system.
    const char* MakeFullPreferencesFolderPath(const char* name);

    // Creates a folder and every missing folder above it; reports nothing.
    void MakeDir(const char* path);
    // Removes the four files of a profile folder, with the temporaries of their writes and the
    // previous script save, moved aside during a mission save; missing files are ignored. An empty
    // path does nothing. No symbolic link is followed below the preferences folder (for a path
    // there), nor at path's own name: a folder reached only through a link keeps its files.
    void DeleteAllFiles(const char* path);
    // DeleteAllFiles, then the folder itself, which stays when other files remain in it. A
    // symbolic link at path loses only itself: what it leads to stays as it is.
    KFolderRemoval DeleteDir(const char* path);
    // Kept for callers of the older interface: it finds nothing and leaves both arguments as
    // they are (the game lists no folder of its data).
    void FindFilesInDataDir(std::string& folder, OFiles& files);

    // The preferences folder with its trailing '/'; empty until first asked for.
    std::string preferencesBase;
};

extern OFHelper gFH;

// printf-style formatting. A result that is empty, fails, or would need 1023 characters or
// more gives an empty string: a long result is dropped, never cut.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The folder part of a path up to and including its last '/' or '\' (a separator in the last
// place does not count); the path itself when it has none.
std::string String_BaseFileName(const std::string& path);
