// A building's block of "mission.save", one value a line:
//   frozen, visible; position x, y, z; the script name (a line of its own); animFrame;
//   canUnfreeze, arrowShown, workers, started, pirated, pirateEffectOn, pirateEffectPending,
//   BuildingNumber, wortexTicks, pirateId, orbType; productionBlink, warningBlink,
//   productionBlinkSpeed, warningBlinkSpeed; productionTicks; arrowAlpha; gardenFrame,
//   growthJitter, treeFrame, percent, specialPhase; the fifty occupied flags; the pirates' curve
//   (start, end, control1, control2, t, point); splineParticle and pirateParticle (only whether
//   each is -1 counts); partner kind and id; "Building_END".
//
// Reading checks every value that indexes or converts: the pirates' number 0 to 6 (1 to 6
// while pirated), the orb 0 to 5, the percent 0 to 100, workers not negative, every float
// finite. The warnings are worked out again by the third drawing pass and the effects started
// again by the tick; the pirates' effects are restarted here as they were.

#include "OBuilding.h"

#include "OBuildingProto.h"
#include "OParticleFrame.h"
#include "OProfile.h"

namespace {

constexpr size_t kLongestName = 99;

void PutInt(FILE* file, int value) {
    fprintf(file, "%d\n", value);
}
void PutFloat(FILE* file, float value) {
    fprintf(file, "%f\n", double(value));
}

} // namespace

void OBuilding::sSplineData::SaveMissionDuring(FILE* file) const {
    for (float value : {start.x, start.y, end.x, end.y, control1.x, control1.y, control2.x,
                        control2.y, t, point.x, point.y})
        PutFloat(file, value);
}

bool OBuilding::sSplineData::LoadMissionDuring(OSaveReader& in) {
    for (float* value : {&start.x, &start.y, &end.x, &end.y, &control1.x, &control1.y, &control2.x,
                         &control2.y, &t, &point.x, &point.y}) {
        if (!in.Float(*value))
            return false;
    }
    return true;
}

void OBuilding::SaveMissionDuring(FILE* file) {
    OEntity::SaveMissionDuring(file);
    for (float value : {position.x, position.y, position.z})
        PutFloat(file, value);
    // The name is read back as its whole line: it is cut at a line break.
    const std::string name = ScriptName.substr(0, ScriptName.find_first_of("\r\n"));
    fprintf(file, "%s\n", name.substr(0, kLongestName).c_str());
    PutFloat(file, animFrame);
    for (int value : {int(canUnfreeze), int(arrowShown), workers, int(started), int(pirated),
                      int(pirateEffectOn), int(pirateEffectPending), BuildingNumber, wortexTicks,
                      pirateId, orbType})
        PutInt(file, value);
    for (float value : {productionBlink, warningBlink, productionBlinkSpeed, warningBlinkSpeed})
        PutFloat(file, value);
    PutInt(file, productionTicks);
    PutFloat(file, arrowAlpha);
    for (float value : {gardenFrame, growthJitter, treeFrame, percent, specialPhase})
        PutFloat(file, value);
    for (bool held : occupied)
        PutInt(file, held ? 1 : 0);
    spline.SaveMissionDuring(file);
    PutInt(file, splineParticle);
    PutInt(file, pirateParticle);
    PutInt(file, int(partner.kind));
    PutInt(file, partner.id);
    fprintf(file, "Building_END\n");
}

bool OBuilding::LoadBlock(OSaveReader& in) {
    if (!in.Flag(frozen) || !in.Flag(visible))
        return false;
    if (!in.Float(position.x) || !in.Float(position.y) || !in.Float(position.z) ||
        !in.EndOfLine() || !in.Line(ScriptName, kLongestName) || !in.Float(animFrame))
        return false;
    if (!in.Flag(canUnfreeze) || !in.Flag(arrowShown) || !in.Int(workers, 0) || !in.Flag(started) ||
        !in.Flag(pirated) || !in.Flag(pirateEffectOn) || !in.Flag(pirateEffectPending) ||
        !in.Int(BuildingNumber) || !in.Int(wortexTicks) ||
        !in.Int(pirateId, pirated ? 1 : 0, OBuildingProto::PIRATE_EFFECT_COUNT) ||
        !in.Int(orbType, 0, OBuildingProto::ORB_COUNT))
        return false;
    if (!in.Float(productionBlink) || !in.Float(warningBlink) || !in.Float(productionBlinkSpeed) ||
        !in.Float(warningBlinkSpeed) || !in.Int(productionTicks) || !in.Float(arrowAlpha))
        return false;
    if (!in.Float(gardenFrame) || !in.Float(growthJitter) || !in.Float(treeFrame) ||
        !in.Float(percent) || !(percent >= 0 && percent <= 100) || !in.Float(specialPhase))
        return false;
    for (bool& held : occupied) {
        if (!in.Flag(held))
            return false;
    }
    int32_t flying = -1, onBuilding = -1;
    if (!spline.LoadMissionDuring(in) || !in.Int(flying) || !in.Int(onBuilding) ||
        !in.Unsigned(partner.kind) || !in.Int(partner.id) || !in.Word("Building_END"))
        return false;
    // The effects that ran are started again: the flying one where it was, the one on the
    // building with its sound.
    for (int* handle : {&splineParticle, &pirateParticle, &buildStartParticle, &dustParticle1,
                        &dustParticle2, &chimneyParticle, &wortexParticle, &completedParticle})
        gParticleFrame.KillParticle(*handle);
    if (flying != -1 && spline.t < 1 && pirated)
        StartSplineParticle();
    if (onBuilding != -1 && pirateEffectOn)
        StartBuildingParticle();
    return true;
}

void OBuilding::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!LoadBlock(in))
        gProfile.LoadError = true;
}
