#include "MiniGameHarness.h"

#include "OFHelper.h"
#include "OMiniGameIni.h"
#include "OMiniGameProto.h"
#include "OProfile.h"

MiniGameHarness::MiniGameHarness(const std::vector<std::string>& subsets, bool nullSheets)
    : savedMessages(gProfile.Messages) {
    std::vector<std::string> areas{"minigame", "fonts"};
    areas.insert(areas.end(), subsets.begin(), subsets.end());
    widgets.folders.Generate(areas, nullSheets);
    gMiniGameIni.Load();
    gProfile.Messages.clear();
    gProfile.LoadOneMessageFile(gFH.MakeFullPath("missions/messages_global.xml"));
    RegisterMiniGameProtoClasses();
    registry = gEntityProtoRegistry = new OEntityProtoRegistry;
    while (!registry->LoadOneResource()) {
    }
}

MiniGameHarness::~MiniGameHarness() {
    delete registry;
    gEntityProtoRegistry = nullptr;
    gMiniGameIni.ClearVariables();
    gProfile.Messages = savedMessages;
}
