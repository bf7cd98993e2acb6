#include "OSaveWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

namespace {

// Room for any value's line: a float's integer digits (39 at most), its sign, point and six
// decimals, and the line break.
constexpr size_t LINE_ROOM = 64;

} // namespace

// The values are formatted with the standard's conversions, which give the C locale's printf
// text ("%d", "%llu", "%f") without its parsing of a format, and written with one call a line.
bool OSaveWriter::Put(const char* text, size_t length) {
    if (!good)
        return false;
    // The game's thread alone writes a save's file: it takes no lock.
    if (fwrite_unlocked(text, 1, length, file) != length)
        good = false;
    return good;
}

template <typename... Value> bool OSaveWriter::PutNumber(Value... value) {
    char line[LINE_ROOM];
    const std::to_chars_result end = std::to_chars(line, line + LINE_ROOM - 1, value...);
    if (end.ec != std::errc()) {
        good = false;
        return false;
    }
    *end.ptr = '\n';
    return Put(line, size_t(end.ptr - line) + 1);
}

bool OSaveWriter::PutLine(const char* text, size_t length) {
    return Put(text, length) && Put("\n", 1);
}

bool OSaveWriter::Int(int32_t value, int32_t, int32_t) {
    return PutNumber(value);
}

bool OSaveWriter::Unsigned(uint32_t value) {
    return Int(int32_t(value));
}

bool OSaveWriter::Unsigned64(uint64_t value) {
    return PutNumber(value);
}

bool OSaveWriter::Flag(bool value) {
    return Put(value ? "1\n" : "0\n", 2);
}

bool OSaveWriter::Float(float value) {
    return PutNumber(double(value), std::chars_format::fixed, 6);
}

bool OSaveWriter::Float(float value, float, float) {
    return Float(value);
}

bool OSaveWriter::Word(const char* word) {
    return PutLine(word, strlen(word));
}

bool OSaveWriter::Name(const std::string& value) {
    // Up to a NUL byte, as the C string it was written as.
    return PutLine(value.c_str(), strlen(value.c_str()));
}

bool OSaveWriter::Line(const std::string& value, size_t most) {
    const size_t end = std::min(value.find_first_of(std::string("\r\n\0", 3)), most);
    return PutLine(value.data(), std::min(end, value.size()));
}
