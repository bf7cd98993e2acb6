/*
 * Builds and owns every entity prototype. ReadList turns the entity list into file paths, and
 * ReadFiles turns each file into a prototype of the class its [Base] Class names, filed into one
 * of twelve lists. A mutable class table decides which maker runs; it is seeded from the four
 * built-in classes and extended by AddProtoClass. LoadOneResource then loads one prototype per
 * call in a fixed stage order, and StagedPictureFolders replays that same order ahead of time.
 * Name lookups load a prototype on demand, and the unload calls release what one world used.
 */
#include "OEntityProtoRegistry.h"

#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OBackGroundProto.h"
#include "OBuildingProto.h"
#include "ODataHandler.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OPostEffectProto.h"
#include "OUnitProto.h"

#include <cctype>
#include <climits>
#include <strings.h>

#include <algorithm>

OEntityProtoRegistry* gEntityProtoRegistry = nullptr;

// Indexed by eProtoList, so the names must stay in the enum's order; an entry left out becomes a
// null pointer rather than a compile error.
const char* const protoClassNames[PROTO_LIST_COUNT] = {
    "OUnitProto",
    "OBuildingProto",
    "OBackGroundProto",
    "OPostEffectProto",
    "OMiniGameUnitProto",
    "OMiniGameBGProto",
    "OMiniGameBoxBGProto",
    "OMiniGameAnimBGProto",
    "OMiniGameBagBGProto",
    "OMiniGameMillStoneProto",
    "OMiniGameStoneBGProto",
    "OMiniGameGoldStoneProto",
};

namespace {

// The classes a ".ent" file may name, compared in this order. The kingdom's classes join this
// table as they are built; the mini-games add theirs through AddProtoClass.
const std::vector<sProtoClass>& BuiltInProtoClasses() {
    static const std::vector<sProtoClass> classes = {
        {"OUnitProto", PROTO_UNITS, MakeProto<OUnitProto>},
        {"OBuildingProto", PROTO_BUILDINGS, MakeProto<OBuildingProto>},
        {"OBackGroundProto", PROTO_BACKGROUNDS, MakeProto<OBackGroundProto>},
        {"OPostEffectProto", PROTO_POST_EFFECTS, MakeProto<OPostEffectProto>},
    };
    return classes;
}

std::vector<sProtoClass>& ProtoClasses() {
    // A mutable copy of the built-ins, made on first use, so AddProtoClass can change it and
    // ResetProtoClasses can restore it.
    static std::vector<sProtoClass> classes = BuiltInProtoClasses();
    return classes;
}

// Letter case is ignored, so "OUNITPROTO" in a file matches "OUnitProto".
bool SameName(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The list each stage of the staged loading walks; -1: a stage that loads nothing.
constexpr int kStageLists[] = {
    PROTO_POST_EFFECTS,
    PROTO_BOX_BGS,
    PROTO_ANIM_BGS,
    PROTO_BAG_BGS,
    PROTO_MILL_STONES,
    PROTO_STONE_BGS,
    PROTO_GOLD_STONES,
    PROTO_MINIGAME_UNITS,
    -1,
    -1,
    PROTO_BUILDINGS,
    PROTO_UNITS,
};
// Twelve stages; loadStage counts up to this value, at which LoadOneResource reports done.
constexpr uint32_t kStageCount = sizeof kStageLists / sizeof kStageLists[0];
// From stage 10 on only the prototypes that load before the main menu are loaded.
constexpr uint32_t kFirstChoosingStage = 10;

} // namespace

void OEntityProtoRegistry::AddProtoClass(const sProtoClass& protoClass) {
    std::vector<sProtoClass>& classes = ProtoClasses();
    auto same = std::find_if(classes.begin(), classes.end(), [&](const sProtoClass& known) {
        return strcasecmp(known.className, protoClass.className) == 0;
    });
    // Replacing in place keeps the class's position in the search order, and LoadEntityProtoFile
    // takes the first match.
    if (same != classes.end())
        *same = protoClass;
    else
        classes.push_back(protoClass);
}

void OEntityProtoRegistry::ResetProtoClasses() {
    ProtoClasses() = BuiltInProtoClasses();
}

OEntityProtoRegistry::OEntityProtoRegistry() {
    ReadList();
    // With the largest budget the time check never ends the loop early, so the constructor reads
    // every listed file.
    ReadFiles(UINT32_MAX);
}

OEntityProtoRegistry::OEntityProtoRegistry(sInSteps) {
    ReadList();
}

OEntityProtoRegistry::~OEntityProtoRegistry() {
    for (ProtoList& list : lists) {
        for (std::unique_ptr<OEntityProto>& proto : list)
            proto.reset();
    }
}

std::vector<long> OEntityProtoRegistry::IndicesToRead(const std::vector<unsigned char>& text,
                                                      long num) {
    // A key is found at the start of a line or of a long line's next piece, so its digits are
    // the tail of a run of digits right before a '='. Every tail of every such run is a
    // candidate; tails of more than ten digits are above any count.
    constexpr size_t kLongestIndex = 10;
    std::vector<long> indices;
    // With num 20, "12=" yields 2 from its one-digit tail and 12 from its two-digit tail. "03="
    // yields 3 twice; the duplicate is removed below.
    for (size_t at = 0; at < text.size(); at++) {
        if (text[at] != '=')
            continue;
        long index = 0, scale = 1;
        // Bounded by at so the backward walk never reads before the first byte.
        for (size_t length = 1; length <= std::min(at, kLongestIndex); length++) {
            unsigned char digit = text[at - length];
            if (!isdigit(digit))
                break;
            index += (digit - '0') * scale;
            scale *= 10;
            // Longer tails of one run are never smaller, so once a tail reaches num none of the
            // rest are pushed either.
            if (index < num)
                indices.push_back(index);
        }
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

void OEntityProtoRegistry::ReadList() {
    std::vector<unsigned char> text;
    // A missing or unreadable list leaves filesToRead empty, so ReadFiles has nothing to read and
    // every list stays empty.
    if (!KResource::loadFile(gFH.MakeFullPath("entities/entities.dat"), text, KReadCaps::kIniBytes))
        return;
    OIniReader list;
    if (!list.setIni(reinterpret_cast<const char*>(text.data()), long(text.size())))
        return;
    // Num defaults to 0, which yields no indices. Keys have at least two digits: index 3 looks up
    // "03" and index 12 looks up "12".
    for (long index : IndicesToRead(text, list.getValue("ent", "Num", 0))) {
        std::string relative = list.GetString("ent", Format("%02u", unsigned(index)).c_str());
        sFileData file;
        file.path = gFH.MakeFullPath(relative.c_str());
        // Either slash counts: "entities\house.ent" and "entities/house.ent" both give
        // "house.ent"; a path with no slash is its own name.
        size_t slash = file.path.find_last_of("/\\");
        file.name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
        filesToRead.push_back(std::move(file));
    }
}

bool OEntityProtoRegistry::ReadFiles(uint32_t budgetMs) {
    // The unsigned difference survives a wrap of the millisecond counter. The check comes after
    // the read, so each call reads at least one file.
    const uint32_t start = KMiscTools::getMilliseconds();
    while (nextFile < filesToRead.size()) {
        LoadEntityProtoFile(filesToRead[nextFile++]);
        if (KMiscTools::getMilliseconds() - start >= budgetMs)
            break;
    }
    if (nextFile < filesToRead.size())
        return false;
    // The vector is replaced by an empty one and nextFile is reset, so a later call returns true
    // at once.
    filesToRead = {};
    nextFile = 0;
    return true;
}

void OEntityProtoRegistry::LoadEntityProtoFile(const sFileData& file) {
    OIniReader ini;
    ini.SetIni(file.path.c_str());
    std::string className = ini.GetString("Base", "Class");
    // The first class whose name matches makes the prototype; a file naming no known class is
    // skipped.
    for (const sProtoClass& protoClass : ProtoClasses()) {
        if (!SameName(className, protoClass.className))
            continue;
        OEntityProto* proto = protoClass.make(file.name);
        // A maker may return null, which adds nothing. The list owns the prototype before Init
        // reads the file's keys.
        if (proto) {
            lists[protoClass.list].emplace_back(proto);
            proto->Init(&ini);
        }
        return;
    }
}

bool OEntityProtoRegistry::LoadOneResource() {
    if (loadStage >= kStageCount)
        return true;
    int stageList = kStageLists[loadStage];
    // A list of two takes two calls. The first loads one prototype and returns false. The second
    // loads the other, finds the list exhausted and falls through to advance the stage.
    if (stageList >= 0 && indexInStage < lists[stageList].size()) {
        OEntityProto* proto = lists[stageList][indexInStage].get();
        // Stages 10 and 11 still spend a call on a prototype they skip.
        if (loadStage < kFirstChoosingStage || proto->ShouldLoadBeforeMainMenu()) {
            // The guard lives only until LoadData returns.
            const ODataHandler::TexturesOnDemand whenShown(proto->TexturesOnDemand());
            proto->LoadData();
        }
        indexInStage++;
        if (indexInStage < lists[stageList].size())
            return false;
    }
    // A stage without prototypes, or the last one of the stage, ends the stage.
    loadStage++;
    indexInStage = 0;
    return false;
}

std::vector<OEntityProtoRegistry::sStagedFolder>
OEntityProtoRegistry::StagedPictureFolders() const {
    // The same walk as LoadOneResource from the start: a call per prototype, one for each
    // stage without prototypes.
    std::vector<sStagedFolder> folders;
    // Two post-effect prototypes followed by an empty box list give calls 1 and 2 to the
    // prototypes and call 3 to the empty stage, as LoadOneResource does.
    uint32_t call = 0;
    for (uint32_t stage = 0; stage < kStageCount; stage++) {
        const int stageList = kStageLists[stage];
        if (stageList < 0 || lists[stageList].empty()) {
            call++;
            continue;
        }
        for (const std::unique_ptr<OEntityProto>& proto : lists[stageList]) {
            // The count advances before the skip, because LoadOneResource also spends a call on a
            // prototype it does not load.
            call++;
            if (stage >= kFirstChoosingStage && !proto->ShouldLoadBeforeMainMenu())
                continue;
            if (std::string folder = proto->PictureFolder(); !folder.empty())
                folders.push_back({call, std::move(folder), proto->TexturesOnDemand()});
        }
    }
    return folders;
}

std::string OEntityProtoRegistry::PictureFolderOf(eProtoList list, const char* protoName) const {
    for (const std::unique_ptr<OEntityProto>& proto : lists[list]) {
        // A null name matches nothing; the prototype's data is not loaded.
        if (protoName && SameName(proto->name, protoName))
            return proto->PictureFolder();
    }
    return {};
}

uint32_t OEntityProtoRegistry::GetAllResourcesNum() const {
    uint32_t count = 0;
    for (int list = 0; list < PROTO_LIST_COUNT; list++) {
        // These two lists are absent from the stage table, so the total counts exactly the
        // prototypes the stages visit, loaded or skipped.
        if (list != PROTO_BACKGROUNDS && list != PROTO_MINIGAME_BGS)
            count += uint32_t(lists[list].size());
    }
    return count;
}

OEntityProto* OEntityProtoRegistry::FindProto(eProtoList list, const char* protoName) {
    if (!protoName)
        return nullptr;
    for (std::unique_ptr<OEntityProto>& proto : lists[list]) {
        // The first match wins when names repeat. A prototype the stages skipped or that was
        // unloaded is loaded here on lookup.
        if (SameName(proto->name, protoName)) {
            if (!proto->loaded)
                proto->LoadData();
            return proto.get();
        }
    }
    return nullptr;
}

std::unique_ptr<OUnitDesc> OEntityProtoRegistry::CreateDefaultUnitDesc(const char* protoName) {
    // An unknown name still yields a record, with a null prototype, so its CreateEntity returns
    // null.
    return std::make_unique<OUnitDesc>(FindProto(PROTO_UNITS, protoName));
}

std::unique_ptr<OBuildingDesc>
OEntityProtoRegistry::CreateDefaultBuildingDesc(const char* protoName) {
    return std::make_unique<OBuildingDesc>(FindProto(PROTO_BUILDINGS, protoName));
}

std::unique_ptr<OEntityDesc>
OEntityProtoRegistry::CreateDefaultBackGroundDesc(const char* protoName) {
    return std::make_unique<OEntityDesc>(FindProto(PROTO_BACKGROUNDS, protoName));
}

std::unique_ptr<OEntityDesc>
OEntityProtoRegistry::CreateDefaultPostEffectDesc(const char* protoName) {
    return std::make_unique<OEntityDesc>(FindProto(PROTO_POST_EFFECTS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_MINIGAME_UNITS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameBGDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_MINIGAME_BGS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameBoxBGDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_BOX_BGS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_ANIM_BGS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameBagBGDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_BAG_BGS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameMillStoneDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_MILL_STONES, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameStoneBGDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_STONE_BGS, protoName));
}

std::unique_ptr<OMiniGameEntityDesc>
OEntityProtoRegistry::CreateDefaultMiniGameGoldStoneDesc(const char* protoName) {
    return std::make_unique<OMiniGameEntityDesc>(FindProto(PROTO_GOLD_STONES, protoName));
}

void OEntityProtoRegistry::UnloadMiniGameBGResources() {
    // Every prototype of the list is unloaded without checking loaded.
    for (std::unique_ptr<OEntityProto>& proto : lists[PROTO_MINIGAME_BGS])
        proto->UnLoadData();
}

void OEntityProtoRegistry::UnloadMissionSpecificEntityResources() {
    for (eProtoList list : {PROTO_UNITS, PROTO_BUILDINGS}) {
        for (std::unique_ptr<OEntityProto>& proto : lists[list]) {
            // Those loading before the main menu stay loaded; the rest are reloaded by FindProto
            // on their next lookup.
            if (proto->loaded && !proto->ShouldLoadBeforeMainMenu())
                proto->UnLoadData();
        }
    }
    // Backgrounds are all unloaded, loaded or not.
    for (std::unique_ptr<OEntityProto>& proto : lists[PROTO_BACKGROUNDS])
        proto->UnLoadData();
}
