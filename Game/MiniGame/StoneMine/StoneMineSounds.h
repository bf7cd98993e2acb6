#pragma once
// The rows of the stone mine's sound table that its world plays (0 and 1, the music and the
// ambient loop, play while the world exists).

enum eStoneMineSound : int {
    STONEMINE_SOUND_BOUNCE = 2, // the launch, and the ball off a wall, the ceiling or the cart
    STONEMINE_SOUND_CAUGHT = 3,
    STONEMINE_SOUND_BLAST = 4, // an explosion, a brick broken
    STONEMINE_SOUND_LOST = 5,  // a scoring stone lost on the ground
    STONEMINE_SOUND_DAMAGED = 6,
    STONEMINE_SOUND_KILLED = 7,
    STONEMINE_SOUND_KNOCK = 8, // a brick hit, a bonus landed
    STONEMINE_SOUND_LANDED = 9,
};
