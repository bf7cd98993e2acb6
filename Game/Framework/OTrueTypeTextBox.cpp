/*
 * Builds a text box as heap-allocated line gismos and trims it. Create measures the whole text
 * with a throwaway OTrueTypeText, then either places it as one gismo or lets WordWrap measure
 * candidates through that same text. CutAt passes the top line's height and y to LinesAbove and
 * deletes the lines from the bottom up to that count. The destructor deletes every line still
 * held.
 */
#include "OTrueTypeTextBox.h"

#include "OTrueTypeTextGismo.h"
#include "WordWrap.h"

#include <string>

OTrueTypeTextBox::~OTrueTypeTextBox() {
    for (OTrueTypeTextGismo* line : lines)
        delete line;
    lines.clear();
}

void OTrueTypeTextBox::Create(OGismo* parent, const char* text, kCol colour, const char* font,
                              int size, float x, float y, unsigned maxWidth, int align) {
    const std::string all = text ? text : "";
    wrapWidth = maxWidth;
    OTrueTypeText measure;
    measure.Create(all.c_str(), colour, font, size);
    // Truncated to int; it is 0 without a font, so wrapped lines would then all stack at y.
    const int lineHeight = int(measure.GetHeight());
    auto addLine = [&](const std::string& line, float lineY) {
        auto* gismo = new OTrueTypeTextGismo;
        gismo->Create(parent, line.c_str(), colour, font, size, x, lineY, align);
        lines.push_back(gismo);
    };

    // Strict comparison: a text exactly maxWidth wide takes the wrap path.
    if (float(maxWidth) > measure.GetWidth() && all.find('^') == std::string::npos) {
        addLine(all, y);
    } else {
        auto width = [&measure](const std::string& candidate) {
            measure.SetText(candidate.c_str());
            return measure.GetWidth();
        };
        for (const std::string& line : WordWrap(all, maxWidth, width))
            addLine(line, y + float(int(lines.size()) * lineHeight));
    }
    // Clears only the measuring text; the shared font stays loaded.
    measure.Release();
}

void OTrueTypeTextBox::CutAt(float bottom) {
    if (lines.empty())
        return;
    const OTrueTypeTextGismo* top = lines.front();
    // Every line is taken to be as tall as the top one.
    const size_t kept = LinesAbove(lines.size(), top->height, top->y, bottom);
    for (size_t i = kept; i < lines.size(); i++)
        delete lines[i];
    cutLines += lines.size() - kept;
    lines.resize(kept);
}
