#pragma once
// Writes the values of one block of "mission.save" the way OSaveReader reads them back, one value
// a line: numbers in the C locale ("%d", "%llu", floats with "%f"), flags as 0 or 1, words and
// names as they stand. Each call mirrors the reader's call of the same name, taking the value
// where the reader takes a reference, and the same limits, which only the reader checks; so a
// block is described once, by a function template over either (OSaveFields.h).
//
// The lines are held in a room of the writer's own (4 KiB), written in one write and emptied
// when the next line would not fit, at a Flush, at End, and as the writer is destroyed; a line
// longer than the room is written by itself, after what was held. So a text longer than the room
// reaches the file in several writes. A write that fails is kept: ok() is false from then on and
// every later call writes nothing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class OSaveWriter {
public:
    static constexpr bool reading = false;

    // A file that has failed a write already takes nothing more.
    explicit OSaveWriter(FILE* file) : file(file), good(!ferror(file)) {}
    // Writes what is still held. A writer ends before its file is closed.
    ~OSaveWriter() { WriteHeld(); }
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
    bool EndOfLine() { return Taking(); }
    // The text up to its first line break or NUL byte, at most `most` characters, as one line.
    bool Line(const std::string& value, size_t most);
    // What the reader checks of the values read; written values are not judged.
    bool Check(bool /*holds*/) { return Taking(); }

    // Writes what is held, in the middle of a text: before a section's own writer writes into
    // the same file (Section). Values follow. Whether every value so far has reached the file.
    bool Flush() { return WriteHeld() && !ferror(file); }
    // The end of the writer's lines: writes what is held, and takes no value after it (one is
    // refused, writing nothing). Whether every value has reached the file.
    bool End() {
        ended = true;
        return Flush();
    }
    // Whether no write has failed so far, the file's own included. Writes nothing: what is held
    // is judged when it is written.
    bool ok() const { return good && !ferror(file); }
    // The file, for a section's own writer once this one's lines before it are written (Flush).
    FILE* File() const { return file; }

private:
    // The most bytes held before they are written.
    static constexpr size_t ROOM = 4096;

    bool Put(const char* text, size_t length);
    // Where the next number's line goes, with room for any number's line after it (what is
    // held is written first when there is less); null once a write has failed or the writer
    // has ended.
    char* LineRoom();
    // A number's text as std::to_chars makes it from value (and its format), then a line break.
    template <typename... Value> bool PutNumber(Value... value);
    // The text, then a line break.
    bool PutLine(const char* text, size_t length);
    // Writes what is held; false once a write has failed.
    bool WriteHeld();
    // Whether values are taken: no write has failed, and the writer has not ended.
    bool Taking() const { return good && !ended; }

    FILE* file;
    bool good;
    bool ended = false;
    size_t held = 0;
    char room[ROOM];
};
