#pragma once
// The particle front end (gParticleFrame): the particle kit's library drawing through the
// program's render device, the particle files ("effects/<name>.pfx" in the data folder) loaded
// once and shared by name, and the running particles, each an emitter instance with a position,
// its own clock and a group.
//
// Callers hold int handles: a prototype handle for a loaded file, a particle handle for a running
// particle, -1 for none. Every operation ignores an invalid handle. A particle's clock moves by
// the fixed step each time its group is rendered, so a group that is not rendered stands still;
// particles are drawn only in the frame's render pass.

#include "CGraphics_K.h"
#include "IKitParticleLibrary.h"
#include "ODim.h"
#include "eParticleGroup.h"
#include "pos2.h"

#include <string>

// One loaded particle file.
class OParticleBase {
public:
    OParticleBase() = default;
    ~OParticleBase();
    OParticleBase(const OParticleBase&) = delete;
    OParticleBase& operator=(const OParticleBase&) = delete;

    // Reads "effects/<name>.pfx" from the data folder and makes its textures; false when the
    // file is missing or refused.
    bool Load(const char* name, ParticleKit::IKitParticleLibrary* library);
    // A new instance of the file's first emitter; null when the file has no emitter.
    ParticleKit::IKitParticleEmitter* CreateInstance() const;

    ParticleKit::IKitFile* file = nullptr; // owned
    std::string name;                      // as passed to Load
};

// One running particle.
class OParticle {
public:
    // Seconds one advance moves a particle's clock, whatever the frame rate.
    static constexpr float STEP = 0.02f;

    OParticle(ParticleKit::IKitParticleEmitter* emitter, pos2 position, OParticleBase* prototype,
              eParticleGroup group);
    ~OParticle();
    OParticle(const OParticle&) = delete;
    OParticle& operator=(const OParticle&) = delete;

    // Advances one step unless paused; draws in the render pass, paused or not.
    void Render();
    // Emission on or off from the next advance; switching it on (unless paused) restarts the
    // clock the finished tests count from.
    void SetEnableNewParticles(bool on);
    // Finished: not paused, emitting, more than 5.0 s (mini-game: 2.0 s) since emission was
    // last switched on, and no live particle.
    bool IsParticleFinished() const { return IsFinishedAfter(5.0f); }
    bool IsMiniGameParticleFinished() const { return IsFinishedAfter(2.0f); }

    ParticleKit::IKitParticleEmitter* emitter; // owned
    float x, y;                                // screen pixels
    float time = 0;                            // the particle's clock, seconds
    bool emitting = true;
    float emissionStart = 0; // the clock when emission was last switched on
    OParticleBase* prototype;
    eParticleGroup group;
    bool paused = false;

private:
    bool IsFinishedAfter(float seconds) const;
};

class OParticleFrame {
public:
    OParticleFrame() = default;
    // Clears the running particles, destroys the prototypes and releases the library.
    ~OParticleFrame();
    OParticleFrame(const OParticleFrame&) = delete;
    OParticleFrame& operator=(const OParticleFrame&) = delete;

    // Makes the render device and the kit's library; once, before anything else.
    void Create();

    // The handle of the loaded prototype whose name equals name without regard to letter case,
    // else the file loaded now; -1 when it cannot be loaded (a later call tries again).
    int LoadParticlePrototype(const char* name);
    // A new particle of the prototype; -1 for an invalid prototype or a file with no emitter.
    int StartParticle(unsigned int prototype, pos2 position, eParticleGroup group);
    void SetPosition(int particle, pos2 position);
    // Emission off; the particle stays, and is never finished, until it is killed.
    void StopParticle(int particle);
    void RestartParticle(int particle);
    // True for an invalid handle.
    bool IsParticleFinished(int particle) const;
    bool IsMiniGameParticleFinished(int particle) const;
    // Always -1; a valid particle is destroyed and the caller's variable set to -1.
    int KillParticle(int& particle);
    void KillParticleGroup(eParticleGroup group);
    void KillFinishedParticlesFromParticleGroup(eParticleGroup group);
    // Advances and draws every particle of the group, in handle order.
    void Render(eParticleGroup group);
    // Particles started later are not paused.
    void Pause(eParticleGroup group);
    void UnPause(eParticleGroup group);
    // Destroys every running particle; prototype handles stay valid.
    void ClearRunningParticles();
    // Destroys every running particle and every prototype: the next load reads its file again.
    void UnloadPrototypes();

    // The running particle of a handle; null for an invalid one.
    const OParticle* GetParticle(int particle) const;
    ParticleKit::CGraphics_K* Device() const { return device; }

private:
    OParticle* Find(int particle) const;
    void Kill(int particle);
    // Calls f with the handle of every running particle of the group, from handle 0 upwards.
    template <typename F> void ForEachOfGroup(eParticleGroup group, F f) {
        for (int i = 0; i < particles.count; i++)
            if (particles.IsValid(i) && particles[i]->group == group)
                f(i);
    }

    ParticleKit::CGraphics_K* device = nullptr;          // owned
    ParticleKit::IKitParticleLibrary* library = nullptr; // owned
    ODim<OParticleBase*> prototypes;                     // owned
    ODim<OParticle*> particles;                          // owned
};

extern OParticleFrame gParticleFrame;
