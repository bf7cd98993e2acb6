#pragma once
// A point in world coordinates: x and y in pixels of the layout, z above the ground.

struct pos3 {
    float x = 0;
    float y = 0;
    float z = 0;
};
