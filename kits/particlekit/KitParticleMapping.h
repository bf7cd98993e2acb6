#pragma once
// What the curves, values and switches of a particle file drive in our simulation. A file
// fixes every curve's keys but not their meaning: this header alone gives it. Curves and values
// are numbered in file order (CKitParticleEmitter.h); those not listed drive nothing and are
// kept for the file's sake. README.md describes the simulation in words.

namespace ParticleKit {

// Emitter curves, over the run's time in seconds.
enum eKitEmitterCurve {
    KIT_EMITTER_OFFSET_X = 0,    // pixels the emitter stands right of its position
    KIT_EMITTER_OFFSET_Y = 1,    // pixels it stands below its position
    KIT_EMITTER_AREA_WIDTH = 2,  // particles are born anywhere in an area this many pixels wide
    KIT_EMITTER_AREA_HEIGHT = 3, // and this many high, centred on the emitter
};

// Emitter values.
enum eKitEmitterValue {
    KIT_EMITTER_MODE = 0,     // 0 endless, anything else one-shot
    KIT_EMITTER_DURATION = 1, // a one-shot emitter's emitting time in ms; 0 gives the default
};
inline constexpr unsigned kKitDefaultOneShotMs = 1000;

// Layer curves. A new particle takes the birth curves at the run's time (seconds); the life
// curves act on each living particle at its age as a fraction of its life (0 to 1).
enum eKitLayerCurve {
    KIT_LAYER_RATE = 0,       // birth: particles per second
    KIT_LAYER_LIFE = 1,       // birth: seconds a particle lives
    KIT_LAYER_LIFE_VAR = 2,   // birth: ± random seconds
    KIT_LAYER_SPEED = 3,      // birth: pixels per second
    KIT_LAYER_SPEED_VAR = 4,  // birth: ± random pixels per second
    KIT_LAYER_DIRECTION = 5,  // birth: degrees, 0 up, clockwise
    KIT_LAYER_SPREAD = 6,     // birth: degrees of the cone around the direction
    KIT_LAYER_SIZE = 7,       // birth: pixels (width and height of the quad)
    KIT_LAYER_SIZE_VAR = 8,   // birth: ± random pixels
    KIT_LAYER_SPIN = 9,       // birth: degrees per second
    KIT_LAYER_SPIN_VAR = 10,  // birth: ± random degrees per second
    KIT_LAYER_ANGLE_VAR = 11, // birth: ± random degrees of the starting angle
    KIT_LAYER_GROWTH = 12,    // life: pixels per second the size changes by
    KIT_LAYER_GRAVITY = 13,   // life: pixels per second² downwards
    KIT_LAYER_WIND = 14,      // life: pixels per second² to the right
    KIT_LAYER_DRAG = 15,      // life: fraction of the speed lost per second
};
// The layer's colour curve gives red, green, blue and alpha over the particle's life.

// Layer values.
enum eKitLayerValue {
    KIT_LAYER_BLEND = 0, // how quads blend: one of eKitBlendMode; other values add
};
// Blend modes and the device's blend factors for them (source, destination).
enum eKitBlendMode {
    KIT_BLEND_ADD = 0,      // source alpha, one
    KIT_BLEND_ALPHA = 1,    // source alpha, one minus source alpha
    KIT_BLEND_MULTIPLY = 2, // destination colour, zero
};
inline constexpr unsigned kKitBlendFactors[3][2] = {{4, 1}, {4, 5}, {2, 0}};

// Layer switches (flag bits); bit 2 drives nothing.
enum eKitLayerFlag {
    KIT_LAYER_FOLLOW = 1, // particles move with the emitter after birth
    KIT_LAYER_ALIGN = 2,  // a particle turns to its direction of motion (plus its own angle)
};

// A layer's sub-emitters run once, one-shot, wherever one of the layer's particles dies.

// The names the particle writer and dump tool give them.
struct sKitMappingName {
    const char* name;
    int index;
};
inline constexpr sKitMappingName kKitEmitterCurveNames[] = {
    {"offset_x", KIT_EMITTER_OFFSET_X},
    {"offset_y", KIT_EMITTER_OFFSET_Y},
    {"area_width", KIT_EMITTER_AREA_WIDTH},
    {"area_height", KIT_EMITTER_AREA_HEIGHT},
};
inline constexpr sKitMappingName kKitEmitterValueNames[] = {
    {"mode", KIT_EMITTER_MODE},
    {"duration", KIT_EMITTER_DURATION},
};
inline constexpr sKitMappingName kKitLayerCurveNames[] = {
    {"rate", KIT_LAYER_RATE},           {"life", KIT_LAYER_LIFE},
    {"life_var", KIT_LAYER_LIFE_VAR},   {"speed", KIT_LAYER_SPEED},
    {"speed_var", KIT_LAYER_SPEED_VAR}, {"direction", KIT_LAYER_DIRECTION},
    {"spread", KIT_LAYER_SPREAD},       {"size", KIT_LAYER_SIZE},
    {"size_var", KIT_LAYER_SIZE_VAR},   {"spin", KIT_LAYER_SPIN},
    {"spin_var", KIT_LAYER_SPIN_VAR},   {"angle_var", KIT_LAYER_ANGLE_VAR},
    {"growth", KIT_LAYER_GROWTH},       {"gravity", KIT_LAYER_GRAVITY},
    {"wind", KIT_LAYER_WIND},           {"drag", KIT_LAYER_DRAG},
};
inline constexpr sKitMappingName kKitLayerValueNames[] = {
    {"blend", KIT_LAYER_BLEND},
};

} // namespace ParticleKit
