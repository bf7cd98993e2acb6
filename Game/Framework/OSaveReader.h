#pragma once
// Reads the values of one block of "mission.save" as they were written: whitespace-delimited
// words, so only their order matters, not the line breaks. Every read is checked: a word that
// is missing, too long, holds a NUL byte, is not a number, out of its range or not finite
// fails, and once one read has failed every later one fails too. Nothing is read past the
// failing word. OSaveWriter writes what it reads, call for call (OSaveFields.h).

#include <cstdint>
#include <cstdio>
#include <string>

class OSaveReader {
public:
    static constexpr bool reading = true;

    explicit OSaveReader(FILE* file) : file(file) {}

    // A whole decimal number within [lowest, highest].
    bool Int(int32_t& value, int32_t lowest = INT32_MIN, int32_t highest = INT32_MAX);
    // The same, kept as the unsigned number it was written from ("%d" of an unsigned).
    bool Unsigned(uint32_t& value);
    // A whole decimal number from 0 to 2^64 - 1 ("%llu"); no sign.
    bool Unsigned64(uint64_t& value);
    // Any whole number; anything but 0 sets the flag.
    bool Flag(bool& value);
    // A finite number.
    bool Float(float& value);
    // A finite number within [lowest, highest].
    bool Float(float& value, float lowest, float highest);
    // A value of an enumeration (or a kind) of `count` values, 0 to count - 1.
    template <typename E> bool Enum(E& value, int32_t count) {
        int32_t read = 0;
        if (!Int(read, 0, count - 1))
            return false;
        value = E(read);
        return true;
    }
    // A word of at most 99 characters equal to expected.
    bool Word(const char* expected);
    // Any word of at most 99 characters (a name written with "%s").
    bool Name(std::string& value);
    // A number of entries that follow: from 0 up to the bytes left in the file, since every
    // entry takes at least one.
    bool Count(int32_t& value);
    // Nothing but blanks up to the end of the present line, which is passed.
    bool EndOfLine();
    // The rest of the present line as it stands, at most `most` characters and no NUL byte,
    // and the line passed; an empty line is an empty text.
    bool Line(std::string& value, size_t most);

    // Nothing but white space is left in the file (reads nothing else).
    bool AtEnd();

    // A check of what was read: reading fails when it does not hold.
    bool Check(bool holds) { return good = good && holds; }

    bool ok() const { return good; }
    FILE* File() const { return file; }

private:
    // The next word, at most `most` characters; false at the end of the file or when longer.
    bool Token(size_t most);

    FILE* file;
    bool good = true;
    std::string token;
};
