#include "KAlertLines.h"

#include <algorithm>
#include <vector>

namespace {

bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length in bytes of the character that starts at `at`: its first byte and the
// continuation bytes behind it.
size_t characterLength(std::string_view text, size_t at) {
    size_t end = at + 1;
    while (end < text.size() && end - at < 4 && isContinuation(text[end]))
        end++;
    return end - at;
}

size_t characterColumns(std::string_view character) {
    const auto first = static_cast<unsigned char>(character[0]);
    if (first < 0xC0 || character.size() == 1)
        return 1;
    const unsigned bits = character.size() == 2 ? 0x1F : character.size() == 3 ? 0x0F : 0x07;
    unsigned long codePoint = first & bits;
    for (char c : character.substr(1))
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(c) & 0x3F);
    return codePoint >= 0x1100 ? 2 : 1;
}

// The bytes of the longest start of word that takes at most `columns` columns; at least one
// character, so that a line always takes something.
size_t fittingBytes(std::string_view word, size_t columns) {
    size_t bytes = 0, used = 0;
    while (bytes < word.size()) {
        const size_t length = characterLength(word, bytes);
        used += characterColumns(word.substr(bytes, length));
        if (used > columns && bytes > 0)
            break;
        bytes += length;
    }
    return bytes;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Adds the lines of one line of the text (no '\n' in it) to `out`.
void breakLine(std::string_view line, size_t columns, std::vector<std::string>& out) {
    std::string current;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && isBlank(line[at]))
            at++;
        if (at == line.size())
            break;
        size_t end = at;
        while (end < line.size() && !isBlank(line[end]))
            end++;
        std::string_view word = line.substr(at, end - at);
        at = end;
        const size_t wordColumns = AlertColumns(word);
        if (!current.empty() && AlertColumns(current) + 1 + wordColumns <= columns) {
            current += ' ';
            current += word;
            continue;
        }
        if (!current.empty())
            out.push_back(current);
        // A word longer than a line goes on in lines of its own, cut after a '/' where it can.
        while (AlertColumns(word) > columns) {
            size_t cut = fittingBytes(word, columns);
            const size_t slash = word.substr(0, cut).rfind('/');
            if (slash != std::string_view::npos && slash > 0)
                cut = slash + 1;
            out.emplace_back(word.substr(0, cut));
            word.remove_prefix(cut);
        }
        current = word;
    }
    out.push_back(current);
}

} // namespace

size_t AlertColumns(std::string_view text) {
    size_t columns = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t length = characterLength(text, at);
        columns += characterColumns(text.substr(at, length));
        at += length;
    }
    return columns;
}

std::string AlertLines(std::string_view text, size_t columns, size_t lines) {
    columns = std::max<size_t>(columns, 5);
    lines = std::max<size_t>(lines, 1);
    std::vector<std::string> out;
    for (size_t start = 0;;) {
        const size_t newline = text.find('\n', start);
        breakLine(text.substr(start, newline - start), columns, out);
        if (newline == std::string_view::npos)
            break;
        start = newline + 1;
    }
    if (out.size() > lines) {
        out.resize(lines);
        std::string& last = out.back();
        last.resize(fittingBytes(last, columns - 3));
        last += "...";
    }
    std::string joined;
    for (size_t i = 0; i < out.size(); i++)
        joined += (i ? "\n" : "") + out[i];
    return joined;
}
