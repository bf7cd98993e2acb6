/*
 * Forwards every mini-game particle call unchanged to gParticleFrame. The one exception is
 * StartParticle, which filters out negative prototypes.
 */
#include "OMiniGameParticles.h"

#include "OParticleFrame.h"

namespace {
OMiniGameParticles gFrontEnd;
} // namespace

// The address of a namespace-scope object is a constant expression, so this pointer is set before
// any dynamic initialization, and static constructors in other files already find it not null.
OMiniGameParticles* gMiniGameParticles = &gFrontEnd;

int OMiniGameParticles::LoadParticlePrototype(const char* name) {
    return gParticleFrame.LoadParticlePrototype(name);
}

int OMiniGameParticles::StartParticle(int prototype, pos2 position, eParticleGroup group) {
    // The -1 of a file that did not load returns -1 here, because the front end takes the
    // prototype as unsigned.
    if (prototype < 0)
        return -1;
    return gParticleFrame.StartParticle(unsigned(prototype), position, group);
}

void OMiniGameParticles::SetPosition(int particle, pos2 position) {
    gParticleFrame.SetPosition(particle, position);
}

void OMiniGameParticles::StopParticle(int particle) {
    gParticleFrame.StopParticle(particle);
}

void OMiniGameParticles::RestartParticle(int particle) {
    gParticleFrame.RestartParticle(particle);
}

void OMiniGameParticles::KillParticle(int particle) {
    gParticleFrame.KillParticle(particle);
}

bool OMiniGameParticles::IsParticleFinished(int particle) {
    return gParticleFrame.IsParticleFinished(particle);
}

bool OMiniGameParticles::IsMiniGameParticleFinished(int particle) {
    return gParticleFrame.IsMiniGameParticleFinished(particle);
}

void OMiniGameParticles::Render(eParticleGroup group) {
    gParticleFrame.Render(group);
}

void OMiniGameParticles::Pause(eParticleGroup group) {
    gParticleFrame.Pause(group);
}

void OMiniGameParticles::UnPause(eParticleGroup group) {
    gParticleFrame.UnPause(group);
}

void OMiniGameParticles::KillParticleGroup(eParticleGroup group) {
    gParticleFrame.KillParticleGroup(group);
}

void OMiniGameParticles::KillFinishedParticlesFromParticleGroup(eParticleGroup group) {
    gParticleFrame.KillFinishedParticlesFromParticleGroup(group);
}
