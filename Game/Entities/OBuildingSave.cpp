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
#include "OSaveFields.h"

namespace {

constexpr size_t kLongestName = 99;

template <typename Archive, typename Spline> bool SplineFields(Archive& ar, Spline& s) {
    for (auto* value : {&s.start.x, &s.start.y, &s.end.x, &s.end.y, &s.control1.x, &s.control1.y,
                        &s.control2.x, &s.control2.y, &s.t, &s.point.x, &s.point.y}) {
        if (!ar.Float(*value))
            return false;
    }
    return true;
}

} // namespace

bool OBuilding::sSplineData::SaveMissionDuring(OSaveWriter& out) const {
    return SplineFields(out, *this);
}

bool OBuilding::sSplineData::LoadMissionDuring(OSaveReader& in) {
    return SplineFields(in, *this);
}

template <typename Archive> bool OBuilding::Fields(Archive& ar) {
    if (!EntityFields(ar) || !ar.Float(position.x) || !ar.Float(position.y) ||
        !ar.Float(position.z) || !ar.EndOfLine() || !ar.Line(ScriptName, kLongestName) ||
        !ar.Float(animFrame))
        return false;
    if (!ar.Flag(canUnfreeze) || !ar.Flag(arrowShown) || !ar.Int(workers, 0) || !ar.Flag(started) ||
        !ar.Flag(pirated) || !ar.Flag(pirateEffectOn) || !ar.Flag(pirateEffectPending) ||
        !ar.Int(BuildingNumber) || !ar.Int(wortexTicks) ||
        !ar.Int(pirateId, pirated ? 1 : 0, OBuildingProto::PIRATE_EFFECT_COUNT) ||
        !ar.Int(orbType, 0, OBuildingProto::ORB_COUNT))
        return false;
    if (!ar.Float(productionBlink) || !ar.Float(warningBlink) || !ar.Float(productionBlinkSpeed) ||
        !ar.Float(warningBlinkSpeed) || !ar.Int(productionTicks) || !ar.Float(arrowAlpha))
        return false;
    if (!ar.Float(gardenFrame) || !ar.Float(growthJitter) || !ar.Float(treeFrame) ||
        !ar.Float(percent, 0, 100) || !ar.Float(specialPhase))
        return false;
    for (bool& held : occupied) {
        if (!ar.Flag(held))
            return false;
    }
    // Of the two effects' handles only whether each ran counts: read, they stay apart from the
    // handles of the effects running now.
    int32_t flying = splineParticle, onBuilding = pirateParticle;
    if (!RecordFields(ar, spline) || !ar.Int(flying) || !ar.Int(onBuilding) ||
        !ar.Unsigned(partner.kind) || !ar.Int(partner.id) || !ar.Word("Building_END"))
        return false;
    if constexpr (Archive::reading) {
        // The effects that ran are started again: the flying one where it was, the one on the
        // building with its sound.
        for (int* handle : {&splineParticle, &pirateParticle, &buildStartParticle, &dustParticle1,
                            &dustParticle2, &chimneyParticle, &wortexParticle, &completedParticle})
            gParticleFrame.KillParticle(*handle);
        if (flying != -1 && spline.t < 1 && pirated)
            StartSplineParticle();
        if (onBuilding != -1 && pirateEffectOn)
            StartBuildingParticle();
    }
    return true;
}

void OBuilding::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    Fields(out);
}

bool OBuilding::LoadBlock(OSaveReader& in) {
    return Fields(in);
}

void OBuilding::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    if (!LoadBlock(in))
        gProfile.LoadError = true;
}
