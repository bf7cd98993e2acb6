// The folder the process holds (KMiscTools::holdFolder), the hold following the folder's name
// before every write into it (KMiscTools::holdBeforeWriting), and the question whether writes
// may go there as the hold stands (KMiscTools::mayWriteAt).

#include "KMiscTools.h"

#include "KPlatformFiles.h"
#include "ZADA.h"

#include <string>

namespace {

// The one hold of the process.
struct sHold {
    int fd = -1;          // the descriptor that holds the folder; -1 when none is held
    std::string folder;   // its name as held, without trailing '/'
    std::string lostText; // what is told when another holder has the folder of that name
    bool lost = false;    // another holder has it: nothing is written there from then on
};

sHold& Held() {
    static sHold hold;
    return hold;
}

std::string WithoutTrailingSlashes(const std::string& path) {
    const size_t last = path.find_last_not_of('/');
    return last == std::string::npos ? path.substr(0, 1) : path.substr(0, last + 1);
}

// Whether path is folder or lies below it, by name.
bool InFolder(const std::string& path, const std::string& folder) {
    return path.starts_with(folder) &&
           (path.size() == folder.size() || path[folder.size()] == '/' || folder == "/");
}

// The folder's name names another folder than the one held: that one is held in its place,
// unless another holder has it, and then the hold is lost.
void HoldAgain(sHold& hold) {
    KFolderHold again = KFolderHold::Failed;
    const int fd = KPlatformFiles::lockFolder(hold.folder, again);
    if (fd >= 0) {
        KPlatformFiles::closeFile(hold.fd);
        hold.fd = fd;
        ZADA::log("Hold: \"%s\" was made again after the folder held there went; the new one is "
                  "held",
                  hold.folder.c_str());
        return;
    }
    // Nothing stands there (a write there fails, and one that makes the folder makes it for
    // the next write to hold), or what stands there cannot be held (a file): nothing of another
    // holder is in the way.
    if (again != KFolderHold::InUse)
        return;
    hold.lost = true;
    ZADA::tell(!hold.lostText.empty()
                   ? hold.lostText.c_str()
                   : ("Hold: \"" + hold.folder +
                      "\" is held by another since it was made again; nothing more is written "
                      "there")
                         .c_str());
}

} // namespace

KFolderHold KMiscTools::holdFolder(const char* folder, const std::string& lostText) {
    KFolderHold hold = KFolderHold::Failed;
    const std::string path = folder ? folder : "";
    const int fd = KPlatformFiles::lockFolder(path, hold);
    if (fd >= 0) {
        releaseFolder();
        Held() = sHold{fd, WithoutTrailingSlashes(path), lostText, false};
    }
    return hold;
}

void KMiscTools::releaseFolder() {
    sHold& hold = Held();
    if (hold.fd >= 0)
        KPlatformFiles::closeFile(hold.fd);
    hold = sHold{};
}

bool KMiscTools::mayWriteAt(const char* path) {
    const sHold& hold = Held();
    return !hold.lost || !path || !InFolder(path, hold.folder);
}

bool KMiscTools::holdBeforeWriting(const char* path) {
    sHold& hold = Held();
    if (hold.folder.empty() || !path || !InFolder(path, hold.folder))
        return true;
    if (!hold.lost && !KPlatformFiles::namesFolderOf(hold.fd, hold.folder))
        HoldAgain(hold);
    return mayWriteAt(path);
}
