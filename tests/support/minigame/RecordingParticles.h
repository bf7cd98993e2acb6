#pragma once
// A particle front end for the mini-games that records every call instead of running
// particles. Particle files "load" when they exist in the data folder's "effects/"; particles get
// handles 0, 1, 2 ... (or nextHandle when a test sets it, to hand out a handle again); the
// finished tests answer from sets the test fills.

#include "OMiniGameParticles.h"

#include <set>
#include <string>
#include <vector>

struct sParticleCall {
    // "Load", "Start", "SetPosition", "Stop", "Restart", "Kill", "Render", "Pause", "UnPause",
    // "KillGroup", "KillFinished"
    std::string op;
    int handle = -1; // the particle, or the prototype loaded or started
    int group = -1;
    pos2 position{};
    std::string name{}; // loads

    // "Start 3 @100,100 g3" (prototype 3), "Kill 4" (particle 4), "Render g3"...
    std::string Text() const;
};

class RecordingParticles : public OMiniGameParticles {
public:
    int LoadParticlePrototype(const char* name) override;
    int StartParticle(int prototype, pos2 position, eParticleGroup group) override;
    void SetPosition(int particle, pos2 position) override;
    void StopParticle(int particle) override;
    void RestartParticle(int particle) override;
    void KillParticle(int particle) override;
    bool IsParticleFinished(int particle) override { return finished.count(particle) != 0; }
    bool IsMiniGameParticleFinished(int particle) override {
        return miniGameFinished.count(particle) != 0;
    }
    void Render(eParticleGroup group) override;
    void Pause(eParticleGroup group) override;
    void UnPause(eParticleGroup group) override;
    void KillParticleGroup(eParticleGroup group) override;
    void KillFinishedParticlesFromParticleGroup(eParticleGroup group) override;

    // The calls of one operation ("" for all), as Text(), oldest first.
    std::vector<std::string> Calls(const std::string& op = "") const;
    void Clear() { calls.clear(); }

    std::vector<sParticleCall> calls;
    std::vector<std::string> prototypes; // loaded names; a prototype is its index
    std::set<int> finished;
    std::set<int> miniGameFinished;
    int nextHandle = 0;

private:
    void Record(const char* op, int handle, int group = -1, pos2 position = {});
};

// Puts a recorder in gMiniGameParticles for the life of the object.
class ScopedParticleRecorder {
public:
    ScopedParticleRecorder() : saved(gMiniGameParticles) { gMiniGameParticles = &recorder; }
    ~ScopedParticleRecorder() { gMiniGameParticles = saved; }
    ScopedParticleRecorder(const ScopedParticleRecorder&) = delete;
    ScopedParticleRecorder& operator=(const ScopedParticleRecorder&) = delete;
    RecordingParticles* operator->() { return &recorder; }

    RecordingParticles recorder;

private:
    OMiniGameParticles* saved;
};
