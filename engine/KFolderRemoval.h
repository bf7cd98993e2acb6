#pragma once
// What removing a folder below another did (KMiscTools::deleteBelow), never through a
// symbolic link.

enum class KFolderRemoval {
    Removed,     // the folder and the files named in it are gone
    Kept,        // the files named are gone; the folder stays, since it holds other entries
    LinkRemoved, // a symbolic link stood at its name: the link is gone, what it leads to stays
    Missing,     // nothing stands at its name
    Refused,     // a link or no folder in its path, or no folder or link at its name: nothing
                 // was removed; or the system refused to remove the folder or a file in it
};
