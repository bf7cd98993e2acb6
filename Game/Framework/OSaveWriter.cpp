#include "OSaveWriter.h"

#include <algorithm>
#include <cstdarg>

bool OSaveWriter::Put(const char* format, ...) {
    if (!ok())
        return false;
    va_list args;
    va_start(args, format);
    if (vfprintf(file, format, args) < 0)
        good = false;
    va_end(args);
    return ok();
}

bool OSaveWriter::Int(int32_t value, int32_t, int32_t) {
    return Put("%d\n", int(value));
}

bool OSaveWriter::Unsigned(uint32_t value) {
    return Int(int32_t(value));
}

bool OSaveWriter::Unsigned64(uint64_t value) {
    return Put("%llu\n", static_cast<unsigned long long>(value));
}

bool OSaveWriter::Flag(bool value) {
    return Put("%d\n", value ? 1 : 0);
}

bool OSaveWriter::Float(float value) {
    return Put("%f\n", double(value));
}

bool OSaveWriter::Float(float value, float, float) {
    return Float(value);
}

bool OSaveWriter::Word(const char* word) {
    return Put("%s\n", word);
}

bool OSaveWriter::Name(const std::string& value) {
    return Put("%s\n", value.c_str());
}

bool OSaveWriter::Line(const std::string& value, size_t most) {
    const size_t end = std::min(value.find_first_of(std::string("\r\n\0", 3)), most);
    return Put("%s\n", value.substr(0, end).c_str());
}
