#pragma once
// A longer text as lines of TrueType text gismos, wrapped at spaces to a maximum width; '^'
// forces a line break. The lines are children of the parent given to Create and belong to the
// box, which deletes them.

#include "OTrueTypeTextGismo.h"

#include <vector>

class OTrueTypeTextBox {
public:
    OTrueTypeTextBox() = default;
    ~OTrueTypeTextBox();
    OTrueTypeTextBox(const OTrueTypeTextBox&) = delete;
    OTrueTypeTextBox& operator=(const OTrueTypeTextBox&) = delete;

    // A text that fits within maxWidth and holds no '^' is one line at (x, y). Otherwise the
    // lines stand one line height apart below the lines the box already holds. A word wider
    // than maxWidth stands alone on its line, uncut.
    void Create(OGismo* parent, const char* text, kCol colour, const char* font, int size, float x,
                float y, unsigned maxWidth, int align);

    // Cuts the text at the bottom edge of its area (in the parent's coordinates): the lines
    // that reach below it are deleted, so the text never runs under what stands there.
    void CutAt(float bottom);

    std::vector<OTrueTypeTextGismo*> lines; // top line first
    size_t cutLines = 0;                    // lines CutAt deleted
    unsigned wrapWidth = 0;                 // the maxWidth of the last Create
};
