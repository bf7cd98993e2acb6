#pragma once
// Why new files cannot be written in a folder, as the system tells it, or that too little room
// is left there (KMiscTools::folderProblem).

enum class KFolderProblem {
    None,         // files can be written there
    Missing,      // no folder of that name, and the folders above would let one be made
    BrokenLink,   // a symbolic link to nothing stands at its name
    NotAFolder,   // a file (or a device) stands at its name or at a folder's name above it
    TooLong,      // its path, or a name in it, is longer than the system allows
    ReadOnly,     // its file system is mounted read-only
    NoPermission, // the system denies this user writing there
    NoSpace,      // the disk, or the user's share of it, is full
    LittleRoom,   // files can be written there, but the disk has less room left than asked for
    Refused,      // the system refuses for another reason
};
