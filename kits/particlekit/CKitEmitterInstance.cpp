/*
 * Simulates and draws one emitter instance. The constructor starts run 0 for the instance's own
 * emitter. Prepare places every run from its offset curves and births particles into its layers.
 * Move ages, moves and culls the particles, turns the recorded deaths into sub-emitter runs and
 * drops finished runs. Render writes each layer's particles as textured quads in vertex-buffer
 * batches. Birth and MoveLayer share the count particles_, which never exceeds kMaxParticles, and
 * deaths_ carries death points from MoveLayer to the end of Move.
 */
#include "CKitEmitterInstance.h"

#include "CKitFile.h"
#include "KitParticleMapping.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ParticleKit {
namespace {

constexpr float kRadians = 3.14159265358979f / 180;
constexpr float kTurn = 2 * 3.14159265358979f;
// Four vertices make a quad, so one batch of kQuadsPerBatch quads fills at most kVertexBufferSize
// vertices.
constexpr size_t kQuadsPerBatch = KitGraphics::kVertexBufferSize / 4;

// A number the simulation can work with: NaN and infinities become 0, the rest stays
// within ± one million, so no file can drive a particle into overflow.
float Sane(float v) {
    return std::isfinite(v) ? std::clamp(v, -1e6f, 1e6f) : 0.0f;
}

// Each channel is clamped to 0..1 and rounded to 0..255. For (1, 0.5, 0, 1), 0.5 gives
// lround(127.5) = 128. RGBA order gives 0xFF0080FF, with red in the low byte. The other order
// gives 0xFFFF8000: alpha, red, green, blue from the high byte down.
uint32_t Pack(const sKitColor& c, bool rgba) {
    auto byte = [](float v) {
        return uint32_t(std::lround(std::clamp(Sane(v), 0.0f, 1.0f) * 255));
    };
    uint32_t r = byte(c.r), g = byte(c.g), b = byte(c.b), a = byte(c.a);
    return rgba ? r | g << 8 | b << 16 | a << 24 : a << 24 | r << 16 | g << 8 | b;
}

// One quad centred on (x, y), turned by angle, corners clockwise from the top left.
void WriteQuad(uint8_t* out, float x, float y, float half, float angle, uint32_t colour) {
    static constexpr float kCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Rotation and half-size are folded into c and s, so a corner (dx, dy) goes to (dx·c − dy·s,
    // dx·s + dy·c). With angle 0 and half 2 around (10, 10), the corners are (8, 8), (12, 8), (12,
    // 12), (8, 12).
    float c = std::cos(angle) * half, s = std::sin(angle) * half;
    for (const auto& corner : kCorners) {
        float dx = corner[0], dy = corner[1];
        float position[4] = {x + dx * c - dy * s, y + dx * s + dy * c, 0, 1};
        // Corner offsets of −1..1 map to texture coordinates 0..1, so the top left corner samples
        // (0, 0).
        float uv[2] = {(dx + 1) / 2, (dy + 1) / 2};
        // Each vertex holds four position floats at byte 0, the packed colour at byte 16 and two
        // uv floats at byte 20.
        std::memcpy(out, position, sizeof position);
        std::memcpy(out + 16, &colour, 4);
        std::memcpy(out + 20, uv, sizeof uv);
        out += KitGraphics::kVertexStride;
    }
}

} // namespace

// A duration of 0 takes kKitDefaultOneShotMs instead; 1500 gives 1.5 seconds.
float CKitEmitterInstance::OneShotTime(const CKitParticleEmitter& emitter) {
    uint32_t ms = emitter.values[KIT_EMITTER_DURATION];
    return float(ms ? ms : kKitDefaultOneShotMs) / 1000;
}

CKitEmitterInstance::CKitEmitterInstance(const CKitFile& file, const CKitParticleEmitter& emitter)
    : file_(file), emitter_(emitter), random_(file.Library().NextSeed()) {
    // A nonzero mode makes the instance one-shot for OneShotTime seconds; otherwise −1 marks it
    // endless.
    float emitting = emitter.values[KIT_EMITTER_MODE] != 0 ? OneShotTime(emitter) : -1;
    runs_.push_back(MakeRun(emitter, 0, 0, emitting));
}

CKitEmitterInstance::sRun CKitEmitterInstance::MakeRun(const CKitParticleEmitter& emitter, float x,
                                                       float y, float emitting) const {
    sRun run;
    run.emitter = &emitter;
    run.emitting = emitting;
    run.layers.resize(emitter.layers.size());
    Place(run, x, y);
    return run;
}

void CKitEmitterInstance::Place(sRun& run, float x, float y) const {
    run.originX = x;
    run.originY = y;
    // The current place is the origin plus the offset curves sampled at the run's own time;
    // non-finite samples count as 0.
    run.x = x + Sane(run.emitter->curves[KIT_EMITTER_OFFSET_X].Evaluate(run.time));
    run.y = y + Sane(run.emitter->curves[KIT_EMITTER_OFFSET_Y].Evaluate(run.time));
}

void CKitEmitterInstance::Move(float time, float step) {
    // The negated test also rejects a NaN step. Steps above one second are cut to one, so a long
    // stall cannot throw particles far.
    if (!(step > 0))
        return;
    step = std::min(step, 1.0f);
    // Run 0 takes its time from the caller, while sub-emitter runs keep their own clocks and
    // advance by the step.
    runs_[0].time = Sane(time);
    for (size_t r = 0; r < runs_.size(); r++) {
        sRun& run = runs_[r];
        if (r > 0)
            run.time += step;
        for (size_t l = 0; l < run.layers.size(); l++)
            MoveLayer(run, run.emitter->layers[l], run.layers[l], step);
    }
    // Sub-emitter runs that are done go; the particles that died start new ones.
    runs_.erase(std::remove_if(runs_.begin() + 1, runs_.end(),
                               [](const sRun& run) {
                                   // A sub-emitter run goes only when its emitting time is over
                                   // and every layer is empty. Run 0 is never removed, because the
                                   // erase starts at begin() + 1.
                                   return run.time >= run.emitting &&
                                          std::all_of(run.layers.begin(), run.layers.end(),
                                                      [](const sLayerState& s) {
                                                          return s.particles.empty();
                                                      });
                               }),
                runs_.end());
    // Deaths become runs after the erase, so a run started here lives at least until the next
    // Move. Each new run starts at time 0 at its death point. Once kMaxRuns runs exist, further
    // deaths start none.
    for (const sDeath& death : deaths_)
        for (const CKitParticleEmitter& sub : death.layer->subEmitters)
            if (runs_.size() < kMaxRuns)
                runs_.push_back(MakeRun(sub, death.x, death.y, OneShotTime(sub)));
    deaths_.clear();
}

void CKitEmitterInstance::MoveLayer(sRun& run, const CKitParticleLayer& layer, sLayerState& state,
                                    float step) {
    bool follow = layer.flags & KIT_LAYER_FOLLOW;
    const CKitParticleParam* curves = layer.curves;
    size_t kept = 0;
    // Each particle is copied and updated, and survivors are written back at index kept, which
    // never passes the current index. The vector is thus filtered in place without reallocating.
    for (sParticle p : state.particles) {
        p.age += step;
        // A particle with life 0 dies on its first Move, since step is above 0, so the age / life
        // below never divides by zero.
        if (p.age >= p.life) {
            // Deaths are recorded only when the last Prepare allowed emission and the layer has
            // sub-emitters. A following particle's position is made absolute by adding the run's
            // place.
            if (emit_ && !layer.subEmitters.empty())
                deaths_.push_back({&layer, follow ? run.x + p.x : p.x, follow ? run.y + p.y : p.y});
            continue;
        }
        // f is the age as a fraction of life, in [0, 1), and all layer curves are sampled at it.
        float f = p.age / p.life;
        p.vx = Sane(p.vx + Sane(curves[KIT_LAYER_WIND].Evaluate(f)) * step);
        p.vy = Sane(p.vy + Sane(curves[KIT_LAYER_GRAVITY].Evaluate(f)) * step);
        // Drag scales velocity by 1 − drag·step, clamped to 0..1. Drag 2 over a quarter second
        // keeps half the speed; drag 4 or more stops it.
        float keep = std::clamp(1 - Sane(curves[KIT_LAYER_DRAG].Evaluate(f)) * step, 0.0f, 1.0f);
        p.vx *= keep;
        p.vy *= keep;
        p.x = Sane(p.x + p.vx * step);
        p.y = Sane(p.y + p.vy * step);
        p.size = std::clamp(p.size + Sane(curves[KIT_LAYER_GROWTH].Evaluate(f)) * step, 0.0f, 1e6f);
        // fmod keeps the angle within one turn either way.
        p.angle = std::fmod(p.angle + p.spin * step, kTurn);
        state.particles[kept++] = p;
    }
    // The particles removed here leave the instance count.
    particles_ -= state.particles.size() - kept;
    state.particles.resize(kept);
}

// The z coordinate is unused. emit_ is kept so that MoveLayer records deaths only when emission
// was allowed.
void CKitEmitterInstance::Prepare(float time, float step, float x, float y, float, bool emit) {
    emit_ = emit;
    runs_[0].time = Sane(time);
    runs_[0].originX = Sane(x);
    runs_[0].originY = Sane(y);
    // Every run is placed anew from its origin. Run 0's origin comes from the caller, and
    // sub-emitter runs keep the point where they started. A run emits while it is endless
    // (negative emitting) or its time is before emitting ends.
    for (sRun& run : runs_) {
        Place(run, run.originX, run.originY);
        if (emit && step > 0 && (run.emitting < 0 || run.time < run.emitting))
            Emit(run, std::min(step, 1.0f));
    }
}

void CKitEmitterInstance::Emit(sRun& run, float step) {
    for (size_t l = 0; l < run.layers.size(); l++) {
        const CKitParticleLayer& layer = run.emitter->layers[l];
        sLayerState& state = run.layers[l];
        float rate =
            std::clamp(Sane(layer.curves[KIT_LAYER_RATE].Evaluate(run.time)), 0.0f, kMaxRate);
        // carry keeps the fractional particle between frames. A rate of 30 per second at 1/60 s
        // adds 0.5, so one particle is born every second frame.
        state.carry += rate * step;
        float due = std::floor(state.carry);
        state.carry -= due;
        // Births stop at the instance cap, and since particles_ never exceeds kMaxParticles the
        // subtraction cannot wrap. Births over the cap are lost rather than deferred, because
        // carry has already dropped them.
        size_t births = std::min(size_t(due), kMaxParticles - particles_);
        for (size_t i = 0; i < births; i++)
            Birth(run, layer, state);
    }
}

void CKitEmitterInstance::Birth(const sRun& run, const CKitParticleLayer& layer,
                                sLayerState& state) {
    auto at = [&](int curve) { return Sane(layer.curves[curve].Evaluate(run.time)); };
    auto spread = [&](int curve) { return at(curve) * random_.Symmetric(); };
    const CKitParticleParam* area = run.emitter->curves;
    bool follow = layer.flags & KIT_LAYER_FOLLOW;
    sParticle p{};
    // The birth point is spread over the emitter area, half its width and half its height each
    // way, scaled by a random symmetric factor. Following layers keep it relative to the run.
    // Other layers add the run's place, so their particles stay put when the emitter moves.
    p.x = Sane(area[KIT_EMITTER_AREA_WIDTH].Evaluate(run.time)) * 0.5f * random_.Symmetric();
    p.y = Sane(area[KIT_EMITTER_AREA_HEIGHT].Evaluate(run.time)) * 0.5f * random_.Symmetric();
    if (!follow) {
        p.x += run.x;
        p.y += run.y;
    }
    // Life is clamped to 0..kMaxLife, so every particle dies.
    p.life = std::clamp(at(KIT_LAYER_LIFE) + spread(KIT_LAYER_LIFE_VAR), 0.0f, kMaxLife);
    float speed = at(KIT_LAYER_SPEED) + spread(KIT_LAYER_SPEED_VAR);
    // Direction is in degrees, with the spread curve halved around it. With vx = sin and vy =
    // −cos, 0 degrees moves towards negative y and 90 towards positive x.
    float direction = (at(KIT_LAYER_DIRECTION) + 0.5f * spread(KIT_LAYER_SPREAD)) * kRadians;
    p.vx = std::sin(direction) * speed;
    p.vy = -std::cos(direction) * speed;
    p.size = std::max(0.0f, at(KIT_LAYER_SIZE) + spread(KIT_LAYER_SIZE_VAR));
    // Spin is given in degrees per second and stored in radians; the starting angle is only the
    // random part.
    p.spin = (at(KIT_LAYER_SPIN) + spread(KIT_LAYER_SPIN_VAR)) * kRadians;
    p.angle = spread(KIT_LAYER_ANGLE_VAR) * kRadians;
    state.particles.push_back(p);
    particles_++;
}

void CKitEmitterInstance::Render() {
    // Nothing is drawn without both a device and the library's vertex buffer.
    KitGraphics::IDevice* device = file_.Library().Device();
    KitGraphics::IVertexBuffer* buffer = file_.Library().VertexBuffer();
    if (!device || !buffer)
        return;
    bool rgba = device->IsRGBA();
    for (const sRun& run : runs_) {
        for (size_t l = 0; l < run.layers.size(); l++) {
            const CKitParticleLayer& layer = run.emitter->layers[l];
            const std::vector<sParticle>& particles = run.layers[l].particles;
            // A layer is skipped when its shape has no texture: index −1, a failed decode, or
            // before CreateTextures.
            KitGraphics::ITexture* texture = file_.ShapeTexture(layer.shape);
            if (particles.empty() || !texture)
                continue;
            bool follow = layer.flags & KIT_LAYER_FOLLOW;
            bool align = layer.flags & KIT_LAYER_ALIGN;
            uint32_t mode = layer.values[KIT_LAYER_BLEND];
            // Modes past KIT_BLEND_MULTIPLY fall back to additive blending, so any file value
            // picks a row of the table.
            const unsigned* blend =
                kKitBlendFactors[mode <= KIT_BLEND_MULTIPLY ? mode : uint32_t(KIT_BLEND_ADD)];
            device->SetTexture(0, texture);
            device->SetBlendFunc(blend[0], blend[1]);
            for (size_t first = 0; first < particles.size(); first += kQuadsPerBatch) {
                size_t count = std::min(kQuadsPerBatch, particles.size() - first);
                // A failed lock ends the whole render for this call.
                if (buffer->Lock() != 0)
                    return;
                auto* memory = static_cast<uint8_t*>(buffer->GetBuffer());
                for (size_t i = 0; i < count; i++) {
                    const sParticle& p = particles[first + i];
                    // Colour is sampled at the life fraction; life 0 samples the curve's start.
                    float f = p.life > 0 ? p.age / p.life : 0;
                    // Aligned particles turn with their velocity. atan2(vx, −vy) is 0 when moving
                    // towards negative y, matching the direction convention of Birth.
                    float angle = p.angle + (align ? std::atan2(p.vx, -p.vy) : 0);
                    // Quads fill the locked buffer from its start, four vertices each, with half
                    // the particle size as the half-width.
                    WriteQuad(memory + i * 4 * KitGraphics::kVertexStride,
                              follow ? run.x + p.x : p.x, follow ? run.y + p.y : p.y, p.size / 2,
                              angle, Pack(layer.color.Evaluate(f), rgba));
                }
                buffer->Unlock();
                device->RenderQuads(buffer, 0, unsigned(count), unsigned(4 * count - 1));
            }
        }
    }
}

} // namespace ParticleKit
