#include "KIniReader.h"

#include "KResource.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Lines are read in pieces of at most this many characters; patterns are at most one less.
constexpr size_t kLine = 255;

bool isLineBreak(char c) {
    return c == '\r' || c == '\n';
}
} // namespace

bool KIniReader::setIni(const char* path) {
    _text.clear();
    _length = 0;
    std::vector<unsigned char> bytes;
    if (!path || KResource::readWholeFile(path, bytes) != K_RES_OK)
        return false;
    try {
        _text.reserve(bytes.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    _text.assign(bytes.begin(), bytes.end());
    _text.push_back('\0');
    _length = long(bytes.size());
    return true;
}

bool KIniReader::setIni(const char* text, long length) {
    _text.clear();
    _length = 0;
    if (!text || length < 0)
        return false;
    try {
        _text.reserve(size_t(length) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    _text.assign(text, text + length);
    _text.push_back('\0');
    _length = length;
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
    snprintf(sectionPattern, sizeof sectionPattern, "[%s]", section);
    snprintf(keyPattern, sizeof keyPattern, "%s=", key);
    const size_t sectionLength = strlen(sectionPattern), keyLength = strlen(keyPattern);

    bool inSection = false;
    const char* p = _text.data();
    const char* const end = p + _length; // a NUL in the text ends it as well
    while (p < end && *p) {
        size_t n = 0;
        while (n < kLine && p + n < end && p[n] && !isLineBreak(p[n]))
            n++;
        const char* line = p;
        p += n;
        while (p < end && isLineBreak(*p))
            p++;

        if (!inSection) {
            inSection = n >= sectionLength && memcmp(line, sectionPattern, sectionLength) == 0;
        } else if (line[0] == '[') {
            return false;
        } else if (n >= keyLength && memcmp(line, keyPattern, keyLength) == 0) {
            size_t valueLength = std::min(n - keyLength, size_t(outSize - 1));
            memcpy(out, line + keyLength, valueLength);
            out[valueLength] = '\0';
            return true;
        }
    }
    return false;
}

long KIniReader::getValue(const char* section, const char* key, long defaultValue) const {
    if (!isLoaded())
        return 0;
    char value[kValueBuffer];
    if (!getString(section, key, value, kValueBuffer))
        return defaultValue;
    long v = strtol(value, nullptr, 10);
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
