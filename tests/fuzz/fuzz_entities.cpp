// The prototype registry on arbitrary bytes. The input, cut at each NUL byte, is
// "entities/entities.dat" and then the files "entities/0.ent", "entities/1.ent", ... that it
// may list. Every class name of the game has a row that reads a few keys. Whatever the files
// hold, the staged loading ends after its counted calls, loads what it should, and every
// prototype is found again by its name.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OIniReader.h"

#include <strings.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class FuzzProto : public OEntityProto {
public:
    using OEntityProto::OEntityProto;
    OEntity* CreateInstance() override { return nullptr; }
    void Init(OIniReader* ini) override {
        preload = ini->GetBool("Base", "Preload");
        ini->GetString("Base", "Model");
        ini->GetPos("Positions", "Pivot");
        ini->GetFloat("Base", "ScrollSpeedX", 0);
        ini->getValue("Base", "MiniGame", 0);
    }
    void LoadData() override { loaded = true; }
    void UnLoadData() override { loaded = false; }
    bool ShouldLoadBeforeMainMenu() override { return preload; }

    bool preload = false;
};

// The lists the staged loading walks, in stage order.
const eProtoList kStagedLists[] = {
    PROTO_POST_EFFECTS, PROTO_BOX_BGS,     PROTO_ANIM_BGS,       PROTO_BAG_BGS,   PROTO_MILL_STONES,
    PROTO_STONE_BGS,    PROTO_GOLD_STONES, PROTO_MINIGAME_UNITS, PROTO_BUILDINGS, PROTO_UNITS,
};

// At most this many ".ent" files are written per input.
constexpr size_t kMaxEntFiles = 16;

// The data folder of this process, with the platform and the class rows set up on first use.
const std::string& DataFolder() {
    static const std::string folder = [] {
        const std::string& root = fuzzAppFolder("entities");
        for (int list = 0; list < PROTO_LIST_COUNT; list++)
            OEntityProtoRegistry::AddProtoClass(
                {protoClassNames[list], eProtoList(list), MakeProto<FuzzProto>});
        return root + "/data/entities/";
    }();
    return folder;
}

void Write(const std::string& path, const char* data, size_t size) {
    std::ofstream(path, std::ios::binary).write(data, std::streamsize(size));
}

// The description maker of each list.
using Maker = OEntityProto* (*)(OEntityProtoRegistry&, const char*);
template <auto M> OEntityProto* Find(OEntityProtoRegistry& registry, const char* name) {
    return (registry.*M)(name)->proto;
}
const Maker kMakers[PROTO_LIST_COUNT] = {
    Find<&OEntityProtoRegistry::CreateDefaultUnitDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultBuildingDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultBackGroundDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultPostEffectDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameBGDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameBoxBGDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameBagBGDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameMillStoneDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameStoneBGDesc>,
    Find<&OEntityProtoRegistry::CreateDefaultMiniGameGoldStoneDesc>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = DataFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const char* text = reinterpret_cast<const char*>(data);
    size_t start = 0;
    for (size_t part = 0; start <= size && part <= kMaxEntFiles; part++) {
        size_t end = start;
        while (end < size && data[end] != 0)
            end++;
        Write(folder +
                  (part == 0 ? std::string("entities.dat") : std::to_string(part - 1) + ".ent"),
              text + start, end - start);
        start = end + 1;
    }

    OEntityProtoRegistry registry;

    // Every visiting call, stages 8 and 9, and one call per empty staged list return false.
    uint32_t expected = registry.GetAllResourcesNum() + 2;
    for (eProtoList list : kStagedLists)
        expected += registry.GetList(list).empty() ? 1 : 0;
    uint32_t calls = 0;
    while (!registry.LoadOneResource()) {
        calls++;
        Check(calls <= expected);
    }
    Check(calls == expected && registry.LoadOneResource());
    // Buildings and people load only when they load before the main menu.
    for (eProtoList list : kStagedLists) {
        bool choosing = list == PROTO_BUILDINGS || list == PROTO_UNITS;
        for (const auto& proto : registry.GetList(list))
            Check(proto->loaded == (!choosing || proto->ShouldLoadBeforeMainMenu()));
    }

    // Each name finds the first prototype of its name in its own list, loaded.
    for (int list = 0; list < PROTO_LIST_COUNT; list++) {
        const OEntityProtoRegistry::ProtoList& protos = registry.GetList(eProtoList(list));
        for (const auto& proto : protos) {
            OEntityProto* first = nullptr;
            for (const auto& other : protos) {
                if (!first && strcasecmp(other->name.c_str(), proto->name.c_str()) == 0)
                    first = other.get();
            }
            OEntityProto* found = kMakers[list](registry, proto->name.c_str());
            Check(found == first && found->loaded);
        }
    }
    registry.UnloadMissionSpecificEntityResources();
    for (const auto& proto : registry.GetList(PROTO_BACKGROUNDS))
        Check(!proto->loaded);
    registry.UnloadMiniGameBGResources();
    for (const auto& proto : registry.GetList(PROTO_MINIGAME_BGS))
        Check(!proto->loaded);
    return 0;
}
