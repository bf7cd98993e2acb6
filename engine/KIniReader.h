#pragma once
// The INI reader behind every INI file of the game. It keeps the whole text and scans it
// from the start for each lookup. The syntax, which the data files are written to:
//   - lines end at CR or LF; runs of CR and LF count as one line break (no empty lines);
//   - a line longer than 255 characters is cut into pieces of 255 that count as lines;
//   - a section starts at the first line that begins with "[section]" (case-sensitive);
//     only that first section is searched, up to the next line that begins with '[';
//   - a key's line begins with "key=" (case-sensitive); the value is the rest of the line;
//   - nothing is trimmed, and there is no comment syntax.

#include <vector>

class KIniReader {
public:
    // Loads a file through KResource; true when a non-empty file was loaded. On failure
    // nothing is loaded.
    bool setIni(const char* path);
    // Loads a copy of length bytes of text; false (nothing loaded) when it cannot be copied.
    bool setIni(const char* text, long length);

    // Copies the key's value into out (at most outSize - 1 characters and a NUL); true when
    // found. out is emptied first; outSize below 2 finds nothing.
    bool getString(const char* section, const char* key, char* out, long outSize) const;
    // The value as atoi reads it (C locale; saturated to the int range); 0 when nothing is
    // loaded, defaultValue when the key is missing.
    long getValue(const char* section, const char* key, long defaultValue) const;
    // The value as atof reads it (C locale) narrowed to float; 0 when nothing is loaded,
    // defaultValue when the key is missing.
    float getFloatValue(const char* section, const char* key, float defaultValue) const;

private:
    // Each number lookup reads at most this many characters of a value.
    static constexpr long kValueBuffer = 256;

    bool isLoaded() const { return !_text.empty(); }

    std::vector<char> _text; // the text and a terminating NUL; empty when nothing is loaded
    long _length = 0;
};
