#pragma once
// Where the view puts whole units: on the pixel grid, one unit is one pixel, possibly flipped in
// y, and a quad whose corners are whole units covers whole pixels. The draw queue asks before it
// joins, copies or samples a run the cheaper way, all of which need the grid.

struct KPixelGrid {
    double origin[2] = {0, 0}; // the window position of the projection's origin
    double flip = 1;           // -1 when the projection's y runs down the window
    int viewport[4] = {0, 0, 0, 0};

    // The current view's grid, from OpenGL's matrices and viewport: true when the view maps
    // whole units onto whole pixels one to one.
    static bool read(KPixelGrid& grid);
    // Every corner of the vertices (the queue's positions, KVertexLayout) lies inside the
    // viewport, so that no quad of them is clipped.
    bool inside(const float* vertices, int count) const;
    // The window position of vertex v of the vertices (the queue's positions), into out[0],
    // out[1].
    void window(const float* vertices, int v, float out[2]) const;
};
