/*
 * Loads a mini-game's particle effects from its effect.ini and starts, moves and ends them through
 * the shared gMiniGameParticles. Init fills effects with one entry per numbered section. Each
 * StartEffect looks an entry up by id and type, and the curve types also put an sSplineMove into
 * moves. RenderEffect moves each motion of a group along its curve, stops the particle at the
 * curve's end and drops the motion some steps later. The particle handles returned here are the
 * keys that the other methods take.
 */
#include "OMiniGameEffect.h"

#include "OFHelper.h"
#include "OIniReader.h"
#include "OMiniGameParticles.h"

#include <strings.h>

namespace {

// TypeOf returns the index of the name that matches without regard to case; any other name gives
// -1.
const char* const kTypeNames[] = {"Normal", "Spline", "Dynamic", "DynamicSpline"};

int TypeOf(const std::string& name) {
    for (int type = 0; type < 4; type++)
        if (strcasecmp(name.c_str(), kTypeNames[type]) == 0)
            return type;
    return -1;
}

bool OnCurve(int type) {
    return type == OMiniGameEffect::EFFECT_SPLINE || type == OMiniGameEffect::EFFECT_DYNAMIC_SPLINE;
}

} // namespace

OMiniGameEffect::~OMiniGameEffect() {
    RemoveAllEffect();
    RemoveAllEffectSpline();
    gMiniGameParticles->KillParticleGroup(PARTICLE_GROUP_MINIGAME_1);
    gMiniGameParticles->KillParticleGroup(PARTICLE_GROUP_MINIGAME_2);
}

bool OMiniGameEffect::Init(const char* folder) {
    // Init starts from an empty table, so a second Init replaces the effects, while motions
    // already in moves are kept.
    RemoveAllEffect();
    OIniReader ini;
    if (!ini.SetIni(gFH.MakeFullPath(Format("minigame/%s/effect.ini", folder).c_str())))
        return false;
    // Sections are read as 0000, 0001 and so on. The first one whose Type is not a known name ends
    // the list, so a gap in the numbering hides every later section.
    for (int n = 0;; n++) {
        const std::string section = Format("%04d", n);
        const char* s = section.c_str();
        const int type = TypeOf(ini.GetString(s, "Type"));
        if (type < 0)
            break;
        auto* effect = new sEffectIni;
        effect->id = n;
        effect->type = type;
        effect->name = ini.GetString(s, "EffectName");
        // The particle prototype is loaded here for every section, curved or not.
        effect->prototype = gMiniGameParticles->LoadParticlePrototype(effect->name.c_str());
        effect->x = int(ini.getValue(s, "IngameX", 0));
        effect->y = int(ini.getValue(s, "IngameY", 0));
        // Only the curve types read end points, control points and Speed; the others keep what
        // sEffectIni starts them with.
        if (OnCurve(type)) {
            effect->endX = int(ini.getValue(s, "IngameEndX", 0));
            effect->endY = int(ini.getValue(s, "IngameEndY", 0));
            effect->ctrl1X = int(ini.getValue(s, "CoefX1", 0));
            effect->ctrl1Y = int(ini.getValue(s, "CoefY1", 0));
            effect->ctrl2X = int(ini.getValue(s, "CoefX2", 0));
            effect->ctrl2Y = int(ini.getValue(s, "CoefY2", 0));
            effect->speed = ini.GetFloat(s, "Speed", 0);
        }
        // When the list has no room, the effect is freed and reading stops, yet Init still returns
        // true.
        const int slot = effects.Add();
        if (slot < 0) {
            delete effect;
            break;
        }
        effects[slot] = effect;
    }
    return true;
}

// Returns the first valid entry with this id whose type is either of the two; passing one type
// twice asks for that type alone. Ids are section numbers, so Init gives each id to at most one
// entry.
const OMiniGameEffect::sEffectIni* OMiniGameEffect::Find(int id, int type, int otherType) const {
    for (int i = 0; i < effects.count; i++) {
        if (!effects.IsValid(i))
            continue;
        const sEffectIni* effect = effects[i];
        if (effect->id == id && (effect->type == type || effect->type == otherType))
            return effect;
    }
    return nullptr;
}

int OMiniGameEffect::StartCurve(const sEffectIni& effect, const sSplineMove& points,
                                eParticleGroup group) {
    // The motion copies the caller's points and begins at its start point with t at 0. Its step is
    // the effect's Speed, so it reaches the curve's end after about 1/Speed renders of its group,
    // e.g. Speed 0.02 takes about 50.
    auto* move = new sSplineMove(points);
    move->currentX = move->startX;
    move->currentY = move->startY;
    move->t = 0;
    move->step = effect.speed;
    move->group = group;
    move->effectId = effect.id;
    move->particle = gMiniGameParticles->StartParticle(
        effect.prototype, {float(move->startX), float(move->startY)}, group);
    const int slot = moves.Add();
    if (slot < 0) {
        // Without a motion the particle would stand at its start for ever.
        gMiniGameParticles->KillParticle(move->particle);
        delete move;
        return -1;
    }
    moves[slot] = move;
    // The returned particle handle is what MoveOf, KillEffect and the other methods look up.
    return move->particle;
}

int OMiniGameEffect::StartEffect(int id, eParticleGroup group) {
    // Normal and Spline effects are started by id alone. A Normal one is a particle at its ini
    // position with no motion.
    const sEffectIni* effect = Find(id, EFFECT_NORMAL, EFFECT_SPLINE);
    if (!effect)
        return -1;
    if (effect->type == EFFECT_NORMAL)
        return gMiniGameParticles->StartParticle(effect->prototype,
                                                 {float(effect->x), float(effect->y)}, group);
    sSplineMove points;
    points.startX = effect->x;
    points.startY = effect->y;
    points.endX = effect->endX;
    points.endY = effect->endY;
    points.ctrl1X = effect->ctrl1X;
    points.ctrl1Y = effect->ctrl1Y;
    points.ctrl2X = effect->ctrl2X;
    points.ctrl2Y = effect->ctrl2Y;
    return StartCurve(*effect, points, group);
}

// Dynamic effects start at the caller's position and never get a motion.
int OMiniGameEffect::StartEffect(int id, eParticleGroup group, pos2 position) {
    const sEffectIni* effect = Find(id, EFFECT_DYNAMIC, EFFECT_DYNAMIC);
    return effect ? gMiniGameParticles->StartParticle(effect->prototype, position, group) : -1;
}

// DynamicSpline takes its points and group from the caller's move; a null move gives -1.
int OMiniGameEffect::StartEffect(int id, const sSplineMove* move) {
    const sEffectIni* effect =
        move ? Find(id, EFFECT_DYNAMIC_SPLINE, EFFECT_DYNAMIC_SPLINE) : nullptr;
    return effect ? StartCurve(*effect, *move, move->group) : -1;
}

// The list holds only the pointer, so the motion is freed before its slot is removed.
void OMiniGameEffect::DropMove(int handle) {
    delete moves[handle];
    moves.Remove(handle);
}

void OMiniGameEffect::RenderEffect(eParticleGroup group) {
    // Each motion whose particle is -1 is dropped here, whatever its group, before the group test.
    for (int i = 0; i < moves.count; i++) {
        if (!moves.IsValid(i))
            continue;
        sSplineMove* move = moves[i];
        if (move->particle == -1) {
            DropMove(i);
            continue;
        }
        if (move->group != group)
            continue;
        // From t 1 on, the particle is stopped in every step, and past 1.6 it is killed and the
        // motion dropped; with step 0.02 that is about 30 more steps. A Speed of 0 leaves t at 0,
        // so such a motion never moves its particle or ends here.
        move->t += move->step;
        if (move->t < 1.0f) {
            gMiniGameParticles->SetPosition(move->particle, move->Advance(move->t));
            continue;
        }
        gMiniGameParticles->StopParticle(move->particle);
        if (move->t > 1.6f) {
            gMiniGameParticles->KillParticle(move->particle);
            DropMove(i);
        }
    }
    // The group's particles are drawn after their positions are set.
    gMiniGameParticles->Render(group);
}

// -1 is refused before the scan, since it is what a failed start returns.
const sSplineMove* OMiniGameEffect::MoveOf(int particle) const {
    if (particle == -1)
        return nullptr;
    for (int i = 0; i < moves.count; i++)
        if (moves.IsValid(i) && moves[i]->particle == particle)
            return moves[i];
    return nullptr;
}

// Returns the curve parameter t, or 0 for a particle without a motion, so 0 cannot tell a new
// motion from none; IsMoving can.
float OMiniGameEffect::GetPosition(int particle) const {
    const sSplineMove* move = MoveOf(particle);
    return move ? move->t : 0;
}

// Stays true until RenderEffect drops the motion, including while t is between 1 and 1.6 and the
// particle is only stopped.
bool OMiniGameEffect::IsMoving(int particle) const {
    return MoveOf(particle) != nullptr;
}

void OMiniGameEffect::StopEffect(int particle) {
    gMiniGameParticles->StopParticle(particle);
}

void OMiniGameEffect::RestartEffect(int particle) {
    gMiniGameParticles->RestartParticle(particle);
}

void OMiniGameEffect::KillEffect(int particle) {
    if (particle == -1)
        return;
    // The handle may be handed out again; a motion left behind would move, stop and kill the
    // particle that gets it.
    for (int i = 0; i < moves.count; i++)
        if (moves.IsValid(i) && moves[i]->particle == particle)
            DropMove(i);
    gMiniGameParticles->KillParticle(particle);
}

void OMiniGameEffect::SetEffectPosition(int particle, pos2 position) {
    gMiniGameParticles->SetPosition(particle, position);
}

void OMiniGameEffect::Pause(eParticleGroup group) {
    gMiniGameParticles->Pause(group);
}

void OMiniGameEffect::UnPause(eParticleGroup group) {
    gMiniGameParticles->UnPause(group);
}

bool OMiniGameEffect::IsParticleFinished(int particle) {
    return gMiniGameParticles->IsParticleFinished(particle);
}

bool OMiniGameEffect::IsMiniGameParticleFinished(int particle) {
    return gMiniGameParticles->IsMiniGameParticleFinished(particle);
}

// Frees every entry and empties the list; running particles and motions are left as they are.
void OMiniGameEffect::RemoveAllEffect() {
    for (int i = 0; i < effects.count; i++)
        if (effects.IsValid(i))
            delete effects[i];
    effects.Clear();
}

// Frees every motion without killing its particle, so RenderEffect no longer moves the particles
// that were started on a curve.
void OMiniGameEffect::RemoveAllEffectSpline() {
    for (int i = 0; i < moves.count; i++)
        if (moves.IsValid(i))
            delete moves[i];
    moves.Clear();
}
