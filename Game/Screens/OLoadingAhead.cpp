/*
 * Feeds the load pool in the order the staged loading will want things. Plan stores the registry's
 * staged folders, the sounds call and the menu's folders. Each Queue call then takes steps of that
 * plan within its time budget. QueueFolder reads a folder's "_glyphs.ini" once, keeps the text for
 * the later load and asks the decoder for each sheet it names.
 */
#include "OLoadingAhead.h"

#include "KMiscTools.h"
#include "KPictureDecoder.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OModelFolder.h"
#include "OSound.h"
#include "OSprite.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <climits>

// The pool starts here, before Plan, so a prefetch such as the background can decode while the
// plan is still unknown.
OLoadingAhead::OLoadingAhead() : pool(KLoadPool::defaultWorkers(), AHEAD_BYTES) {}

void OLoadingAhead::Plan(const OEntityProtoRegistry& registry, uint32_t call,
                         const std::vector<std::string>& next) {
    folders = registry.StagedPictureFolders();
    soundsCall = call;
    nextFolders = next;
    planned = true;
}

void OLoadingAhead::UploadAhead(uint32_t budgetMs) {
    ZADA::uploadPicturesAhead(budgetMs);
}

void OLoadingAhead::QueueFolder(const OEntityProtoRegistry::sStagedFolder& folder) {
    // Prototypes sharing a folder name the same sheets; the first to come loads them.
    if (!foldersRead.insert(folder.folder).second)
        return;
    // A missing file is for LoadData to report, as before.
    std::vector<unsigned char> text;
    if (KResource::readFile((folder.folder + "/_glyphs.ini").c_str(), text, KReadCaps::kIniBytes) !=
        KReadProblem::None)
        return;
    const std::string glyphs(text.begin(), text.end());
    // The load reads the description again unless it finds it kept.
    OModelFolder::KeepGlyphs(folder.folder, glyphs);
    // The call number becomes the decoder's group, clamped so that the menu's UINT32_MAX fits an
    // int as INT_MAX.
    const int group = int(std::min<uint32_t>(folder.call, INT_MAX));
    for (const std::string& file : OSprite::SheetFiles(glyphs))
        KPictureDecoder::prefetch(OSprite::SheetPath(file), group, !folder.texturesOnDemand);
}

void OLoadingAhead::Queue(uint32_t budgetMs) {
    const uint32_t start = KMiscTools::getMilliseconds();
    // A do-while, so even a budget of 0 takes one step; the unsigned subtraction keeps the elapsed
    // time right across a wrap of the millisecond counter.
    do {
        // Sounds slot in by call. With soundsCall 3 and folders of calls 1, 2, 3 and 4, they are
        // queued after the third folder, because the fourth's call exceeds 3.
        if (!soundsQueued && (next >= folders.size() || folders[next].call > soundsCall)) {
            gSound.PrefetchSounds(int(std::min<uint32_t>(soundsCall, INT_MAX)));
            soundsQueued = true;
        } else if (next < folders.size()) {
            QueueFolder(folders[next++]);
        } else if (!musicQueued) {
            gSound.PrefetchMenuMusic(INT_MAX);
            musicQueued = true;
        } else if (!nextQueued) {
            for (const std::string& folder : nextFolders)
                QueueFolder({UINT32_MAX, folder});
            nextQueued = true;
        }
    } while (!AllQueued() && KMiscTools::getMilliseconds() - start < budgetMs);
}
