#include "OTrueTypeTextBox.h"

#include "OTrueTypeTextGismo.h"

#include <algorithm>
#include <string>

OTrueTypeTextBox::~OTrueTypeTextBox() {
    for (OTrueTypeTextGismo* line : lines)
        delete line;
    lines.clear();
}

void OTrueTypeTextBox::Create(OGismo* parent, const char* text, kCol colour, const char* font,
                              int size, float x, float y, unsigned maxWidth, int align) {
    const std::string all = text ? text : "";
    OTrueTypeText measure;
    measure.Create(all.c_str(), colour, font, size);
    const int lineHeight = int(measure.GetHeight());
    auto addLine = [&](const std::string& line, float lineY) {
        auto* gismo = new OTrueTypeTextGismo;
        gismo->Create(parent, line.c_str(), colour, font, size, x, lineY, align);
        lines.push_back(gismo);
    };

    if (float(maxWidth) > measure.GetWidth() && all.find('^') == std::string::npos) {
        addLine(all, y);
        measure.Release();
        return;
    }

    const size_t end = all.size();
    size_t lineStart = 0; // where the current line begins
    size_t search = 0;    // where the search for the next break starts
    size_t next = 0;      // where the next line will begin
    unsigned accepted = 0;
    std::string line;
    for (;;) {
        const size_t caret = all.find('^', search);
        const size_t space = all.find(' ', search);
        const bool forced =
            caret != std::string::npos && (space == std::string::npos || caret < space);
        const size_t breakAt = std::min(forced ? caret : space, end);
        const std::string candidate = all.substr(lineStart, breakAt - lineStart);
        search = breakAt == end ? end : breakAt + 1;

        measure.SetText(candidate.c_str());
        const float width = measure.GetWidth();
        const bool fits = maxWidth > (width > 0 ? unsigned(width) : 0u);
        if (fits || accepted == 0) {
            // A single word wider than the box takes the line anyway.
            line = candidate;
            next = search;
            accepted += fits;
        }
        if (!forced && fits && search < end)
            continue;

        addLine(line, y + float(int(lines.size()) * lineHeight));
        if (next >= end)
            break;
        lineStart = search = next;
        accepted = 0;
    }
    measure.Release();
}
