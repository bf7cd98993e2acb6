#pragma once
// What the mini-games ask of the particle front end (gParticleFrame): their effects, their
// pauses and the world's clean-up all go through gMiniGameParticles. The game's object hands
// each call to the front end; tests put a recording one in its place.

#include "eParticleGroup.h"
#include "pos2.h"

class OMiniGameParticles {
public:
    virtual ~OMiniGameParticles() = default;
    // The handle of the particle file "effects/<name>.pfx", loaded once; -1 when it cannot be.
    virtual int LoadParticlePrototype(const char* name);
    // A running particle of the prototype; -1 for a prototype of -1.
    virtual int StartParticle(int prototype, pos2 position, eParticleGroup group);
    virtual void SetPosition(int particle, pos2 position);
    // Emission off, and on again.
    virtual void StopParticle(int particle);
    virtual void RestartParticle(int particle);
    // Deletes the particle at once.
    virtual void KillParticle(int particle);
    // The front end's two finished tests (5 s and 2 s after the emission began).
    virtual bool IsParticleFinished(int particle);
    virtual bool IsMiniGameParticleFinished(int particle);
    // Advances the group's particles one step and draws them.
    virtual void Render(eParticleGroup group);
    virtual void Pause(eParticleGroup group);
    virtual void UnPause(eParticleGroup group);
    virtual void KillParticleGroup(eParticleGroup group);
    virtual void KillFinishedParticlesFromParticleGroup(eParticleGroup group);
};

// Never null: the front end's forwarder unless a test has put another in.
extern OMiniGameParticles* gMiniGameParticles;
