#pragma once
// The draw queue's vocabulary, shared by the queue (KDrawQueue) and the parts that plan its
// flushes (KRunMerge, KRunCopy, KPixelGrid): how it holds its quads (KVertexLayout,
// KQuadArrays), the rectangle of pixels each quad can touch (KGridRect, with the one rule for
// when two rectangles overlap) and the runs that a change of state closes (KQueuedRun). Pure:
// no OpenGL.

// The queue's arrays, one for each attribute of a vertex: a position of x, y, z; a colour of
// r, g, b, a; a texture coordinate of s, t. Four vertices a quad, in a blit's corner order.
struct KVertexLayout {
    static constexpr int kPositionFloats = 3;
    static constexpr int kColourFloats = 4;
    static constexpr int kTexCoordFloats = 2;
    static constexpr int kQuadVertices = 4;
    // A quad's floats in each array.
    static constexpr int kQuadPositionFloats = kQuadVertices * kPositionFloats;
    static constexpr int kQuadColourFloats = kQuadVertices * kColourFloats;
    static constexpr int kQuadTexCoordFloats = kQuadVertices * kTexCoordFloats;
};

// Quads as the queue holds them, in the arrays of KVertexLayout.
struct KQuadArrays {
    const float* vertices = nullptr;
    const float* colours = nullptr;
    const float* texCoords = nullptr;
};

// A rectangle of pixels (or of a texture's texels), half open: [x1, x2) x [y1, y2). Empty when
// it holds none.
struct KGridRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    // The pixels a quad with these corners (x, y pairs in the projection, on the pixel grid)
    // can touch, floor to ceiling: empty when every corner has the same whole x, or the same
    // whole y (a quad of no pixels); everything() for corners far outside any screen or not
    // numbers, which tell nothing of where it lies.
    static KGridRect around(const float xy[8]);
    // Holds every pixel a quad can touch; its area still fits a long.
    static constexpr KGridRect everything() { return {-kFar, -kFar, kFar, kFar}; }

    bool empty() const { return x2 <= x1 || y2 <= y1; }
    long area() const { return empty() ? 0 : (long(x2) - x1) * (long(y2) - y1); }
    // Some pixel lies in both. An empty rectangle overlaps nothing, itself included; rectangles
    // that only touch along an edge do not overlap.
    bool overlaps(const KGridRect& other) const {
        return !empty() && !other.empty() && x1 < other.x2 && other.x1 < x2 && y1 < other.y2 &&
               other.y1 < y2;
    }
    bool operator==(const KGridRect&) const = default;

    static constexpr int kFar = 1 << 30;
};

// A run of queued quads that a change of texture, blending or texture target closed: it waits,
// with the state it is drawn in, for the queue to be drawn.
struct KQueuedRun {
    int first = 0; // its vertices, KVertexLayout::kQuadVertices a quad
    int count = 0;
    unsigned target = 0;
    unsigned texture = 0;
    unsigned filter = 0;
    unsigned blendOn = 0; // 0, 1, or unknown
    unsigned source = 0;
    unsigned destination = 0;
    bool opaque = false;          // paints over the screen however it is sampled
    bool opaqueOnCentres = false; // the same when sampled on texel centres
    bool onTexelCentres = false;
    bool white = false;

    // Its quads, as indices into the queue.
    int firstQuad() const { return first / KVertexLayout::kQuadVertices; }
    int endQuad() const { return (first + count) / KVertexLayout::kQuadVertices; }
    int quads() const { return count / KVertexLayout::kQuadVertices; }
};
