/*
 * Describes a kind of unit: its type from the file name, its model folder, and one animation
 * record per state and direction. Init reads _pivots.ini and _numframes.ini to build these
 * records. LoadData must come after it, since it walks the records and loads sprites and the
 * shadow. Records and sprite slots stay one to one, an empty slot standing for a record with no
 * pivot. So Animation and Sprites share the index state × DIRECTION_COUNT + direction.
 */
#include "OUnitProto.h"

#include "OFHelper.h"
#include "OIniReader.h"
#include "OModelFolder.h"
#include "OUnit.h"

namespace {

struct sTypeName {
    const char* fileName;
    int type;
};
// Girl and boy are both children, and both queen files give a queen. Any other file name gives
// UNIT_OTHER.
const sTypeName kUnitTypes[] = {
    {"man.ent", UNIT_MAN},           {"woman.ent", UNIT_WOMAN},     {"girl.ent", UNIT_CHILD},
    {"boy.ent", UNIT_CHILD},         {"zavorud.ent", UNIT_ZAVORUD}, {"vavidado.ent", UNIT_VAVIDADO},
    {"zoverove.ent", UNIT_ZOVEROVE}, {"queen01.ent", UNIT_QUEEN},   {"queen02.ent", UNIT_QUEEN},
    {"vuzede.ent", UNIT_VUZEDE},
};

struct sWorkAnimation {
    const char* name;
    eAnimationState state;
};
// Names a building may give as its work animation. Any other name falls back to hammering.
const sWorkAnimation kWorkAnimations[] = {
    {"specials_hammer", ANIM_SPECIALS_HAMMER},
    {"specials_woodcut", ANIM_SPECIALS_WOODCUT},
    {"specials_woodhack", ANIM_SPECIALS_WOODHACK},
    {"specials_scythe", ANIM_SPECIALS_SCYTHE},
    {"specials_dig", ANIM_SPECIALS_DIG},
    {"specials_hoe", ANIM_SPECIALS_HOE},
    {"specials_pickaxe", ANIM_SPECIALS_PICKAXE},
    {"specials_rake", ANIM_SPECIALS_RAKE},
    {"specials_broadcast", ANIM_SPECIALS_BROADCAST},
};

} // namespace

OUnitProto::OUnitProto(const std::string& name) : OEntityProto(name) {}

OUnitProto::~OUnitProto() {
    // Called by qualified name, so this class's own unloading runs inside the destructor.
    OUnitProto::UnLoadData();
}

OEntity* OUnitProto::CreateInstance() {
    return new OUnit;
}

bool OUnitProto::ShouldLoadBeforeMainMenu() {
    // Only men, women and children are loaded before the main menu.
    return UnitType == UNIT_MAN || UnitType == UNIT_WOMAN || UnitType == UNIT_CHILD;
}

int OUnitProto::UnitTypeOf(const std::string& fileName) {
    for (const sTypeName& known : kUnitTypes) {
        if (fileName == known.fileName)
            return known.type;
    }
    return UNIT_OTHER;
}

eAnimationState OUnitProto::GetAnimationState(const std::string& name) {
    for (const sWorkAnimation& known : kWorkAnimations) {
        if (name == known.name)
            return known.state;
    }
    return ANIM_SPECIALS_HAMMER;
}

void OUnitProto::Init(OIniReader* ini) {
    UnitType = UnitTypeOf(name);
    Model = ini->GetString("Base", "Model");
    std::string folder = ini->GetString("Base", "ModelDir");
    // Without ModelDir the folder is units/ followed by the model name.
    if (folder.empty())
        folder = Format("units/%s", Model.c_str());
    modelFolder = gFH.MakeFullPath(("models/" + folder).c_str());

    OIniReader pivots, frameCounts;
    // Either may be absent: no animation without pivots, single frames without counts.
    bool havePivots =
        pivots.SetIni(Format("%s/_pivots.ini", modelFolder.c_str()).c_str(), KFileNeed::Optional);
    bool haveFrames = frameCounts.SetIni(Format("%s/_numframes.ini", modelFolder.c_str()).c_str(),
                                         KFileNeed::Optional);
    animationData.clear();
    animationData.reserve(ANIMATION_COUNT);
    // Each state adds DIRECTION_COUNT records in direction order, which fixes the shared index.
    for (int state = 0; state < ANIMATION_STATE_COUNT; state++)
        LoadPivot(havePivots ? &pivots : nullptr, haveFrames ? &frameCounts : nullptr,
                  animationStateNames[state], eAnimationState(state));
}

void OUnitProto::LoadPivot(OIniReader* pivots, OIniReader* frameCounts, const char* stateName,
                           eAnimationState /*state*/) {
    for (unsigned direction = 0; direction < DIRECTION_COUNT; direction++) {
        sAnimationData animation;
        // The angle is the direction times 45, zero-padded: direction 3 gives the suffix _135.
        animation.name = Format("%s_%s_%03u", Model.c_str(), stateName, direction * 45);
        animation.pivot =
            pivots ? pivots->GetPos("Pivots", Format("Pivot_%s_", animation.name.c_str()).c_str())
                   : pos2{};
        long frames =
            frameCounts ? frameCounts->getValue("NumFrames", animation.name.c_str(), 0) : 0;
        // A negative count reads as a huge unsigned one: a strip of frames 0 pixels wide.
        animation.frameCount = uint32_t(frames);
        animationData.push_back(animation);
    }
}

void OUnitProto::LoadData() {
    OIniReader* ini = OModelFolder::Glyphs(modelFolder);
    const std::string strips = Format("%s/strips", modelFolder.c_str());
    animationSprites.clear();
    for (const sAnimationData& animation : animationData) {
        // An empty slot keeps sprites aligned with their records.
        if (animation.pivot.x == 0 && animation.pivot.y == 0) {
            animationSprites.emplace_back();
            continue;
        }
        auto sprites = std::make_unique<OSprites>();
        if (animation.frameCount == 0) {
            // With no frame count, frames are read one by one as _0000, _0001 and so on, until one
            // fails to load.
            for (unsigned frame = 0;; frame++) {
                std::string frameName = Format("%s_%04u", animation.name.c_str(), frame);
                if (frameName.empty() ||
                    !sprites->AddSprite(ini, modelFolder.c_str(), frameName.c_str()))
                    break;
            }
        } else {
            // With a count, a single strip is loaded and cut into that many frames, only if the
            // strip loaded.
            unsigned frames = animation.frameCount;
            if (sprites->AddSpritesInLine(ini, strips.c_str(), animation.name.c_str()))
                sprites->SetSpritesInLine(frames);
        }
        animationSprites.push_back(std::move(sprites));
    }
    // The shadow is released first so a reload does not stack a second one.
    shadow.Release();
    shadow.Create(ini, modelFolder.c_str(), "_shadow", "png");
    loaded = true;
}

void OUnitProto::UnLoadData() {
    animationSprites.clear();
    shadow.Release();
    loaded = false;
}

const OUnitProto::sAnimationData* OUnitProto::Animation(unsigned index) const {
    // Out-of-range indexes give null. Sprites can also give null for an empty slot.
    return index < animationData.size() ? &animationData[index] : nullptr;
}

OSprites* OUnitProto::Sprites(unsigned index) const {
    return index < animationSprites.size() ? animationSprites[index].get() : nullptr;
}
