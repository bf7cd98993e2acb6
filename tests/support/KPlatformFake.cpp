/*
 * Lists folders through the real SDL platform, so tests see actual temporary folders.
 */
#include "KPlatformFake.h"

#include "KPlatformSDL.h"

bool KPlatformFake::listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) {
    KPlatformSDL real;
    return real.listFolder(folder, entries);
}
