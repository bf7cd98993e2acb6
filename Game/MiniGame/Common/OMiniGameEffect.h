#pragma once
// A mini-game world's particle effects: a numbered catalogue read from the game's
// "minigame/<folder>/effect.ini", and the effects that run along curves. The particles belong
// to the particle front end (through gMiniGameParticles); this class finds the prototypes,
// starts particles, moves the curve effects once per step and draws the two mini-game groups.
//
// "effect.ini": sections "0000", "0001" and so on, in order; the catalogue ends at the first
// section whose "Type" is missing or none of these (any letter case):
//   Normal         at (IngameX, IngameY)
//   Spline         along the curve from (IngameX, IngameY) to (IngameEndX, IngameEndY) with the
//                  control points (CoefX1, CoefY1) and (CoefX2, CoefY2), Speed (thousandths)
//                  added to the curve parameter per step
//   Dynamic        at a position the game gives
//   DynamicSpline  along a curve the game gives, at the section's Speed
// "EffectName" names the particle file "effects/<name>.pfx"; a file that cannot be loaded keeps
// its section's number and starts nothing.

#include "ODim.h"
#include "eParticleGroup.h"
#include "pos2.h"
#include "sSplineMove.h"

#include <string>

class OMiniGameEffect {
public:
    enum eEffectType : int {
        EFFECT_NORMAL = 0,
        EFFECT_SPLINE = 1,
        EFFECT_DYNAMIC = 2,
        EFFECT_DYNAMIC_SPLINE = 3,
    };

    // One section of the file.
    struct sEffectIni {
        int id = -1;
        int prototype = -1; // the particle file; -1 when it cannot be loaded
        int type = -1;
        std::string name;
        int x = 0, y = 0;
        int endX = 0, endY = 0;
        int ctrl1X = 0, ctrl1Y = 0;
        int ctrl2X = 0, ctrl2Y = 0;
        float speed = 0;
    };

    OMiniGameEffect() = default;
    // Forgets the catalogue and the curve motions and deletes every particle of groups 3 and 4.
    virtual ~OMiniGameEffect();
    OMiniGameEffect(const OMiniGameEffect&) = delete;
    OMiniGameEffect& operator=(const OMiniGameEffect&) = delete;

    // Reads the catalogue of a game's folder, replacing the one read before; false when the
    // file cannot be read.
    bool Init(const char* folder);

    // Each start returns the particle handle, or -1 when no effect of that number and of a type
    // the start serves is in the catalogue (or its file did not load).
    // A Normal effect at its place, or a Spline effect along its curve.
    int StartEffect(int id, eParticleGroup group);
    // A Dynamic effect at a place of the game's.
    int StartEffect(int id, eParticleGroup group, pos2 position);
    // A DynamicSpline effect along the start, end and control points of move, in its group.
    int StartEffect(int id, const sSplineMove* move);

    // Moves the group's curve effects one step, then advances and draws the group. A motion
    // stops its particle's emission when its curve parameter reaches 1 and deletes the particle
    // and itself above 1.6; one whose particle is -1 is dropped whatever its group.
    void RenderEffect(eParticleGroup group);
    // The curve parameter of the motion that moves the particle; 0 when none does.
    float GetPosition(int particle) const;
    // True while a curve motion moves the particle; GetPosition's 0 may mean either that the
    // motion has just started or that there is none.
    bool IsMoving(int particle) const;

    void StopEffect(int particle);
    void RestartEffect(int particle);
    // Deletes the particle at once, and the curve motion that moved it.
    void KillEffect(int particle);
    void SetEffectPosition(int particle, pos2 position);
    void Pause(eParticleGroup group);
    void UnPause(eParticleGroup group);
    bool IsParticleFinished(int particle);
    bool IsMiniGameParticleFinished(int particle);

    void RemoveAllEffect();
    // Their particles are left running.
    void RemoveAllEffectSpline();

    ODim<sEffectIni*> effects; // owned; in file order
    ODim<sSplineMove*> moves;  // owned

private:
    const sEffectIni* Find(int id, int type, int otherType) const;
    // The motion that moves the particle; null when none does.
    const sSplineMove* MoveOf(int particle) const;
    int StartCurve(const sEffectIni& effect, const sSplineMove& points, eParticleGroup group);
    void DropMove(int handle);
};
