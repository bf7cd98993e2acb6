#pragma once
// What the loading screen reads ahead on worker threads while it fades in and loads: the sheet
// pictures named in the "_glyphs.ini" of each prototype that the staged loading will load, in
// the order of its calls, then the sound effects at the call that creates them and the menu
// music, and the menu's sheets last (the menu comes next). The workers start before the plan
// is known, so that a picture asked for meanwhile (the screen's background, while the registry
// is read) decodes at once. The main thread reads those small INI files and queues, and while
// the screen fades in it makes textures of the pictures already decoded; the engine's load pool
// (KLoadPool) reads and decodes. Each load of the staged loading takes its texture, picture or
// sound when it comes to it, so what is loaded when does not change; a picture the guess
// missed is loaded as before. Deleting it stops the workers and deletes what they decoded and
// no load took; textures made ahead stay for the menu until ZADA::dropPicturesAhead.

#include "KLoadPool.h"
#include "OEntityProtoRegistry.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class OLoadingAhead {
public:
    // The decoded results held ahead of the staged loading, at most: enough for the workers
    // to keep ahead of the uploads. More only raises the start-up's peak resident set, by as
    // much, whenever the main thread is held up (the GL driver compiling its first shaders),
    // and hardly shortens the loading.
    static constexpr size_t AHEAD_BYTES = size_t(24) << 20;

    // Starts the workers; the plan comes with Plan (pictures can be asked for before).
    OLoadingAhead();

    // The plan: soundsCall is the call of LoadOneResource after which the sound effects are
    // created; nextFolders the picture folders of what comes after the loading screen.
    void Plan(const OEntityProtoRegistry& registry, uint32_t soundsCall,
              const std::vector<std::string>& nextFolders);
    bool Planned() const { return planned; }
    // Reads further INI files of the plan and queues what they name until budgetMs have
    // passed (at least one file) or everything is queued.
    void Queue(uint32_t budgetMs);
    bool AllQueued() const {
        return next >= folders.size() && soundsQueued && musicQueued && nextQueued;
    }
    // Makes textures of the pictures decoded so far for up to budgetMs (main thread).
    void UploadAhead(uint32_t budgetMs);

    KLoadPool::Counts Counts() const { return pool.counts(); }

private:
    void QueueFolder(const OEntityProtoRegistry::sStagedFolder& folder);

    KLoadPool pool;
    bool planned = false;
    std::vector<OEntityProtoRegistry::sStagedFolder> folders;
    size_t next = 0;
    std::set<std::string> foldersRead;
    uint32_t soundsCall = 0;
    bool soundsQueued = false;
    bool musicQueued = false;
    std::vector<std::string> nextFolders;
    bool nextQueued = false;
};
