#pragma once
// An XML file of the game's data (the localised texts, the credits) parsed with TinyXML, and its
// texts in the one-byte-per-glyph form the engine draws (codes 32 to 255).
//
// Before TinyXML sees a file, a strict scan checks that it holds only elements with quoted
// attributes, text, entities, comments and CDATA after an optional declaration, nested at most
// MAX_DEPTH deep: TinyXML parses by recursion, and a file of deeply nested tags would
// otherwise exhaust the stack. Anything else is refused.

#include <tinyxml.h>

#include <string>

class OXmlDocument : public TiXmlDocument {
public:
    static constexpr int MAX_DEPTH = 64;

    // Reads path through the engine's file reader and parses it; false when it cannot be read,
    // is refused by the scan or does not parse.
    bool Load(const char* path);
    // An attribute or text value as one byte per character: a UTF-8 document's characters
    // above 255 become '?'; a document in another encoding keeps its bytes. Null gives "".
    std::string Text(const char* value) const;

private:
    bool utf8 = false; // parsed as UTF-8
};
