/*
 * Reads the [Base] keys every mini-game prototype shares and maps CollectionType names to list
 * numbers, filtered by the class's entity kind. It also loads either one picture or a numbered
 * series of frames. Init sets Model and ModelDir, which LoadData uses, and then calls the class's
 * ReadKeys. sPictureKeys and sSackKeys read the two families of class keys.
 */
#include "OMiniGameProto.h"

#include "OFHelper.h"
#include "OIniReader.h"
#include "OModelFolder.h"

#include <strings.h>

namespace {

// Gives the bit of a kind counted from ENTITY_MINIGAME_UNIT. For example, the gold stone, kind 17,
// gets bit 7 (0x80), so the eight kinds together fill kEveryClass.
constexpr uint32_t Kind(EntityKind kind) {
    return 1u << (kind - ENTITY_MINIGAME_UNIT);
}
constexpr uint32_t kEveryClass = 0xFF;

struct sCollectionName {
    const char* name;
    uint32_t acceptedBy; // bits of the entity kinds 10 to 17
};

// Indexed by eCollectionType, since an entry's position is the number returned, so the order must
// follow the enum.
const sCollectionName kCollections[COLLECTION_COUNT] = {
    {"BackGround", kEveryClass},
    {"Static", kEveryClass},
    {"StaticAnim", kEveryClass},
    {"Logo", kEveryClass},
    {"LogoFade", kEveryClass},
    {"Production", kEveryClass},
    {"Transport", kEveryClass},
    {"AnimBackGround", Kind(ENTITY_MINIGAME_ANIM_BG)},
    {"Bag", Kind(ENTITY_MINIGAME_BAG_BG) | Kind(ENTITY_MINIGAME_MILL_STONE)},
    {"MillStone", Kind(ENTITY_MINIGAME_MILL_STONE)},
    {"Stone", Kind(ENTITY_MINIGAME_STONE_BG) | Kind(ENTITY_MINIGAME_GOLD_STONE)},
    {"GoldStone", Kind(ENTITY_MINIGAME_GOLD_STONE)},
    {"Indicate", Kind(ENTITY_MINIGAME_BG)},
    {"Arrow", Kind(ENTITY_MINIGAME_ANIM_BG)},
    {"Ball", Kind(ENTITY_MINIGAME_BG)},
    {"Water", Kind(ENTITY_MINIGAME_BG)},
    {"Wheel", Kind(ENTITY_MINIGAME_ANIM_BG)},
    {"Order", Kind(ENTITY_MINIGAME_BG)},
    {"Rawing", Kind(ENTITY_MINIGAME_UNIT)},
    {"Baked", Kind(ENTITY_MINIGAME_BG)},
    {"RawingIng", Kind(ENTITY_MINIGAME_UNIT)},
};

} // namespace

int CollectionTypeOf(const std::string& name, EntityKind kind) {
    if (kind < ENTITY_MINIGAME_UNIT || kind > ENTITY_MINIGAME_GOLD_STONE)
        return COLLECTION_NONE;
    for (int value = 0; value < COLLECTION_COUNT; value++)
        if (strcasecmp(name.c_str(), kCollections[value].name) == 0)
            return kCollections[value].acceptedBy & Kind(kind) ? value : COLLECTION_NONE;
    return COLLECTION_NONE;
}

std::string OMiniGameProto::ModelsFolder() {
    return gFH.MakeFullPath("models/");
}

void OMiniGameProto::Init(OIniReader* ini) {
    Model = ini->GetString("Base", "Model");
    ModelDir = gFH.MakeFullPath(("models/" + ini->GetString("Base", "ModelDir")).c_str());
    Pivot = ini->GetPos("Base", "Pivot");
    InitPos = ini->GetPos("Base", "Init");
    CollectionType = CollectionTypeOf(ini->GetString("Base", "CollectionType"), kind);
    ReadKeys(ini);
}

OIniReader* OMiniGameProto::Glyphs() const {
    return OModelFolder::Glyphs(ModelDir);
}

void OMiniGamePictureProto::LoadData() {
    picture.Release();
    OIniReader* glyphs = Glyphs();
    picture.Create(glyphs, ModelDir.c_str(), Model.c_str(), "jpg");
    // The failed jpg attempt is cleared before png is tried. loaded becomes true either way, which
    // is why the millstone's Render checks picture.IsValid.
    if (!picture.IsValid()) {
        picture.Clear();
        picture.Create(glyphs, ModelDir.c_str(), Model.c_str(), "png");
    }
    loaded = true;
}

void OMiniGamePictureProto::UnLoadData() {
    picture.Release();
    loaded = false;
}

void OMiniGameFramesProto::LoadData() {
    frames.Clear();
    OIniReader* glyphs = Glyphs();
    // Clearing first lets a reload start empty. n names "0000", "0001" and so on (n 12 gives
    // "0012"), and the first name AddSprite cannot add ends the loop, so frames after a gap are
    // left out.
    for (unsigned n = 0; frames.AddSprite(glyphs, ModelDir.c_str(), Format("%04u", n).c_str());)
        n++;
    loaded = true;
}

void OMiniGameFramesProto::UnLoadData() {
    frames.Clear();
    loaded = false;
}

void sPictureKeys::Read(OIniReader* ini) {
    const char* b = "Base";
    Size = int(ini->getValue(b, "Size", 0));
    SplittedTextures = int(ini->getValue(b, "SplittedTextures", 0));
    Tiled = ini->GetBool(b, "Tiled");
    ScrollSpeedX = ini->GetFloat(b, "ScrollSpeedX", 0);
    ScrollSpeedY = ini->GetFloat(b, "ScrollSpeedY", 0);
    BlendSpeed = ini->GetFloat(b, "BlendSpeed", 0);
    ZoomSpeed = ini->GetFloat(b, "ZoomSpeed", 0);
    InitRotate = int(ini->getValue(b, "InitRotate", 0));
    MinY = int(ini->getValue(b, "MinY", 0));
    MaxY = int(ini->getValue(b, "MaxY", 0));
    Frequency = int(ini->getValue(b, "Frequency", 0));
    MouseClickEnabled = ini->GetBool(b, "MouseClickEnabled");
    FilledBoxEnt = ini->GetString(b, "FilledBoxEnt");
    MatchID = int(ini->getValue(b, "MatchID", 0));
    LifeTime = int(ini->getValue(b, "LifeTime", 0));
    Score = int(ini->getValue(b, "Score", 0));
}

void sSackKeys::Read(OIniReader* ini) {
    const char* b = "Base";
    Size = int(ini->getValue(b, "Size", 0));
    EndPosY = int(ini->getValue(b, "EndPosY", 0));
    ScrollSpeedX = ini->GetFloat(b, "ScrollSpeedX", 0);
    ScrollSpeedY = ini->GetFloat(b, "ScrollSpeedY", 0);
    MinY = int(ini->getValue(b, "MinY", 0));
    MaxY = int(ini->getValue(b, "MaxY", 0));
    Frequency = int(ini->getValue(b, "Frequency", 0));
    MouseClickEnabled = ini->GetBool(b, "MouseClickEnabled");
    TextXOffset = int(ini->getValue(b, "TextXOffset", 0));
    TextYOffset = int(ini->getValue(b, "TextYOffset", 0));
}
