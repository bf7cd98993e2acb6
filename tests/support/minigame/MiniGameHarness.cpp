/*
 * Prepares mini-game tests on top of a WidgetHarness. It generates the "minigame" and "fonts"
 * areas plus the requested subsets, loads the mini-game settings and global messages, and builds a
 * prototype registry that it owns. The destructor deletes the registry, clears the settings'
 * variables and puts the saved messages back. SoundRowsPlayed maps recorded PlaySample calls back
 * to rows of a mini-game sound table.
 */
#include "MiniGameHarness.h"

#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OMiniGameProto.h"
#include "OMiniGameSound.h"
#include "OProfile.h"
#include "OProfileKingdom.h"

IMiniGameKingdom& ProfileKingdom() {
    // A function-local static: one kingdom view of gProfile per test program, made on the first
    // call.
    static OProfileKingdom kingdom(gProfile);
    return kingdom;
}

MiniGameHarness::MiniGameHarness(const std::vector<std::string>& subsets, bool nullSheets)
    : savedMessages(gProfile.Messages) {
    std::vector<std::string> areas{"minigame", "fonts"};
    areas.insert(areas.end(), subsets.begin(), subsets.end());
    widgets.folders.Generate(areas, nullSheets);
    gMiniGameIni.Load();
    // The messages are cleared first, so that entries read by an earlier test do not remain
    // alongside this folder's file.
    gProfile.Messages.clear();
    gProfile.LoadOneMessageFile(gFH.MakeFullPath("missions/messages_global.xml"));
    RegisterMiniGameProtoClasses();
    registry = gEntityProtoRegistry = new OEntityProtoRegistry;
    // Repeats LoadOneResource until it returns true, so the registry is fully loaded when the
    // constructor ends.
    while (!registry->LoadOneResource()) {
    }
}

MiniGameHarness::~MiniGameHarness() {
    delete registry;
    // The global is left null, not set back to what it held before the harness.
    gEntityProtoRegistry = nullptr;
    gMiniGameIni.ClearVariables();
    gProfile.Messages = savedMessages;
}

std::vector<int> MiniGameHarness::SoundRowsPlayed(const OMiniGameSound& sounds) {
    std::vector<int> rows;
    auto& calls = widgets.sound.recorder.calls;
    for (const sSoundCall& call : calls) {
        if (call.op != "PlaySample")
            continue;
        // Each PlaySample is matched against every valid, non-null row. A sound in no row adds
        // nothing, and a sound found in two rows adds both.
        for (int i = 0; i < sounds.sounds.count; i++)
            if (sounds.sounds.IsValid(i) && sounds.sounds[i] &&
                sounds.sounds[i]->sound == call.sound)
                rows.push_back(sounds.sounds[i]->index);
    }
    // All recorded calls are cleared, not only the plays, so the next call sees only later ones.
    calls.clear();
    return rows;
}
