#include "OXmlDocument.h"

#include "KReadCaps.h"
#include "KResource.h"
#include "ZADA.h"

#include <strings.h>

#include <cstring>
#include <vector>

namespace {

// The scan follows TinyXML's own reading of every construct it lets through (names, quoted
// values, numeric entities, comments, CDATA, end tags), so the depth it counts is the depth
// TinyXML reaches; whatever it does not know is refused rather than guessed at.
class Scan {
public:
    explicit Scan(const char* text) : p(text) {}

    // The declaration "<?xml ... ?>" at the start, if any; false when it is malformed.
    bool Declaration(std::string& encoding) {
        SkipSpace();
        if (strncasecmp(p, "<?xml", 5) != 0)
            return true;
        p += 5;
        for (;;) {
            SkipSpace();
            if (p[0] == '?' && p[1] == '>') {
                p += 2;
                return true;
            }
            const char* name = p;
            if (!Name())
                return false;
            std::string key(name, size_t(p - name));
            SkipSpace();
            if (*p++ != '=')
                return false;
            SkipSpace();
            const char* value = p + 1;
            if (!Quoted(false))
                return false;
            if (key == "encoding")
                encoding.assign(value, size_t(p - 1 - value));
        }
    }

    // The rest of the document; false when it holds anything the scan does not know or nests
    // deeper than the limit.
    bool Body() {
        int depth = 0;
        while (*p) {
            if (*p == '&') {
                if (!Entity())
                    return false;
            } else if (*p != '<') {
                p++;
            } else if (strncmp(p, "<!--", 4) == 0) {
                if (!SkipPast("-->"))
                    return false;
            } else if (strncmp(p, "<![CDATA[", 9) == 0) {
                if (!SkipPast("]]>"))
                    return false;
            } else if (p[1] == '/') {
                p += 2;
                if (depth == 0 || !Name())
                    return false;
                SkipSpace();
                if (*p++ != '>')
                    return false;
                depth--;
            } else {
                p++;
                bool open = false;
                if (!Tag(open))
                    return false;
                if (open && ++depth > OXmlDocument::MAX_DEPTH)
                    return false;
            }
        }
        return true;
    }

    const char* p;

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // TinyXML takes every byte from 127 up as a letter.
    static bool IsNameStart(unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 127;
    }
    static bool IsNameChar(unsigned char c) {
        return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
    }

    void SkipSpace() {
        while (IsSpace(*p))
            p++;
    }

    bool Name() {
        if (!IsNameStart(static_cast<unsigned char>(*p)))
            return false;
        while (IsNameChar(static_cast<unsigned char>(*p)))
            p++;
        return true;
    }

    bool SkipPast(const char* end) {
        const char* found = strstr(p, end);
        if (!found)
            return false;
        p = found + strlen(end);
        return true;
    }

    // At '&': a numeric entity must be "&#digits;" or "&#xhexdigits;". TinyXML reads the
    // entity up to the next ';' and would take along whatever lies between; other '&' are text.
    bool Entity() {
        if (p[1] != '#') {
            p++;
            return true;
        }
        const char* q = p + 2;
        bool hex = *q == 'x';
        if (hex)
            q++;
        const char* digits = q;
        while ((*q >= '0' && *q <= '9') ||
               (hex && ((*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F'))))
            q++;
        if (q == digits || *q != ';')
            return false;
        p = q + 1;
        return true;
    }

    // A value in single or double quotes.
    bool Quoted(bool entities) {
        char quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        p++;
        while (*p != quote) {
            if (!*p)
                return false;
            if (entities && *p == '&') {
                if (!Entity())
                    return false;
            } else {
                p++;
            }
        }
        p++;
        return true;
    }

    // After '<': a start tag with quoted attributes; open is false for an empty element "/>".
    bool Tag(bool& open) {
        if (!Name())
            return false;
        for (;;) {
            SkipSpace();
            if (p[0] == '/' && p[1] == '>') {
                p += 2;
                return true;
            }
            if (*p == '>') {
                p++;
                open = true;
                return true;
            }
            if (!Name())
                return false;
            SkipSpace();
            if (*p++ != '=')
                return false;
            SkipSpace();
            if (!Quoted(true))
                return false;
        }
    }
};

bool IsUtf8Encoding(const std::string& encoding) {
    return encoding.empty() || strcasecmp(encoding.c_str(), "UTF-8") == 0 ||
           strcasecmp(encoding.c_str(), "UTF8") == 0;
}

// Bytes of a well-formed UTF-8 sequence that follow a lead byte; -1 for a byte no sequence
// starts with.
int Continuations(unsigned char lead) {
    if (lead < 0x80)
        return 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return -1;
}

// TinyXML steps over UTF-8 characters by their lead byte, so a stray lead byte would swallow
// the bytes after it; it reads only well-formed text as UTF-8.
bool IsWellFormedUtf8(const unsigned char* s) {
    while (*s) {
        int n = Continuations(*s++);
        if (n < 0)
            return false;
        for (; n > 0; n--) {
            if ((*s++ & 0xC0) != 0x80)
                return false;
        }
    }
    return true;
}

} // namespace

bool OXmlDocument::Load(const char* path) {
    Clear();
    std::vector<unsigned char> bytes;
    if (!path || !KResource::loadFile(path, bytes, KReadCaps::kXmlBytes))
        return false;
    // The text ends at its first NUL, as for TinyXML; the padding keeps a reader that steps a
    // few bytes past the end inside the buffer.
    bytes.insert(bytes.end(), 4, 0);
    const char* text = reinterpret_cast<const char*>(bytes.data());
    bool bom = strncmp(text, "\xEF\xBB\xBF", 3) == 0;
    Scan scan(bom ? text + 3 : text);
    std::string encoding;
    const char* body = nullptr;
    if (scan.Declaration(encoding)) {
        body = scan.p;
        if (scan.Body()) {
            utf8 = (bom || IsUtf8Encoding(encoding)) &&
                   IsWellFormedUtf8(reinterpret_cast<const unsigned char*>(body));
            Parse(body, nullptr, utf8 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
            if (!Error())
                return true;
        }
    }
    ZADA::logFileProblem(path, "damaged: no XML document the game can read");
    return false;
}

std::string OXmlDocument::Text(const char* value) const {
    std::string out;
    if (!value)
        return out;
    if (!utf8)
        return value;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(value);
    while (*s) {
        int n = Continuations(*s);
        unsigned code = n == 0 ? *s : n == 1 ? *s & 0x1Fu : n == 2 ? *s & 0x0Fu : *s & 0x07u;
        s++;
        bool whole = n >= 0;
        for (; n > 0 && whole; n--) {
            whole = (*s & 0xC0) == 0x80;
            if (whole)
                code = (code << 6) | (*s++ & 0x3Fu);
        }
        out += whole && code <= 0xFF ? char(code) : '?';
    }
    return out;
}
