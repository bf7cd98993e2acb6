#pragma once
// The texts of the alerts the start shows about the folders the game keeps its files in, in the
// player's words: what is wrong first, then what the game then does and what the player can
// do, the folder last (a path may take lines of its own). Pure functions.

#include "KFolderProblem.h"

#include <string>

enum class KReadProblem;

// Why new files cannot be written in a folder, or that its disk is nearly full (LittleRoom:
// less room left than the start's check asks); empty for None.
const char* FolderProblemReason(KFolderProblem problem);
// The alert on a folder the saves go to (what: "preferences folder", "profile's folder") where
// problem keeps them from being written: they cannot be, while it lasts, and the game tries
// again at every save; on a disk nearly full they may fail as it fills. Empty for None.
std::string SavesAlertText(const char* what, const std::string& folder, KFolderProblem problem);
// The alert of a start whose profile list, in the preferences folder, cannot be read (problem:
// why; None: its path is too long): the list is left as it is and the game plays on a
// profile held in memory only, so nothing is saved.
std::string ProfilesInMemoryText(const std::string& folder, KReadProblem problem);
// The alert of a start on a preferences folder that a running game holds: this start ends and
// writes nothing there.
std::string AlreadyRunningText(const std::string& folder);
// What a game tells (on standard error and in its log) once the preferences folder it held was
// removed while it ran and another start holds the one made in its place: from then on it writes
// nothing there.
std::string HoldLostText(const std::string& folder);
// what, then the folder on lines of its own.
std::string WithFolder(const std::string& what, const std::string& folder);
