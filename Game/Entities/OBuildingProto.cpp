/*
 * Turns one building prototype's ini keys into fields, then loads and releases the pictures and
 * particle effects those fields name. Init must run first, because LoadData builds every sprite
 * name from Model, looks each one up in ModelDir's glyphs, and picks the optional groups by
 * Positions, miniGameType, isPalace and the two special flags. LoadData begins with UnLoadData, so
 * loading twice does not add a second copy of each list. UnLoadData releases the single sprites
 * that SingleSprites lists and empties every list, but it leaves the particle handles untouched.
 */
#include "OBuildingProto.h"

#include "MiniGameInfo.h"
#include "OBuilding.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OModelFolder.h"
#include "OParticleFrame.h"

#include <algorithm>

// The order must match eBuildingPos, because Init reads Positions[pos] under positionNames[pos];
// inserting a name here shifts every later point.
const char* const OBuildingProto::positionNames[BPOS_COUNT] = {
    "Pivot",          "Entrance",       "Chimney",      "GardenSprite01", "GardenSprite02",
    "GardenSprite03", "GardenSprite04", "TreeSprite01", "TreeSprite02",   "TreeSprite03",
    "TreeSprite04",   "Garden01",       "Garden02",     "Transport",      "Builder01",
    "Builder02",      "Builder03",      "Builder04",    "Builder05",      "Builder06",
    "Builder07",      "Builder08",      "Builder09",    "Builder10",      "Builder11",
    "Builder12",      "Builder13",      "Builder14",    "Builder15",      "Icon",
    "Flag01",         "Flag02",         "Flag03",       "Flag04",         "Flag05",
    "Flag06",         "Phase01",        "Phase02",      "Phase03",        "Phase04",
    "Work01",         "Work02",         "Work03",       "Work04",         "Window01",
    "Window02",       "Window03",       "Window04",     "Window05",       "Arrow",
};

namespace {

// An integer key as a divisor or a count: below 1 (a negative value too) reads as 1.
uint32_t AtLeastOne(OIniReader* ini, const char* section, const char* key, long defaultValue,
                    long most) {
    // The value read is clamped into 1..most: 0 or -3 gives 1, and a Builders of 250 gives
    // MOST_BUILDERS, which is 100.
    return uint32_t(std::clamp(ini->getValue(section, key, defaultValue), 1L, most));
}

// Adds the sprites nameOf(first), nameOf(first + 1) ... until the first that does not exist.
template <typename NameOf>
void AddNumbered(OSprites& list, OIniReader* glyphs, const std::string& dir, unsigned first,
                 NameOf nameOf) {
    // There is no upper bound: the loop stops at an empty name or at the first failed AddSprite.
    // With first 1 and only the files _01 and _02 present, two sprites are added.
    for (unsigned n = first;; n++) {
        const std::string name = nameOf(n);
        if (name.empty() || !list.AddSprite(glyphs, dir.c_str(), name.c_str()))
            return;
    }
}

int Effect(const char* name) {
    // Returns the particle frame's prototype handle, which is kept in the int effect fields.
    return gParticleFrame.LoadParticlePrototype(name);
}

} // namespace

OBuildingProto::~OBuildingProto() {
    // The call is qualified, so this class's release is the one that runs in the destructor.
    OBuildingProto::UnLoadData();
}

OEntity* OBuildingProto::CreateInstance() {
    return new OBuilding;
}

void OBuildingProto::Init(OIniReader* ini) {
    Model = ini->GetString("Base", "Model");
    // The search is case-sensitive, and "palace" anywhere in Model marks the palace.
    isPalace = Model.find("palace") != std::string::npos;
    std::string folder = ini->GetString("Base", "ModelDir");
    if (folder.empty())
        folder = Format("buildings/%s", Model.c_str());
    ModelDir = gFH.MakeFullPath(("models/" + folder).c_str());
    miniGameType = MiniGameTypeFromKey(ini->GetString("Base", "MiniGame").c_str());
    SpecialBuilding = ini->GetBool("Base", "SpecialBuilding");
    SpecialWortex = ini->GetBool("Base", "SpecialWortex");
    Builders = AtLeastOne(ini, "Build", "Builders", 4, MOST_BUILDERS);
    // ConstructionTime has no limit but the top of uint32_t.
    ConstructionTime = AtLeastOne(ini, "Build", "ConstructionTime", 60, UINT32_MAX);
    Anim_Man = ini->GetString("Build", "Anim_Man");
    Anim_Woman = ini->GetString("Build", "Anim_Woman");
    // All fifty points are read, and HasPosition later treats (0, 0) as absent.
    for (uint32_t pos = 0; pos < BPOS_COUNT; pos++)
        Positions[pos] = ini->GetPos("Positions", positionNames[pos]);
}

void OBuildingProto::LoadData() {
    // Without this, each reload would push five more stages onto both construction vectors.
    UnLoadData();
    OIniReader* glyphs = OModelFolder::Glyphs(ModelDir);
    const char* dir = ModelDir.c_str();
    const char* model = Model.c_str();
    auto sprite = [&](OSprite& into, const std::string& name) {
        into.Create(glyphs, dir, name.c_str(), "png");
    };

    sprite(shadowSprite, Format("%s_shadow", model));
    sprite(lowSprite, Format("%s_low", model));
    sprite(highSprite, Format("%s_high", model));
    for (unsigned stage = 0; stage < STAGE_COUNT; stage++) {
        // Stages 0 to 4 map to 0, 20, 40, 60 and 80. For example, model "farm", stage 2 and frame
        // 3 give "farm_const_040_high_0003".
        const unsigned percent = stage * 20;
        constructionHigh.push_back(std::make_unique<OSprites>());
        AddNumbered(*constructionHigh.back(), glyphs, ModelDir, 0, [&](unsigned n) {
            return Format("%s_const_%03u_high_%04u", model, percent, n);
        });
        constructionLow.push_back(std::make_unique<OSprites>());
        AddNumbered(*constructionLow.back(), glyphs, ModelDir, 0, [&](unsigned n) {
            return Format("%s_const_%03u_low_%04u", model, percent, n);
        });
    }

    // The smoke prototype is loaded only when the chimney point is set.
    if (HasPosition(BPOS_CHIMNEY))
        chimneyEffect = Effect("chimney");
    for (int i = 0; i < PIRATE_EFFECT_COUNT; i++)
        pirateBuildingEffects[i] = Effect(Format("pirate_building_%02u", unsigned(i + 1)).c_str());
    pirateSplineEffect = Effect("pirate_spline");
    buildStartEffect = Effect("build_start");
    if (SpecialWortex)
        wortexEffect = Effect("wortex_boom");

    if (HasPosition(BPOS_GARDEN_SPRITE01))
        AddNumbered(gardenSprites, glyphs, ModelDir, 1,
                    [&](unsigned n) { return Format("%s_garden_%02u", model, n); });
    if (HasPosition(BPOS_TREE_SPRITE01)) {
        AddNumbered(treeSprites, glyphs, ModelDir, 1,
                    [&](unsigned n) { return Format("%s_tree_%02u", model, n); });
        // This is set whenever the first tree point is set, even if no tree picture was found.
        hasTrees = true;
    }
    // Animation frames count from 0000 for the vortex and both mills; the renderer anchors every
    // frame at frame 0's offset.
    if (SpecialWortex || miniGameType == MINIGAME_WATERMILL || miniGameType == MINIGAME_WINDMILL)
        AddNumbered(animSprites, glyphs, ModelDir, 0,
                    [&](unsigned n) { return Format("%s_anim_%04u", model, n); });
    if (miniGameType == MINIGAME_WATERMILL) {
        // Pipes are numbered from 00, while the orb icons below start at 01.
        for (unsigned i = 0; i < PIPE_COUNT; i++)
            sprite(pipeSprites[i], Format("%s_pipe%02u", model, i));
    }

    sprite(foodWarningIcon, "warningicon_food");
    sprite(waterWarningIcon, "warningicon_water");
    sprite(flourWarningIcon, "warningicon_flour");
    sprite(commonWarningIcon, "warningicon_common");
    sprite(lockedIcon, "lockedicon");
    sprite(arrowSprite, "arrow");
    arrowSprite.SetHighQualityTexture(true);
    for (unsigned i = 0; i < ORB_COUNT; i++)
        sprite(orbIcons[i], Format("orb_ikon_%02u", i + 1));

    // The palace's flag frames carry no model prefix: "0000", "0001" and so on.
    if (isPalace) {
        sprite(groundBaseSprite, Format("%s_ground_base_low", model));
        sprite(phase05Sprite, Format("%s_phase05", model));
        sprite(phase04Sprite, Format("%s_phase04", model));
        sprite(phase02bSprite, Format("%s_phase02b", model));
        sprite(phase03Sprite, Format("%s_phase03", model));
        sprite(phase02aSprite, Format("%s_phase02a", model));
        sprite(phase01Sprite, Format("%s_phase01", model));
        sprite(brownfieldSprite, "brownfield");
        sprite(greenfieldSprite, "greenfield");
        AddNumbered(palaceFrames, glyphs, ModelDir, 0,
                    [](unsigned n) { return Format("%04u", n); });
        palaceDustEffect = Effect("palace_build_dust");
    }
    // Special pictures count from _01. The brownfield is loaded here too, because the empty site
    // is drawn for these buildings.
    if (SpecialBuilding || SpecialWortex) {
        AddNumbered(specialSprites, glyphs, ModelDir, 1,
                    [&](unsigned n) { return Format("%s_%02u", model, n); });
        sprite(brownfieldSprite, "brownfield");
    }
    // This is set once every group has been tried; a missing picture does not stop it.
    loaded = true;
}

std::vector<OSprite*> OBuildingProto::SingleSprites() {
    // Every single OSprite field must appear here, or UnLoadData never releases it: eighteen named
    // sprites, then the five pipes and five orbs.
    std::vector<OSprite*> all = {
        &shadowSprite,     &lowSprite,        &highSprite,        &foodWarningIcon,
        &waterWarningIcon, &flourWarningIcon, &commonWarningIcon, &lockedIcon,
        &arrowSprite,      &groundBaseSprite, &phase05Sprite,     &phase04Sprite,
        &phase02bSprite,   &phase03Sprite,    &phase02aSprite,    &phase01Sprite,
        &brownfieldSprite, &greenfieldSprite,
    };
    for (OSprite& pipe : pipeSprites)
        all.push_back(&pipe);
    for (OSprite& orb : orbIcons)
        all.push_back(&orb);
    return all;
}

void OBuildingProto::UnLoadData() {
    for (OSprite* sprite : SingleSprites())
        sprite->Release();
    // Clearing the vectors destroys each stage's OSprites through its unique_ptr.
    constructionHigh.clear();
    constructionLow.clear();
    gardenSprites.Clear();
    treeSprites.Clear();
    animSprites.Clear();
    specialSprites.Clear();
    palaceFrames.Clear();
    loaded = false;
}
