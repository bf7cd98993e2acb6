/*
 * Writes locale sections as an XML document. Each section name becomes an element tag, written
 * unescaped, and each key and value pair becomes a Text element whose id and loc attributes are
 * escaped.
 */
#include "MessagesWriter.h"

namespace {

// Replaces the four characters that would break a double-quoted attribute or a tag; apostrophes
// and all other bytes, including non-ASCII ones, pass through unchanged.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string messagesText(const Sections& locales) {
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<Messages>\n";
    for (const Sections::Section& l : locales.all()) {
        out += "  <" + l.name + ">\n";
        for (auto& [id, text] : l.keys)
            out += "    <Text id=\"" + escape(id) + "\" loc=\"" + escape(text) + "\"/>\n";
        out += "  </" + l.name + ">\n";
    }
    return out + "</Messages>\n";
}
