/*
 * Reads typed values from one save FILE, mostly word by word through Token, which each parser
 * calls with its own length limit. The good flag is sticky: every method returns false at once
 * when it is already false, and each failing check sets it to false. Numbers go through strtoll,
 * strtoull or strtof, and each must use the whole word and stay in range. EndOfLine, Line and
 * AtEnd read single characters instead of words.
 */
#include "OSaveReader.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// Longer than any number "%d" or "%f" writes (FLT_MAX has 46 characters).
constexpr size_t kLongestNumber = 127;
constexpr size_t kLongestWord = 99;
} // namespace

bool OSaveReader::Token(size_t most) {
    if (!good)
        return false;
    token.clear();
    int c;
    do
        c = fgetc(file);
    while (c != EOF && isspace(c));
    while (c != EOF && !isspace(c)) {
        // No writer puts a NUL byte into a save; taken in, it would end a number or a name
        // early.
        if (token.size() == most || c == '\0')
            return good = false;
        token.push_back(char(c));
        c = fgetc(file);
    }
    // The whitespace after the word stays unread, as after "%d".
    if (c != EOF)
        ungetc(c, file);
    // An empty token only comes from reaching the end of the file, which counts as a failure.
    return good = !token.empty();
}

bool OSaveReader::Int(int32_t& value, int32_t lowest, int32_t highest) {
    if (!Token(kLongestNumber))
        return false;
    char* end = nullptr;
    errno = 0;
    // Parsed as long long so that a word like 3000000000 still parses and is then refused by the
    // bounds; errno only catches words beyond long long.
    long long read = strtoll(token.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || read < lowest || read > highest)
        return good = false;
    value = int32_t(read);
    return true;
}

bool OSaveReader::Unsigned(uint32_t& value) {
    int32_t read = 0;
    if (!Int(read))
        return false;
    // A negative word wraps: "-1" becomes 4294967295, the value the writer cast to signed.
    value = uint32_t(read);
    return true;
}

bool OSaveReader::Unsigned64(uint64_t& value) {
    if (!Token(kLongestNumber))
        return false;
    // strtoull takes a sign and negates: "-1" would read as the largest number.
    if (!isdigit(static_cast<unsigned char>(token[0])))
        return good = false;
    char* end = nullptr;
    errno = 0;
    unsigned long long read = strtoull(token.c_str(), &end, 10);
    if (errno != 0 || *end != '\0')
        return good = false;
    value = uint64_t(read);
    return true;
}

bool OSaveReader::Flag(bool& value) {
    int32_t read = 0;
    if (!Int(read))
        return false;
    value = read != 0;
    return true;
}

bool OSaveReader::Float(float& value) {
    if (!Token(kLongestNumber))
        return false;
    char* end = nullptr;
    float read = strtof(token.c_str(), &end);
    // The isfinite test refuses "inf", "nan" and words that overflow a float to infinity.
    if (*end != '\0' || !std::isfinite(read))
        return good = false;
    value = read;
    return true;
}

bool OSaveReader::Float(float& value, float lowest, float highest) {
    float read = 0;
    if (!Float(read))
        return false;
    if (!(read >= lowest && read <= highest))
        return good = false;
    value = read;
    return true;
}

bool OSaveReader::Word(const char* expected) {
    if (!Token(kLongestWord))
        return false;
    return good = token == expected;
}

bool OSaveReader::Name(std::string& value) {
    if (!Token(kLongestWord))
        return false;
    value = token;
    return true;
}

bool OSaveReader::EndOfLine() {
    if (!good)
        return false;
    int c;
    do
        c = fgetc(file);
    while (c == ' ' || c == '\t' || c == '\r');
    // Any other character, including the first of a word, fails the line and is consumed.
    return good = c == '\n';
}

bool OSaveReader::AtEnd() {
    if (!good)
        return false;
    int c;
    do
        c = fgetc(file);
    while (c != EOF && isspace(c));
    if (c == EOF)
        return true;
    ungetc(c, file);
    return false;
}

bool OSaveReader::Line(std::string& value, size_t most) {
    if (!good)
        return false;
    value.clear();
    for (int c = fgetc(file); c != '\n'; c = fgetc(file)) {
        if (c == EOF || c == '\0' || value.size() == most)
            return good = false;
        value.push_back(char(c));
    }
    // The '\r' has already counted toward `most`: with most 10, "abcdefghij\r\n" fails on the
    // '\r'.
    if (!value.empty() && value.back() == '\r')
        value.pop_back();
    return true;
}

bool OSaveReader::Count(int32_t& value) {
    // The bytes left are measured before the count's word is read: with 10 bytes left, counts 0 to
    // 10 pass.
    long here = good ? ftell(file) : -1;
    if (here < 0 || fseek(file, 0, SEEK_END) != 0)
        return good = false;
    long size = ftell(file);
    if (fseek(file, here, SEEK_SET) != 0 || size < here)
        return good = false;
    long left = size - here;
    return Int(value, 0, left > INT32_MAX ? INT32_MAX : int32_t(left));
}
