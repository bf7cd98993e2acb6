#pragma once
// One running emitter: its own run and the one-shot runs its sub-emitters start, each with the
// particles of every layer. The mapping of curves to quantities is in KitParticleMapping.h.

#include "CKitParticleEmitter.h"
#include "CKitRandom.h"
#include "IKitParticleLibrary.h"

#include <cstddef>
#include <vector>

namespace ParticleKit {

class CKitFile;

class CKitEmitterInstance : public IKitParticleEmitter {
public:
    // Live particles of one instance, all runs together; births beyond it are dropped.
    static constexpr size_t kMaxParticles = 4096;
    // Sub-emitter runs alive at once; deaths beyond it start none.
    static constexpr size_t kMaxRuns = 256;
    // A particle lives at most this long (seconds), so every one-shot effect ends.
    static constexpr float kMaxLife = 60;
    // Particles one layer may be asked to emit per second.
    static constexpr float kMaxRate = 10000;

    CKitEmitterInstance(const CKitFile& file, const CKitParticleEmitter& emitter);

    const char* GetName() const override { return emitter_.name.c_str(); }
    void Move(float time, float step) override;
    void Prepare(float time, float step, float x, float y, float z, bool emit) override;
    void Render() override;
    bool HasParticles() const override { return particles_ > 0; }

    // Seconds a one-shot run of the emitter emits (its own emitter when one-shot, and every
    // sub-emitter run).
    static float OneShotTime(const CKitParticleEmitter& emitter);

private:
    struct sParticle {
        float x, y; // relative to the run's emitter for following layers, else absolute
        float vx, vy;
        float age, life;
        float size, angle, spin;
    };
    struct sLayerState {
        std::vector<sParticle> particles;
        float carry = 0; // the part of a particle due but not yet born
    };
    struct sRun {
        const CKitParticleEmitter* emitter;
        float time = 0;
        float originX = 0, originY = 0; // where a sub-emitter's run was started
        float x = 0, y = 0;             // the emitter's place now
        float emitting = 0;             // seconds it emits; negative: endless
        std::vector<sLayerState> layers;
    };
    struct sDeath {
        const CKitParticleLayer* layer;
        float x, y;
    };

    sRun MakeRun(const CKitParticleEmitter& emitter, float x, float y, float emitting) const;
    void Place(sRun& run, float x, float y) const;
    void Emit(sRun& run, float step);
    void Birth(const sRun& run, const CKitParticleLayer& layer, sLayerState& state);
    void MoveLayer(sRun& run, const CKitParticleLayer& layer, sLayerState& state, float step);

    const CKitFile& file_;
    const CKitParticleEmitter& emitter_;
    CKitRandom random_;
    std::vector<sRun> runs_; // runs_[0] is the instance's own emitter
    std::vector<sDeath> deaths_;
    size_t particles_ = 0;
    bool emit_ = true;
};

} // namespace ParticleKit
