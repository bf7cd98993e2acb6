/*
 * Points the fake platform's executable into the folder, then resets and reinitialises KMiscTools;
 * destruction resets it again.
 */
#include "ScopedAppFolder.h"

#include "KMiscTools.h"

ScopedAppFolder::ScopedAppFolder(const std::string& folder) {
    platform->exeFolder = folder;
    platform->exePath = folder + "/velmarra";
    KMiscTools::resetMiscTools();
    KMiscTools::initMiscTools();
}

ScopedAppFolder::~ScopedAppFolder() {
    KMiscTools::resetMiscTools();
}
