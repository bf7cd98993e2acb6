#pragma once
// The INI reader behind every INI file of the game. It keeps the whole text, cut into lines and
// indexed by section and key names once when it is loaded, so that a look-up costs no scan of
// the text. The syntax, which the data files are written to:
//   - lines end at CR or LF; runs of CR and LF count as one line break (no empty lines);
//   - a line longer than 255 characters is cut into pieces of 255 that count as lines;
//   - a section starts at the first line that begins with "[section]" (case-sensitive);
//     only that first section is searched, up to the next line that begins with '[';
//   - a key's line begins with "key=" (case-sensitive); the value is the rest of the line;
//   - nothing is trimmed, and there is no comment syntax.

#include "KResource.h"

#include <cstddef>
#include <vector>

class KIniReader {
public:
    // Loads a file through KResource, at most KReadCaps::kIniBytes; true when a non-empty file
    // was loaded. On failure nothing is loaded, and why is logged once (but not that an
    // Optional file is missing).
    bool setIni(const char* path, KFileNeed need = KFileNeed::Required);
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

    // A piece of the text: a line, or a name within one.
    struct Span {
        size_t start;
        size_t length;
    };
    // A section: its header (a line that begins with '[') and the lines after it up to the
    // next header.
    struct Block {
        size_t header; // index into _lines
        size_t end;    // one past its last line
    };
    // A name as the index knows it: a header's text between '[' and its first ']', or a key
    // line's text before its first '='.
    struct Name {
        Span name;
        size_t block;
        size_t line;
    };

    bool load(const unsigned char* text, size_t length);
    // Cuts the text into lines and blocks and sorts their names.
    void index();
    // The block of the first header that begins with pattern ("[section]"); false for none.
    bool findBlock(const char* section, const char* pattern, size_t& block) const;
    // The first line of a block that begins with pattern ("key="); false for none.
    bool findLine(size_t block, const char* key, const char* pattern, size_t& line) const;
    bool startsWith(const Span& line, const char* pattern, size_t length) const;
    int compare(const Span& a, const char* b, size_t length) const;
    bool isLoaded() const { return !_text.empty(); }

    std::vector<char> _text; // the text and a terminating NUL; empty when nothing is loaded
    size_t _length = 0;      // up to the first NUL
    std::vector<Span> _lines;
    std::vector<Block> _blocks;
    std::vector<Name> _sections; // by name, then by place in the file
    std::vector<Name> _keys;     // by block, then name, then place in the file
};
