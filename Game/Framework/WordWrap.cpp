/*
 * Greedy wrap: each round finds the nearer of the next space or '^', measures the text from the
 * line start to there, and keeps growing the line while candidates fit. A candidate that does not
 * fit, or a forced break, closes the line with the last fitting candidate, and the next line
 * starts after it. Trace for "aa bb cc", 10 px per char, maxWidth 50: "aa" fits; "aa bb" is 50 and
 * fails, so "aa" is a line; the same happens for "bb", then "cc".
 */
#include "WordWrap.h"

#include <algorithm>

std::vector<std::string> WordWrap(const std::string& text, unsigned maxWidth,
                                  const std::function<float(const std::string&)>& width) {
    std::vector<std::string> lines;
    const size_t end = text.size();
    size_t lineStart = 0; // where the current line begins
    size_t search = 0;    // where the search for the next break starts
    size_t next = 0;      // where the next line will begin
    unsigned accepted = 0;
    std::string line;
    for (;;) {
        const size_t caret = text.find('^', search);
        const size_t space = text.find(' ', search);
        const bool forced =
            caret != std::string::npos && (space == std::string::npos || caret < space);
        // Without a further break the candidate runs to the end of the text.
        const size_t breakAt = std::min(forced ? caret : space, end);
        const std::string candidate = text.substr(lineStart, breakAt - lineStart);
        search = breakAt == end ? end : breakAt + 1;

        const float candidateWidth = width(candidate);
        // Negative widths count as 0, and a width equal to maxWidth does not fit.
        const bool fits = maxWidth > (candidateWidth > 0 ? unsigned(candidateWidth) : 0u);
        if (fits || accepted == 0) {
            // A single word wider than the box takes the line anyway.
            line = candidate;
            next = search;
            // A too-wide first candidate leaves accepted at 0, so the line is closed at once.
            accepted += fits;
        }
        if (!forced && fits && search < end)
            continue;

        lines.push_back(line);
        // Empty text yields one empty line, and a trailing '^' adds no empty line.
        if (next >= end)
            return lines;
        lineStart = search = next;
        accepted = 0;
    }
}

size_t LinesAbove(size_t lines, int lineHeight, float top, float bottom) {
    if (lineHeight <= 0)
        return lines;
    const float room = bottom - top;
    // Also covers a bottom above the top.
    if (room < float(lineHeight))
        return 0;
    // The ratio is truncated: a room of 87 with lineHeight 24 keeps 3 lines.
    return std::min(lines, size_t(room / float(lineHeight)));
}
