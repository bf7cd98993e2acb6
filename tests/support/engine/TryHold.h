#pragma once
// A try of another holder on a folder, as a second start of the game tries it.

#include "KFolderHold.h"
#include "KPlatformFiles.h"

#include <string>

// Whether the folder could be held now (Held, then let go at once), is held by another (InUse),
// or cannot be held at all (Failed).
inline KFolderHold TryHold(const std::string& folder) {
    KFolderHold hold = KFolderHold::Failed;
    const int fd = KPlatformFiles::lockFolder(folder, hold);
    if (fd >= 0)
        KPlatformFiles::closeFile(fd);
    return hold;
}
