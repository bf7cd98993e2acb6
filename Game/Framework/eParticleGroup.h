#pragma once
// The groups in which running particles are advanced, drawn, paused and cleared. Each drawing
// pass renders one group at its place in the draw order; 1 is not used.

enum eParticleGroup : int {
    PARTICLE_GROUP_MOUSE_TRAIL = 0, // the main loop, after the buttons
    PARTICLE_GROUP_WORLD = 2,       // buildings in the kingdom world; paused with the clock
    PARTICLE_GROUP_MINIGAME_1 = 3,  // mini-game effects, two layers
    PARTICLE_GROUP_MINIGAME_2 = 4,
    PARTICLE_GROUP_BUTTONS = 5, // button hover sparkles and the script particle
    PARTICLE_GROUP_BUILD_MENU = 6,
};
