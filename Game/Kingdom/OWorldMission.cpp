// Loading a mission's files into the world and the profile. Every file lies in the mission's
// folder "missions/NN/" of the data folder, NN the mission number in two digits:
//   blockmap_NN.dat, blockmap_palace_NN.dat   the walkability maps (ParseBlockMap)
//   entities/backgrounds_NN.ini, buildings_NN.ini, posteffects_NN.ini
//       placements: sections "01", "02", ... until the first without "Proto" (the ".ent" name),
//       each with "WindowPosX"/"WindowPosY" (the picture's top-left corner), "Frozen" for
//       scenery and foreground objects, "ScriptName" and "BuildingNumber" for buildings
//   resources_NN.ini   [InitResource] the six resources; [HouseResource] ... the fifteen build
//       costs (Stone, Wood, Gold, People); [Intro] and [Outro] NPC01, NPC02: the characters
//   messages_NN.xml    the mission's texts, over "missions/messages_global.xml"
// A file that cannot be read leaves what it would have set as it was.

#include "OWorld.h"

#include "KResource.h"
#include "OEntity.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "ZADA.h"

#include <algorithm>
#include <memory>

namespace {

// The path of a mission file whose pattern names the mission number twice.
std::string MissionPath(const char* pattern, unsigned int mission) {
    return gFH.MakeFullPath(Format(pattern, mission, mission).c_str());
}

// The first `most` bytes of a file into text; false when it cannot be opened. A file that does
// not give `most` bytes (empty, cut short or unreadable) is said in the log, with what its
// shortfall does to the map.
bool ReadStart(const std::string& path, size_t most, std::string& text, const char* unopened) {
    KResource file;
    if (file.open(path.c_str(), K_RES_READ) != K_RES_OK) {
        KResource::logProblem(path.c_str(), file.problem(), KResource::kNoCap, unopened);
        return false;
    }
    int size = 0;
    bool read = false;
    if (file.seek(K_RES_END, 0) == K_RES_OK && file.tell(size) == K_RES_OK &&
        file.seek(K_RES_BEGIN, 0) == K_RES_OK) {
        text.resize(std::min(size_t(std::max(size, 0)), most));
        read = text.empty() || file.read(text.data(), text.size()) == K_RES_OK;
    }
    file.close();
    if (!read) {
        text.clear();
        KResource::logProblem(path.c_str(), KReadProblem::Unreadable, KResource::kNoCap,
                              "every cell is free");
    } else if (text.empty()) {
        KResource::logProblem(path.c_str(), KReadProblem::Empty, KResource::kNoCap,
                              "every cell is free");
    } else if (text.size() < most) {
        ZADA::logFileProblem(path.c_str(),
                             Format("holds %zu of its %zu cells; its last one stands for the rest",
                                    text.size(), most)
                                 .c_str());
    }
    return true;
}

// The fifteen cost sections in the order of the profile's build costs.
const char* const kCostSections[OProfile::BUILD_COST_COUNT] = {
    "HouseResource",         "FarmResource",
    "SawMillResource",       "WindMillResource",
    "WaterMillResource",     "TavernResource",
    "GoldMineResource",      "StoneMineResource",
    "PalacePhase01Resource", "PalacePhase02Resource",
    "PalacePhase03Resource", "PalacePhase04Resource",
    "PalacePhase05Resource", "SpecialBuildingResource",
    "SpecialWortexResource",
};

int ReadInt(OIniReader& ini, const char* section, const char* key) {
    return int(ini.getValue(section, key, 0));
}

// The one line for an opening stock the file gives below 0: the counters it names (raised, one
// bit each, as sResources::Open returns them) opened at 0.
void LogRaisedOpening(const std::string& path, const sResources& opening, int raised) {
    std::string named;
    for (int r = 0; r < RESOURCE_COUNT; r++) {
        if (raised & (1 << r))
            named += Format("%s%s %d", named.empty() ? "" : ", ", sResources::Name(eResource(r)),
                            opening.Get(eResource(r)));
    }
    ZADA::logFileProblem(
        path.c_str(),
        ("[InitResource] opens below 0 (" + named + "); opened at 0 instead").c_str());
}

} // namespace

void OWorld::ParseBlockMap(const std::string& text, uint8_t (&map)[MAP_CELLS]) {
    char last = ' ';
    for (int cell = 0; cell < MAP_CELLS; cell++) {
        if (size_t(cell) < text.size())
            last = text[size_t(cell)];
        map[cell] = last == '1' ? 1 : 0;
    }
}

void OWorld::LoadMission(unsigned int mission) {
    gProfile.ClearBeforeMission();
    LoadBlockMap(mission);
    LoadEntities(mission);
    LoadMissionProperties(mission);
    LoadLocalizedMessages(mission);
}

void OWorld::LoadBlockMap(unsigned int mission) {
    std::string text;
    if (!ReadStart(MissionPath("missions/%02u/blockmap_%02u.dat", mission), MAP_CELLS, text,
                   "both maps keep every cell blocked"))
        return;
    ParseBlockMap(text, blockMap);
    text.clear();
    if (ReadStart(MissionPath("missions/%02u/blockmap_palace_%02u.dat", mission), MAP_CELLS, text,
                  "the palace map keeps every cell blocked"))
        ParseBlockMap(text, palaceBlockMap);
}

void OWorld::LoadEntities(unsigned int mission) {
    LoadBackGrounds(mission);
    LoadBuildings(mission);
    LoadPostEffects(mission);
}

namespace {
// Calls place(ini, section, proto) for the sections "01", "02"... of a placement file until one
// names no prototype.
template <typename Place> void EachPlacement(const std::string& path, Place place) {
    OIniReader ini;
    // A mission may place nothing of a kind (the menu's scenery has no buildings).
    if (!ini.SetIni(path.c_str(), KFileNeed::Optional))
        return;
    for (unsigned n = 1;; n++) {
        const std::string section = Format("%02u", n);
        const std::string proto = ini.GetString(section.c_str(), "Proto");
        if (proto.empty())
            return;
        place(ini, section, proto);
    }
}
} // namespace

template <typename Maker> void OWorld::LoadPlacements(const std::string& path, Maker makeDesc) {
    if (!gEntityProtoRegistry)
        return;
    EachPlacement(path, [&](OIniReader& ini, const std::string& section, const std::string& proto) {
        auto desc = makeDesc(proto.c_str(), ini, section.c_str());
        desc->WindowPos = ini.GetPos(section.c_str(), "WindowPos");
        OEntity* entity = desc->CreateEntity(this);
        // An entity the world keeps no list of belongs to nobody.
        if (entity && entity->id == -1)
            delete entity;
    });
}

std::vector<std::string> OWorld::BackGroundFolders(const OEntityProtoRegistry& registry,
                                                   unsigned int mission) {
    std::vector<std::string> folders;
    EachPlacement(MissionPath("missions/%02u/entities/backgrounds_%02u.ini", mission),
                  [&](OIniReader&, const std::string&, const std::string& proto) {
                      std::string folder =
                          registry.PictureFolderOf(PROTO_BACKGROUNDS, proto.c_str());
                      if (!folder.empty() &&
                          std::find(folders.begin(), folders.end(), folder) == folders.end())
                          folders.push_back(std::move(folder));
                  });
    return folders;
}

namespace {
// Scenery and foreground objects: the registry's description of the name, frozen as the
// section says.
template <typename Desc>
auto FrozenAsPlaced(std::unique_ptr<Desc> (OEntityProtoRegistry::*maker)(const char*)) {
    return [maker](const char* name, OIniReader& ini, const char* section) {
        std::unique_ptr<Desc> desc = (gEntityProtoRegistry->*maker)(name);
        desc->frozen = ini.GetBool(section, "Frozen");
        return desc;
    };
}
} // namespace

void OWorld::LoadBackGrounds(unsigned int mission) {
    LoadPlacements(MissionPath("missions/%02u/entities/backgrounds_%02u.ini", mission),
                   FrozenAsPlaced(&OEntityProtoRegistry::CreateDefaultBackGroundDesc));
}

void OWorld::LoadBuildings(unsigned int mission) {
    LoadPlacements(MissionPath("missions/%02u/entities/buildings_%02u.ini", mission),
                   [](const char* name, OIniReader& ini, const char* section) {
                       auto desc = gEntityProtoRegistry->CreateDefaultBuildingDesc(name);
                       desc->ScriptName = ini.GetString(section, "ScriptName");
                       desc->BuildingNumber = uint32_t(ini.getValue(section, "BuildingNumber", 1));
                       return desc;
                   });
}

void OWorld::LoadPostEffects(unsigned int mission) {
    LoadPlacements(MissionPath("missions/%02u/entities/posteffects_%02u.ini", mission),
                   FrozenAsPlaced(&OEntityProtoRegistry::CreateDefaultPostEffectDesc));
}

void OWorld::LoadMissionProperties(unsigned int mission) {
    OIniReader ini;
    const std::string path = MissionPath("missions/%02u/resources_%02u.ini", mission);
    if (!ini.SetIni(path.c_str()))
        return;
    sResources opening;
    opening.Stone = ReadInt(ini, "InitResource", "Stone");
    opening.Wood = ReadInt(ini, "InitResource", "Wood");
    opening.Gold = ReadInt(ini, "InitResource", "Gold");
    opening.Meal = ReadInt(ini, "InitResource", "Meal");
    opening.Flour = ReadInt(ini, "InitResource", "Flour");
    opening.Water = ReadInt(ini, "InitResource", "Water");
    if (const int raised = gProfile.Resources.Open(opening))
        LogRaisedOpening(path, opening, raised);
    for (int i = 0; i < OProfile::BUILD_COST_COUNT; i++) {
        sBuildCost& cost = gProfile.BuildCosts[i];
        cost.Stone = ReadInt(ini, kCostSections[i], "Stone");
        cost.Wood = ReadInt(ini, kCostSections[i], "Wood");
        cost.Gold = ReadInt(ini, kCostSections[i], "Gold");
        cost.People = ReadInt(ini, kCostSections[i], "People");
    }
    gProfile.IntroNPC01 = ini.GetString("Intro", "NPC01");
    gProfile.IntroNPC02 = ini.GetString("Intro", "NPC02");
    gProfile.OutroNPC01 = ini.GetString("Outro", "NPC01");
    gProfile.OutroNPC02 = ini.GetString("Outro", "NPC02");
    // The characters' pictures are loaded now, not when the airship brings them.
    if (!gEntityProtoRegistry)
        return;
    for (const std::string* name :
         {&gProfile.IntroNPC01, &gProfile.IntroNPC02, &gProfile.OutroNPC01, &gProfile.OutroNPC02}) {
        if (!name->empty())
            gEntityProtoRegistry->CreateDefaultUnitDesc(name->c_str());
    }
}

void OWorld::LoadLocalizedMessages(unsigned int mission) {
    gProfile.Messages.clear();
    gProfile.LoadOneMessageFile(gFH.MakeFullPath("missions/messages_global.xml"));
    gProfile.LoadOneMessageFile(MissionPath("missions/%02u/messages_%02u.xml", mission).c_str());
}
