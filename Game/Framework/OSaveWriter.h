#pragma once
// Writes the values of one block of "mission.save" the way OSaveReader reads them back, one value
// a line: numbers in the C locale ("%d", "%llu", floats with "%f"), flags as 0 or 1, words and
// names as they stand. Each call mirrors the reader's call of the same name, taking the value
// where the reader takes a reference, and the same limits, which only the reader checks; so a
// block is described once, by a function template over either (OSaveFields.h).
//
// The lines are held in the writer and reach the file together, in one write: when the writer
// ends, when it hands the file on to a section's own writer (File), when asked whether all went
// well (ok), and whenever its room is full. A write that fails is kept: ok() is false from then
// on and every later call writes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class OSaveWriter {
public:
    static constexpr bool reading = false;

    // A file that has failed a write already takes nothing more.
    explicit OSaveWriter(FILE* file) : file(file), good(!ferror(file)) {}
    // Writes what is held.
    ~OSaveWriter() { Flush(); }
    OSaveWriter(const OSaveWriter&) = delete;
    OSaveWriter& operator=(const OSaveWriter&) = delete;

    bool Int(int32_t value, int32_t lowest = INT32_MIN, int32_t highest = INT32_MAX);
    // The same bits as a signed number, as the reader's Unsigned takes them back.
    bool Unsigned(uint32_t value);
    bool Unsigned64(uint64_t value);
    bool Flag(bool value);
    bool Float(float value);
    bool Float(float value, float lowest, float highest);
    // A value of an enumeration (or a kind) of `count` values, as its number.
    template <typename E> bool Enum(E value, int32_t /*count*/) { return Int(int32_t(value)); }
    bool Word(const char* word);
    // Written as it stands, up to a NUL byte; a name with white space reads back as two words.
    bool Name(const std::string& value);
    bool Count(int32_t value) { return Int(value); }
    // Every value ends its line: there is nothing left to pass.
    bool EndOfLine() { return good; }
    // The text up to its first line break or NUL byte, at most `most` characters, as one line.
    bool Line(const std::string& value, size_t most);
    // What the reader checks of the values read; written values are not judged.
    bool Check(bool /*holds*/) { return good; }

    // Whether every value so far has reached the file: what is held is written first.
    bool ok() { return Flush() && !ferror(file); }
    // The file, for a section's own writer, with what this one holds written first.
    FILE* File() {
        Flush();
        return file;
    }

private:
    // The most bytes held before they are written.
    static constexpr size_t ROOM = 4096;

    bool Put(const char* text, size_t length);
    // Where the next number's line goes, with room for any number's line after it (what is
    // held is written first when there is less); null once a write has failed.
    char* LineRoom();
    // A number's text as std::to_chars makes it from value (and its format), then a line break.
    template <typename... Value> bool PutNumber(Value... value);
    // The text, then a line break.
    bool PutLine(const char* text, size_t length);
    // Writes what is held; false once a write has failed.
    bool Flush();

    FILE* file;
    bool good;
    size_t held = 0;
    char room[ROOM];
};
