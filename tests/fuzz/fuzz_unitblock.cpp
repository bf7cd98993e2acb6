// A person's block of "mission.save" on arbitrary bytes. The person's model has the walk in
// every direction, standing still facing down and digging facing right, so the loaded state's
// fall-backs run. Whatever the bytes, the load either reports the error or leaves every value
// that indexes a table in range; a block that loads writes itself back unchanged.

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "OProfile.h"
#include "OSprite.h"
#include "OUnit.h"
#include "OUnitProto.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

OUnitProto& Proto() {
    static OUnitProto* proto = [] {
        auto* made = new OUnitProto("man.ent");
        made->UnitType = UNIT_MAN;
        made->animationData.resize(OUnitProto::ANIMATION_COUNT);
        made->animationSprites.resize(OUnitProto::ANIMATION_COUNT);
        auto give = [&](eAnimationState state, unsigned direction) {
            made->animationSprites[unsigned(state) * DIRECTION_COUNT + direction] =
                std::make_unique<OSprites>();
        };
        for (unsigned d = 0; d < DIRECTION_COUNT; d++)
            give(ANIM_STAND_MOVE, d);
        give(ANIM_STAND_STOP, 4);
        give(ANIM_SPECIALS_DIG, 2);
        return made;
    }();
    return *proto;
}

bool Load(OUnit& person, const std::string& path) {
    gProfile.LoadError = false;
    FILE* file = fopen(path.c_str(), "rb");
    Check(file != nullptr);
    person.LoadMissionDuring(file);
    fclose(file);
    return !gProfile.LoadError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    OUnit person;
    person.proto = &Proto();
    bool loaded = Load(person, path);
    Check(person.direction < DIRECTION_COUNT);
    Check(person.animState >= 0 && person.animState < ANIMATION_STATE_COUNT);
    Check(person.wayPoints.size() <= 4096);
    if (!loaded)
        return 0;
    Check(person.moveAnimState >= 0 && person.moveAnimState < ANIMATION_STATE_COUNT);
    Check(person.job >= 0 && person.job < JOB_STATE_COUNT);
    Check(person.occupiedPosIdx >= -1 && person.occupiedPosIdx <= 49);
    Check(person.job != JOB_TAVERNQUEUE || person.jobCounters[0] < 40);
    Check(person.animFrame == 0 || person.animFrame < float(person.FrameCount()));
    person.Render();
    person.StepAnimationFrame();

    const std::string text = fuzzSaved(person);
    const std::string& again =
        writeFuzzFile(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    OUnit copy;
    copy.proto = &Proto();
    Check(Load(copy, again));
    Check(fuzzSaved(copy) == text);
    return 0;
}
