/*
 * Loads INI text into one buffer, cuts it into lines, and builds sorted indexes of section names
 * and key names so that a look-up is a binary search rather than a scan. load clears every index,
 * copies the text, and calls index. getString builds the patterns "[section]" and "key=", finds
 * the block through findBlock, and finds the line within it through findLine. getValue and
 * getFloatValue read the value through getString and parse it. A name holding ']' or '=', or one
 * too long for its pattern, falls back to a line-by-line prefix match.
 */
#include "KIniReader.h"

#include "KReadCaps.h"
#include "KResource.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {
// Lines are read in pieces of at most this many characters; patterns are at most one less.
constexpr size_t kLine = 255;

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// open, name and close in out, cut at kLine - 1 characters as a printf would cut them
// (lookups are many, and this is far cheaper).
void makePattern(char (&out)[kLine], char open, const char* name, char close) {
    // Example: open '[', name "abc", close ']' gives "[abc]". A 260-character name gives '[' and
    // 253 characters with no close; findBlock sees the length mismatch and scans instead.
    size_t n = 0;
    if (open)
        out[n++] = open;
    const size_t nameLength = strnlen(name, kLine - 1 - n);
    memcpy(out + n, name, nameLength);
    n += nameLength;
    if (n < kLine - 1)
        out[n++] = close;
    out[n] = '\0';
}
} // namespace

bool KIniReader::setIni(const char* path, KFileNeed need) {
    std::vector<unsigned char> bytes;
    // load(nullptr, 0) clears any earlier text, so a failed load never leaves the old file
    // readable.
    if (!path || !KResource::loadFile(path, bytes, KReadCaps::kIniBytes, need))
        return load(nullptr, 0);
    return load(bytes.data(), bytes.size());
}

bool KIniReader::setIni(const char* text, long length) {
    if (!text || length < 0)
        return load(nullptr, 0);
    return load(reinterpret_cast<const unsigned char*>(text), size_t(length));
}

bool KIniReader::load(const unsigned char* text, size_t length) {
    _text.clear();
    _length = 0;
    _lines.clear();
    _blocks.clear();
    _sections.clear();
    _keys.clear();
    if (!text)
        return false;
    try {
        // Reserving first means the NUL push cannot reallocate after a partial copy.
        _text.reserve(length + 1);
        _text.assign(text, text + length);
        _text.push_back('\0');
        _length = strlen(_text.data()); // a NUL in the text ends it
        index();
    } catch (const std::bad_alloc&) {
        // Called again with nullptr to clear whatever index was half built; it returns false.
        return load(nullptr, 0);
    }
    return true;
}

void KIniReader::index() {
    const char* text = _text.data();
    // Each line is at most kLine characters: a 600-character line becomes lines of 255, 255 and
    // 90. A run such as "\r\n\r\n" is skipped whole, so "a\r\n\r\nb" gives the two lines "a" and
    // "b".
    for (size_t p = 0; p < _length;) {
        size_t n = 0;
        while (n < kLine && p + n < _length && !isLineBreak(text[p + n]))
            n++;
        _lines.push_back({p, n});
        p += n;
        while (p < _length && isLineBreak(text[p]))
            p++;
    }

    for (size_t i = 0; i < _lines.size(); i++) {
        const Span& line = _lines[i];
        if (line.length > 0 && text[line.start] == '[') {
            // A header closes the previous block at its own index; the last block keeps the end of
            // all lines.
            if (!_blocks.empty())
                _blocks.back().end = i;
            _blocks.push_back({i, _lines.size()});
            auto close = static_cast<const char*>(memchr(text + line.start, ']', line.length));
            // A header with no ']' still starts a block but has no name in the index, so only the
            // line-by-line search can find it.
            if (close)
                _sections.push_back({{line.start + 1, size_t(close - text) - line.start - 1},
                                     _blocks.size() - 1,
                                     i});
        } else if (!_blocks.empty()) {
            auto equals = static_cast<const char*>(memchr(text + line.start, '=', line.length));
            if (equals)
                _keys.push_back(
                    {{line.start, size_t(equals - text) - line.start}, _blocks.size() - 1, i});
        }
    }

    // Compares the bytes and then the length, so "ab" sorts before "abc".
    auto lessName = [text](const Span& a, const Span& b) {
        int c = memcmp(text + a.start, text + b.start, std::min(a.length, b.length));
        return c != 0 ? c < 0 : a.length < b.length;
    };
    // A stable sort keeps duplicates in file order, so lower_bound lands on the first one in the
    // file, as the line-by-line search would.
    std::stable_sort(_sections.begin(), _sections.end(),
                     [&](const Name& a, const Name& b) { return lessName(a.name, b.name); });
    std::stable_sort(_keys.begin(), _keys.end(), [&](const Name& a, const Name& b) {
        return a.block != b.block ? a.block < b.block : lessName(a.name, b.name);
    });
}

int KIniReader::compare(const Span& a, const char* b, size_t length) const {
    int c = memcmp(_text.data() + a.start, b, std::min(a.length, length));
    // Three-way: equal bytes over the shorter length and then a shorter span sorts first.
    return c != 0 ? c : a.length < length ? -1 : a.length > length ? 1 : 0;
}

bool KIniReader::startsWith(const Span& line, const char* pattern, size_t length) const {
    return line.length >= length && memcmp(_text.data() + line.start, pattern, length) == 0;
}

bool KIniReader::findBlock(const char* section, const char* pattern, size_t& block) const {
    const size_t length = strlen(pattern);
    // A name that holds ']', or whose pattern was cut short, is looked for line by line.
    if (strchr(section, ']') || length != strlen(section) + 2) {
        for (block = 0; block < _blocks.size(); block++)
            if (startsWith(_lines[_blocks[block].header], pattern, length))
                return true;
        return false;
    }
    // Here length - 2 is strlen(section), so the index name must equal the section exactly. A
    // header "[abc]xyz" has the index name "abc", the same lines the prefix match on "[abc]" would
    // accept.
    auto first = std::lower_bound(_sections.begin(), _sections.end(), section,
                                  [this, length](const Name& a, const char* name) {
                                      return compare(a.name, name, length - 2) < 0;
                                  });
    if (first == _sections.end() || compare(first->name, section, length - 2) != 0)
        return false;
    block = first->block;
    return true;
}

bool KIniReader::findLine(size_t block, const char* key, const char* pattern, size_t& line) const {
    const size_t length = strlen(pattern);
    // A name that holds '=', or whose pattern was cut short, is looked for line by line.
    if (strchr(key, '=') || length != strlen(key) + 1) {
        for (line = _blocks[block].header + 1; line < _blocks[block].end; line++)
            if (startsWith(_lines[line], pattern, length))
                return true;
        return false;
    }
    // Keys are sorted by block first, so the search is confined to this block's keys; length - 1
    // is strlen(key).
    auto first = std::lower_bound(_keys.begin(), _keys.end(), std::make_pair(block, key),
                                  [this, length](const Name& a, std::pair<size_t, const char*> b) {
                                      return a.block != b.first
                                                 ? a.block < b.first
                                                 : compare(a.name, b.second, length - 1) < 0;
                                  });
    if (first == _keys.end() || first->block != block || compare(first->name, key, length - 1) != 0)
        return false;
    line = first->line;
    return true;
}

bool KIniReader::getString(const char* section, const char* key, char* out, long outSize) const {
    if (!out)
        return false;
    if (outSize > 0)
        memset(out, 0, size_t(outSize));
    if (outSize < 2 || !isLoaded() || !section || !key)
        return false;

    char sectionPattern[kLine], keyPattern[kLine];
    makePattern(sectionPattern, '[', section, ']');
    makePattern(keyPattern, '\0', key, '=');
    size_t block = 0, line = 0;
    if (!findBlock(section, sectionPattern, block) || !findLine(block, key, keyPattern, line))
        return false;
    const Span& found = _lines[line];
    const size_t keyLength = strlen(keyPattern);
    // The line begins with the pattern, so the subtraction cannot underflow. Example: line
    // "speed=12" (8) minus "speed=" (6) gives the 2 characters "12". A value is also never longer
    // than its 255-character line piece.
    const size_t valueLength = std::min(found.length - keyLength, size_t(outSize - 1));
    memcpy(out, _text.data() + found.start + keyLength, valueLength);
    out[valueLength] = '\0';
    return true;
}

long KIniReader::getValue(const char* section, const char* key, long defaultValue) const {
    // Nothing loaded gives 0, not defaultValue.
    if (!isLoaded())
        return 0;
    char value[kValueBuffer];
    if (!getString(section, key, value, kValueBuffer))
        return defaultValue;
    long v = strtol(value, nullptr, 10);
    // long may be wider than int, so 5000000000 saturates to INT_MAX.
    return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v;
}

float KIniReader::getFloatValue(const char* section, const char* key, float defaultValue) const {
    if (!isLoaded())
        return 0;
    char value[kValueBuffer];
    if (!getString(section, key, value, kValueBuffer))
        return defaultValue;
    return float(strtod(value, nullptr));
}
