#include "OSaveWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace {

// Room for any number's line: a float's integer digits (39 at most), its sign, point and six
// decimals, and the line break.
constexpr size_t LINE_ROOM = 64;

// "00", "01" ... "99", one after the other.
constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; i++) {
        pairs[size_t(2 * i)] = char('0' + i / 10);
        pairs[size_t(2 * i + 1)] = char('0' + i % 10);
    }
    return pairs;
}();

// Millionths at and beyond this are left to std::to_chars (below 2^63, so they fit an integer).
constexpr double MOST_MILLIONTHS = 9.2e18;

// The line "%f" makes of value, when its millionths lie below MOST_MILLIONTHS: the float times
// 10^6 is exact in a double (24 bits of the float times the 14 of 15625, 10^6 being 15625 × 2^6,
// fit in 53), so rounding it to whole millionths, halves to even as printf does, rounds the
// exact value. The end of the line, or null for a value left to std::to_chars (not a number,
// infinite or too large).
char* FixedMillionths(float value, char* line) {
    const double millionths = std::fabs(double(value)) * 1e6;
    if (!(millionths < MOST_MILLIONTHS))
        return nullptr;
    uint64_t whole = uint64_t(millionths);
    const double rest = millionths - double(whole);
    if (rest > 0.5 || (rest == 0.5 && whole % 2 == 1))
        whole++;
    char* at = line;
    if (std::signbit(value))
        *at++ = '-';
    at = std::to_chars(at, line + LINE_ROOM, whole / 1000000).ptr;
    *at++ = '.';
    // The six decimals two at a time, each pair apart from the others.
    const uint32_t fraction = uint32_t(whole % 1000000);
    for (const uint32_t pair : {fraction / 10000, fraction / 100 % 100, fraction % 100}) {
        memcpy(at, &DIGIT_PAIRS[2 * pair], 2);
        at += 2;
    }
    *at++ = '\n';
    return at;
}

} // namespace

bool OSaveWriter::Put(const char* text, size_t length) {
    if (!Taking())
        return false;
    if (held + length > ROOM && !WriteHeld())
        return false;
    if (length > ROOM) {
        // Longer than the room: written at once, after what was held.
        if (fwrite_unlocked(text, 1, length, file) != length)
            good = false;
        return good;
    }
    memcpy(room + held, text, length);
    held += length;
    return true;
}

bool OSaveWriter::WriteHeld() {
    // The game's thread alone writes a save's file: it takes no lock.
    if (good && held > 0 && fwrite_unlocked(room, 1, held, file) != held)
        good = false;
    held = 0;
    return good;
}

char* OSaveWriter::LineRoom() {
    if (!Taking() || (ROOM - held < LINE_ROOM && !WriteHeld()))
        return nullptr;
    return room + held;
}

// The numbers are formatted with the standard's conversions, which give the C locale's printf
// text ("%d", "%llu", "%f") without its parsing of a format, straight into the room.
template <typename... Value> bool OSaveWriter::PutNumber(Value... value) {
    char* line = LineRoom();
    if (!line)
        return false;
    const std::to_chars_result end = std::to_chars(line, line + LINE_ROOM - 1, value...);
    if (end.ec != std::errc()) {
        good = false;
        return false;
    }
    *end.ptr = '\n';
    held += size_t(end.ptr - line) + 1;
    return true;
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
    char* line = LineRoom();
    if (!line)
        return false;
    if (const char* end = FixedMillionths(value, line)) {
        held += size_t(end - line);
        return true;
    }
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
