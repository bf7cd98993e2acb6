/*
 * Turns a text description into the bytes of a particle file. Tokenise splits the text into tokens
 * that carry line numbers, CParser builds them into a tree of sNode statements with nested blocks,
 * and CWriter walks that tree in a fixed section order: header, bitmaps, materials, objects,
 * meshes, shapes, emitters, tail. Every value is appended little-endian to one byte buffer. Any
 * error throws std::runtime_error through Fail, naming the line. When the caller passes a vector,
 * each Mark call records the byte offset where a record begins.
 */
#include "ParticleWriter.h"

#include "CKitAse.h"
#include "CKitFileData.h"
#include "CKitParticleEmitter.h"
#include "KitParticleMapping.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <stdexcept>

using namespace ParticleKit;

namespace {

// One statement: a keyword, its arguments, and the statements of its { } block.
struct sNode {
    std::string keyword;
    std::vector<std::string> args;
    std::vector<sNode> children;
    // Line of the statement's first token; every Fail about this statement reports it.
    int line = 0;
};

// Every tokenising, parsing and writing error ends here, so a description either yields a whole
// file or none.
[[noreturn]] void Fail(int line, const std::string& what) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + what);
}

// Tokens are separated by blanks; a quoted part ("a b", with \" \\ \n \t \xHH) belongs to its
// token; { and } stand alone; # starts a comment; an end of line ends a statement.
struct sToken {
    std::string text;
    int line;
    // True only for the empty-text token pushed at each line end; the parser uses it to end a
    // statement's arguments.
    bool newline = false;
};

std::vector<sToken> Tokenise(const std::string& text) {
    std::vector<sToken> tokens;
    int line = 1;
    std::string current;
    bool inToken = false;
    // Pushes the pending token only if one was started. Runs of blanks therefore add nothing,
    // while "" still gives an empty token because the quote sets inToken.
    auto finish = [&] {
        if (inToken)
            tokens.push_back({current, line});
        current.clear();
        inToken = false;
    };
    for (size_t i = 0; i < text.size(); i++) {
        char c = text[i];
        // A quoted part joins whatever token is already open: abc"d e" becomes the single token
        // "abcd e".
        if (c == '"') {
            inToken = true;
            for (i++;; i++) {
                // A string cannot run past the end of its line, so tokens never span lines and
                // line is still correct when finish runs.
                if (i >= text.size() || text[i] == '\n')
                    Fail(line, "a string is not closed");
                if (text[i] == '"')
                    break;
                if (text[i] != '\\') {
                    current += text[i];
                    continue;
                }
                if (++i >= text.size())
                    Fail(line, "a string is not closed");
                switch (text[i]) {
                case 'n':
                    current += '\n';
                    break;
                case 't':
                    current += '\t';
                    break;
                case 'r':
                    current += '\r';
                    break;
                // from_chars reads at most two hex digits, and end must land exactly two past the
                // x. A short form such as \x4" fails instead of taking one digit.
                case 'x': {
                    unsigned v = 0;
                    auto [end, ec] = std::from_chars(
                        text.data() + i + 1, text.data() + std::min(text.size(), i + 3), v, 16);
                    if (ec != std::errc() || end != text.data() + i + 3)
                        Fail(line, "\\x needs two hex digits");
                    current += char(v);
                    // Skips the two digits; the loop's own i++ then moves past the last of them.
                    i += 2;
                    break;
                }
                default:
                    current += text[i];
                }
            }
        } else if (c == '#') {
            // Stops just before the newline, so the newline still ends the statement and still
            // advances the line count.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                i++;
        } else if (c == '{' || c == '}') {
            // Braces end the current token, so name{ splits into name and {.
            finish();
            tokens.push_back({std::string(1, c), line});
        } else if (c == '\n') {
            finish();
            // The newline token gets the number of the line it ends, before line is advanced.
            tokens.push_back({"", line, true});
            line++;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            finish();
        } else {
            current += c;
            inToken = true;
        }
    }
    // Flushes a last token when the text does not end with a newline.
    finish();
    return tokens;
}

// A recursive-descent parser; at_ is a cursor shared by nested Block calls, so an inner block
// resumes exactly where the outer one stopped.
class CParser {
public:
    explicit CParser(std::vector<sToken> tokens) : tokens_(std::move(tokens)) {}

    // With inner true, reads statements up to the matching }; at top level it reads to the end of
    // the tokens. A } at top level, or the end of the tokens inside a block, is an error.
    std::vector<sNode> Block(bool inner) {
        std::vector<sNode> nodes;
        while (true) {
            while (at_ < tokens_.size() && tokens_[at_].newline)
                at_++;
            if (at_ == tokens_.size()) {
                if (inner)
                    Fail(tokens_.empty() ? 1 : tokens_.back().line, "a { block is not closed");
                return nodes;
            }
            const sToken& first = tokens_[at_++];
            if (first.text == "}") {
                if (!inner)
                    Fail(first.line, "} without {");
                return nodes;
            }
            if (first.text == "{")
                Fail(first.line, "{ without a statement");
            sNode& node = nodes.emplace_back();
            node.keyword = first.text;
            node.line = first.line;
            // Arguments stop at a line end or a brace, so a block must open on its statement's
            // line. A { on the next line is not attached and fails as "{ without a statement".
            while (at_ < tokens_.size() && !tokens_[at_].newline && tokens_[at_].text != "{" &&
                   tokens_[at_].text != "}")
                node.args.push_back(tokens_[at_++].text);
            if (at_ < tokens_.size() && tokens_[at_].text == "{") {
                at_++;
                node.children = Block(true);
            }
        }
    }

private:
    std::vector<sToken> tokens_;
    size_t at_ = 0;
};

// Accepts an optional minus sign and a 0x prefix. A negative value wraps modulo 2^32, so "-1"
// gives 0xFFFFFFFF and "-0x10" gives 0xFFFFFFF0.
uint32_t ToU32(const std::string& s, int line) {
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    bool negative = begin != end && *begin == '-';
    if (negative)
        begin++;
    int base = 10;
    // Needs at least one character after 0x. "0x" alone is read as decimal, stops at the x and
    // fails.
    if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    uint32_t v = 0;
    auto [stop, ec] = std::from_chars(begin, end, v, base);
    // The whole string must be consumed; "12a", "" and "-" are all rejected.
    if (ec != std::errc() || stop != end || begin == end)
        Fail(line, "not a number: " + s);
    return negative ? 0u - v : v;
}

float ToF32(const std::string& s, int line) {
    float v = 0;
    // from_chars takes no leading +, and the whole string must be used.
    auto [stop, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || stop != s.data() + s.size() || s.empty())
        Fail(line, "not a number: " + s);
    return v;
}

// Keeps empty parts: "a,,b" gives three parts and "" gives one empty part. When no separator is
// left, stop is npos and substr takes the rest of the string.
std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t stop = s.find(separator, start);
        parts.push_back(s.substr(start, stop - start));
        if (stop == std::string::npos)
            return parts;
        start = stop + 1;
    }
}

// The key=value arguments of a statement, each key from an allowed list.
class CArgs {
public:
    // Each argument must contain = and a key from allowed, or the statement fails. A repeated key
    // keeps its last value. The value is everything after the first =, so name=a=b gives "a=b".
    CArgs(const sNode& node, std::initializer_list<const char*> allowed) : line_(node.line) {
        for (const std::string& arg : node.args) {
            size_t eq = arg.find('=');
            std::string key = arg.substr(0, eq);
            if (eq == std::string::npos || std::none_of(allowed.begin(), allowed.end(),
                                                        [&](const char* k) { return key == k; }))
                Fail(line_, node.keyword + " does not take " + arg);
            values_[key] = arg.substr(eq + 1);
        }
    }
    bool Has(const char* key) const { return values_.count(key) != 0; }
    std::string Text(const char* key) const {
        auto found = values_.find(key);
        // An absent key reads as an empty string, which String writes as length 0 and Picture
        // treats as an empty picture.
        return found == values_.end() ? std::string() : found->second;
    }
    uint32_t U32(const char* key, uint32_t fallback = 0) const {
        return Has(key) ? ToU32(Text(key), line_) : fallback;
    }
    // A comma-separated list of up to n numbers into out; the rest stay as they are.
    template <class T> void List(const char* key, T* out, size_t n) const {
        if (!Has(key))
            return;
        std::vector<std::string> parts = Split(Text(key), ',');
        // Fewer numbers than n is allowed; out keeps its defaults past the last one given. An
        // empty value such as values= is one empty part and fails as not a number.
        if (parts.size() > n)
            Fail(line_, std::string(key) + " takes at most " + std::to_string(n) + " numbers");
        for (size_t i = 0; i < parts.size(); i++) {
            if constexpr (std::is_same_v<T, float>)
                out[i] = ToF32(parts[i], line_);
            else
                out[i] = T(ToU32(parts[i], line_));
        }
    }

private:
    int line_;
    std::map<std::string, std::string> values_;
};

// A statement's plain (unkeyed) arguments as exactly n numbers.
template <class T> void Numbers(const sNode& node, T* out, size_t n) {
    // Used for positional statements such as vertex 1 2 3, where the count must match exactly.
    if (node.args.size() != n)
        Fail(node.line, node.keyword + " takes " + std::to_string(n) + " numbers");
    for (size_t i = 0; i < n; i++) {
        if constexpr (std::is_same_v<T, float>)
            out[i] = ToF32(node.args[i], node.line);
        else
            out[i] = ToU32(node.args[i], node.line);
    }
}

// Resolves a curve or value name through the mapping table first, then as a plain index that must
// lie in [0, count). For example, "3" is accepted whenever count is above 3.
int Index(const std::string& name, std::span<const sKitMappingName> names, int count, int line) {
    for (const sKitMappingName& n : names)
        if (name == n.name)
            return n.index;
    int i = -1;
    auto [stop, ec] = std::from_chars(name.data(), name.data() + name.size(), i);
    if (ec != std::errc() || stop != name.data() + name.size() || i < 0 || i >= count)
        Fail(line, "no curve or value " + name + " here");
    return i;
}

// Appends little-endian values to bytes_. geometries_ is filled by Object and read by the mesh
// section of File, so objects must be written before meshes.
class CWriter {
public:
    CWriter(std::string folder, std::vector<size_t>* starts)
        : folder_(std::move(folder)), starts_(starts) {}

    std::vector<uint8_t> File(const std::vector<sNode>& nodes) {
        // This list only checks keywords. The output order is fixed by the code below, so
        // statements of different kinds can appear in any order in the description.
        static const char* const kOrder[] = {"version", "bitmap", "material", "object",
                                             "mesh",    "shape",  "emitter",  "tail"};
        for (const sNode& node : nodes)
            if (std::find_if(std::begin(kOrder), std::end(kOrder),
                             [&](const char* k) { return node.keyword == k; }) == std::end(kOrder))
                Fail(node.line, "unknown statement " + node.keyword);
        // Collects the statements of one kind in description order, which sets their order in the
        // file.
        auto all = [&](const char* keyword) {
            std::vector<const sNode*> found;
            for (const sNode& node : nodes)
                if (node.keyword == keyword)
                    found.push_back(&node);
            return found;
        };

        Mark();
        Raw("PTFX", 4);
        uint32_t version = uint32_t(CKitFileData::kVersion);
        // Starts from the built-in version; each version statement replaces it, so the last one
        // wins.
        for (const sNode* node : all("version"))
            Numbers(*node, &version, 1);
        U32(version);

        Mark();
        auto bitmaps = all("bitmap");
        U32(uint32_t(bitmaps.size()));
        for (const sNode* node : bitmaps) {
            Mark();
            CArgs args(*node, {"id", "name", "picture"});
            U32(args.U32("id"));
            String(args.Text("name"));
            Picture(args.Text("picture"), node->line);
        }
        auto materials = all("material");
        Mark();
        U32(uint32_t(materials.size()));
        for (const sNode* node : materials)
            Material(*node);
        auto objects = all("object");
        Mark();
        U32(uint32_t(objects.size()));
        // Shared with Object across the loop. After the first object whose type is not 1, later
        // type-1 objects are still written but are no longer recorded as geometries.
        bool listEnded = false;
        for (const sNode* node : objects)
            Object(*node, listEnded);

        auto meshes = all("mesh");
        Mark();
        U32(uint32_t(meshes.size()));
        for (const sNode* node : meshes) {
            Mark();
            CArgs args(*node, {"id", "geometry", "values"});
            U32(args.U32("id"));
            uint32_t geometry = args.U32("geometry");
            U32(geometry);
            // The reader ends the list at an entry that names no geometry, before its values.
            if (std::find(geometries_.begin(), geometries_.end(), geometry) == geometries_.end())
                continue;
            uint32_t values[3] = {};
            args.List("values", values, 3);
            U32s(values, 3);
        }

        auto shapes = all("shape");
        Mark();
        U32(uint32_t(shapes.size()));
        for (const sNode* node : shapes)
            Shape(*node);

        auto emitters = all("emitter");
        Mark();
        U32(uint32_t(emitters.size()));
        for (const sNode* node : emitters)
            Emitter(*node);

        Mark();
        // Thirteen words that default to zero. Each tail statement overwrites only the positions
        // it gives: "tail 1 2" then "tail 5" leaves 5, 2, 0 and so on.
        uint32_t tail[13] = {};
        for (const sNode* node : all("tail")) {
            if (node->args.size() > 13)
                Fail(node->line, "tail takes at most 13 numbers");
            for (size_t i = 0; i < node->args.size(); i++)
                tail[i] = ToU32(node->args[i], node->line);
        }
        U32s(tail, 13);
        // Offsets only ever grow. unique drops repeats from marks with nothing written between
        // them, such as Emitter's own mark followed at once by its first curve's mark.
        if (starts_) {
            std::sort(starts_->begin(), starts_->end());
            starts_->erase(std::unique(starts_->begin(), starts_->end()), starts_->end());
        }
        // bytes_ is left empty after this move.
        return std::move(bytes_);
    }

private:
    // Records where the next record starts, as an offset into bytes_; it does nothing when no
    // vector was passed.
    void Mark() {
        if (starts_)
            starts_->push_back(bytes_.size());
    }
    void Raw(const void* data, size_t n) {
        auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    void U8(uint8_t v) { bytes_.push_back(v); }
    // Low byte first: U32(0x11223344) appends 44 33 22 11.
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        U16(uint16_t(v));
        U16(uint16_t(v >> 16));
    }
    // The float's bit pattern is written as a u32.
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void U32s(const uint32_t* v, size_t n) {
        for (size_t i = 0; i < n; i++)
            U32(v[i]);
    }
    void F32s(const float* v, size_t n) {
        for (size_t i = 0; i < n; i++)
            F32(v[i]);
    }
    // One u8 length up to 254; else 255 and a u16 length up to 65533; else 255, 0xFFFF and a u32.
    void String(const std::string& s) {
        if (s.size() < 255) {
            U8(uint8_t(s.size()));
        } else {
            U8(255);
            if (s.size() < 65534) {
                U16(uint16_t(s.size()));
            } else {
                U16(0xFFFF);
                U32(uint32_t(s.size()));
            }
        }
        Raw(s.data(), s.size());
    }

    // "hex:..." or "file:NAME"; nothing is an empty picture.
    void Picture(const std::string& source, int line) {
        std::vector<uint8_t> bytes;
        // rfind at position 0 is a prefix test.
        if (source.rfind("hex:", 0) == 0) {
            std::string hex = source.substr(4);
            if (hex.size() % 2)
                Fail(line, "hex needs two digits a byte");
            for (size_t i = 0; i < hex.size(); i += 2) {
                unsigned v = 0;
                auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
                if (ec != std::errc() || end != hex.data() + i + 2)
                    Fail(line, "not hex: " + hex.substr(i, 2));
                bytes.push_back(uint8_t(v));
            }
        } else if (source.rfind("file:", 0) == 0) {
            // The name is taken relative to folder_, joined with a /.
            std::ifstream in(folder_ + "/" + source.substr(5), std::ios::binary);
            if (!in)
                Fail(line, "cannot read " + source.substr(5));
            // Reads the whole file as raw bytes.
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } else if (!source.empty()) {
            Fail(line, "a picture is hex:... or file:NAME");
        }
        U32(uint32_t(bytes.size()));
        Raw(bytes.data(), bytes.size());
    }

    // Writes 14 words, then for each of the two texture slots a presence word, and for a present
    // slot 5 values and a bitmap id.
    void Material(const sNode& node) {
        Mark();
        CArgs args(node, {"values"});
        uint32_t values[14] = {};
        args.List("values", values, 14);
        U32s(values, 14);
        const sNode* textures[2] = {};
        int next = 0;
        for (const sNode& child : node.children) {
            if (child.keyword != "texture")
                Fail(child.line, "a material holds texture statements only");
            CArgs slot(child, {"slot", "bitmap", "values"});
            // Without slot=, a texture takes the slot after the previous one: the first gets slot
            // 1, the second slot 2, and a third fails. slot=0 becomes -1 and fails, as does
            // reusing a slot.
            int at = slot.Has("slot") ? int(slot.U32("slot")) - 1 : next;
            if (at < 0 || at > 1 || textures[at])
                Fail(child.line, "a material has texture slots 1 and 2");
            textures[at] = &child;
            next = at + 1;
        }
        for (const sNode* texture : textures) {
            U32(texture ? 1 : 0);
            if (!texture)
                continue;
            Mark();
            // The same statement is parsed again here; its keys were already checked in the loop
            // above.
            CArgs args(*texture, {"slot", "bitmap", "values"});
            uint32_t values[5] = {};
            args.List("values", values, 5);
            U32s(values, 5);
            U32(args.U32("bitmap"));
        }
    }

    // type defaults to 1. Any other type writes only its type word, ignores the rest of the
    // statement and its block, and sets listEnded.
    void Object(const sNode& node, bool& listEnded) {
        Mark();
        CArgs args(node, {"type", "id", "name", "material", "transform"});
        uint32_t type = args.U32("type", 1);
        U32(type);
        if (type != 1) {
            listEnded = true;
            return;
        }
        uint32_t id = args.U32("id");
        // Only type-1 objects that come before the first object of another type count as
        // geometries for the mesh section.
        if (!listEnded)
            geometries_.push_back(id);
        U32(id);
        String(args.Text("name"));
        float transform[12] = {};
        args.List("transform", transform, 12);
        F32s(transform, 12);
        // Children are grouped by kind, so vertex, face and channel statements may be mixed. They
        // are always written as all vertices, then faces, then channels.
        std::vector<const sNode*> vertices, faces, channels;
        for (const sNode& child : node.children) {
            if (child.keyword == "vertex")
                vertices.push_back(&child);
            else if (child.keyword == "face")
                faces.push_back(&child);
            else if (child.keyword == "channel")
                channels.push_back(&child);
            else
                Fail(child.line, "an object holds vertex, face and channel statements");
        }
        U32(uint32_t(vertices.size()));
        for (const sNode* v : vertices) {
            float xyz[3];
            Numbers(*v, xyz, 3);
            F32s(xyz, 3);
        }
        Faces(faces);
        U32(uint32_t(channels.size()));
        // Each channel is its own record: a count of two-float coords, then its own face list.
        for (const sNode* channel : channels) {
            Mark();
            std::vector<const sNode*> coords, channelFaces;
            for (const sNode& child : channel->children) {
                if (child.keyword == "coord")
                    coords.push_back(&child);
                else if (child.keyword == "face")
                    channelFaces.push_back(&child);
                else
                    Fail(child.line, "a channel holds coord and face statements");
            }
            U32(uint32_t(coords.size()));
            for (const sNode* c : coords) {
                float uv[2];
                Numbers(*c, uv, 2);
                F32s(uv, 2);
            }
            Faces(channelFaces);
        }
        // The material id comes last, after every channel.
        U32(args.U32("material"));
    }

    // Writes a count, then three u32 indices for each face statement.
    void Faces(const std::vector<const sNode*>& faces) {
        U32(uint32_t(faces.size()));
        for (const sNode* f : faces) {
            uint32_t abc[3];
            Numbers(*f, abc, 3);
            U32s(abc, 3);
        }
    }

    // Writes the frame count, name and id, then each frame's picture and two values, then two
    // shape values and two single bytes.
    void Shape(const sNode& node) {
        Mark();
        CArgs args(node, {"id", "name", "values", "bytes"});
        for (const sNode& child : node.children)
            if (child.keyword != "frame")
                Fail(child.line, "a shape holds frame statements only");
        // The check above guarantees that every child is a frame, so the child count is the frame
        // count.
        U32(uint32_t(node.children.size()));
        String(args.Text("name"));
        U32(args.U32("id"));
        for (const sNode& frame : node.children) {
            Mark();
            CArgs frameArgs(frame, {"picture", "values"});
            Picture(frameArgs.Text("picture"), frame.line);
            uint32_t values[2] = {};
            frameArgs.List("values", values, 2);
            U32s(values, 2);
        }
        uint32_t values[2] = {};
        args.List("values", values, 2);
        U32s(values, 2);
        uint8_t bytes[2] = {};
        args.List("bytes", bytes, 2);
        U8(bytes[0]);
        U8(bytes[1]);
    }

    // The curves and values of an emitter or a layer, and what else its block holds.
    struct sBody {
        // One slot per curve index; null means no curve statement, which Curve writes as an empty
        // curve.
        std::vector<const sNode*> curves;
        // Values default to 0; a later value statement for the same index replaces an earlier one.
        std::vector<uint32_t> values;
        // Only the last color statement is kept.
        const sNode* color = nullptr;
        std::vector<const sNode*> layers, emitters, meshes;
    };

    // layer selects the curve and value counts and name tables. A curve needs a name argument and
    // a value needs exactly a name and a number; anything else, or a child not allowed in this
    // kind of block, fails.
    sBody Body(const sNode& node, bool layer) {
        int curveCount = layer ? CKitParticleLayer::kCurves : CKitParticleEmitter::kCurves;
        int valueCount = layer ? CKitParticleLayer::kValues : CKitParticleEmitter::kValues;
        std::span<const sKitMappingName> curveNames =
            layer ? std::span<const sKitMappingName>(kKitLayerCurveNames)
                  : std::span<const sKitMappingName>(kKitEmitterCurveNames);
        std::span<const sKitMappingName> valueNames =
            layer ? std::span<const sKitMappingName>(kKitLayerValueNames)
                  : std::span<const sKitMappingName>(kKitEmitterValueNames);
        sBody body;
        body.curves.assign(size_t(curveCount), nullptr);
        body.values.assign(size_t(valueCount), 0);
        for (const sNode& child : node.children) {
            // The curve's remaining arguments are read later by Curve.
            if (child.keyword == "curve" && !child.args.empty()) {
                body.curves[size_t(Index(child.args[0], curveNames, curveCount, child.line))] =
                    &child;
            } else if (child.keyword == "value" && child.args.size() == 2) {
                body.values[size_t(Index(child.args[0], valueNames, valueCount, child.line))] =
                    ToU32(child.args[1], child.line);
            } else if (child.keyword == "layer" && !layer) {
                body.layers.push_back(&child);
            } else if (layer && child.keyword == "color") {
                body.color = &child;
            } else if (layer && child.keyword == "emitter") {
                body.emitters.push_back(&child);
            } else if (layer && child.keyword == "mesh") {
                body.meshes.push_back(&child);
            } else {
                Fail(child.line, "unexpected " + child.keyword + " in " + node.keyword);
            }
        }
        return body;
    }

    // Writes curves first to first+count-1 in order. Emitter and Layer interleave these ranges
    // with values according to their fixed layouts.
    void Curves(const sBody& body, size_t first, size_t count) {
        for (size_t i = first; i < first + count; i++)
            Curve(body.curves[i]);
    }

    // curve NAME [linear | smooth | interpolation=N] TIME:VALUE[:E1,E2,E3,E4,E5]...
    void Curve(const sNode* node) {
        Mark();
        // Starts at 1 for linear and smooth to skip the curve name. Interpolation words may be
        // mixed with keys and the last one wins; linear is 0 and smooth is 1.
        uint32_t interpolation = 0;
        std::vector<sKitParamKey> keys;
        for (size_t i = 1; node && i < node->args.size(); i++) {
            const std::string& arg = node->args[i];
            if (arg == "linear" || arg == "smooth") {
                interpolation = arg == "smooth";
            } else if (arg.rfind("interpolation=", 0) == 0) {
                interpolation = ToU32(arg.substr(14), node->line);
            } else {
                // "0.5:2" is a key with time 0.5 and value 2. "0.5:2:1,0,0,0,3" also sets the five
                // extra words.
                std::vector<std::string> parts = Split(arg, ':');
                if (parts.size() < 2 || parts.size() > 3)
                    Fail(node->line, "a key is TIME:VALUE or TIME:VALUE:E1,E2,E3,E4,E5");
                sKitParamKey& key = keys.emplace_back();
                key.time = ToF32(parts[0], node->line);
                key.value = ToF32(parts[1], node->line);
                if (parts.size() == 3) {
                    std::vector<std::string> extra = Split(parts[2], ',');
                    if (extra.size() != 5)
                        Fail(node->line, "a key has five further values");
                    for (size_t e = 0; e < 5; e++)
                        key.extra[e] = ToU32(extra[e], node->line);
                }
            }
        }
        // Each key is seven words: time, value and five extras, followed by the interpolation
        // word. A null node writes a zero count and interpolation 0.
        U32(uint32_t(keys.size()));
        for (const sKitParamKey& key : keys) {
            F32(key.time);
            F32(key.value);
            U32s(key.extra, 5);
        }
        U32(interpolation);
    }

    // color [repeat=N] [extra=N] TIME:R,G,B,A...
    void ColorCurve(const sNode* node) {
        Mark();
        uint32_t repeat = 0, extra = 0;
        std::vector<float> keys;
        // Starts at 0 because a color statement has no name argument.
        for (size_t i = 0; node && i < node->args.size(); i++) {
            const std::string& arg = node->args[i];
            if (arg.rfind("repeat=", 0) == 0) {
                repeat = ToU32(arg.substr(7), node->line);
            } else if (arg.rfind("extra=", 0) == 0) {
                extra = ToU32(arg.substr(6), node->line);
            } else {
                std::vector<std::string> parts = Split(arg, ':');
                // Exactly one colon and four components are required. "0:1,0,0,1" pushes the five
                // floats 0, 1, 0, 0, 1.
                std::vector<std::string> rgba =
                    parts.size() == 2 ? Split(parts[1], ',') : std::vector<std::string>();
                if (rgba.size() != 4)
                    Fail(node->line, "a colour key is TIME:R,G,B,A");
                keys.push_back(ToF32(parts[0], node->line));
                for (const std::string& c : rgba)
                    keys.push_back(ToF32(c, node->line));
            }
        }
        // keys holds five floats per key, so its size divided by 5 is the key count. A null node
        // writes a zero count, repeat and extra.
        U32(uint32_t(keys.size() / 5));
        F32s(keys.data(), keys.size());
        U32(repeat);
        U32(extra);
    }

    // Layout: curves 0–14, values 0–1, curve 15, the nested layers, the name, values 2–11, curves
    // 16–18, then values 12 and 13. Layers can hold emitters, so this recursion follows the
    // nesting of the description.
    void Emitter(const sNode& node) {
        Mark();
        CArgs args(node, {"name"});
        sBody body = Body(node, false);
        Curves(body, 0, 15);
        U32s(&body.values[0], 2);
        Curves(body, 15, 1);
        U32(uint32_t(body.layers.size()));
        for (const sNode* layer : body.layers)
            Layer(*layer);
        String(args.Text("name"));
        U32s(&body.values[2], 10);
        Curves(body, 16, 3);
        U32(body.values[12]);
        U32(body.values[13]);
    }

    // Layout: optional shape, name, values 0–4, flags, colour curve, curves 0–22, values 5–6,
    // curves 23–25, nested emitters, values 7–10, curves 26–34, meshes, values 11–12, curves
    // 35–37, then values 13–14.
    void Layer(const sNode& node) {
        Mark();
        CArgs args(node, {"shape", "name", "flags"});
        sBody body = Body(node, true);
        // A presence word of 1 or 0, followed by the shape id only when shape= is given.
        U32(args.Has("shape") ? 1 : 0);
        if (args.Has("shape"))
            U32(args.U32("shape"));
        String(args.Text("name"));
        U32s(&body.values[0], 5);
        U32(args.U32("flags"));
        ColorCurve(body.color);
        Curves(body, 0, 23);
        U32s(&body.values[5], 2);
        Curves(body, 23, 3);
        U32(uint32_t(body.emitters.size()));
        for (const sNode* emitter : body.emitters)
            Emitter(*emitter);
        U32s(&body.values[7], 4);
        Curves(body, 26, 9);
        // The mesh list is marked as its own record. Unlike the top-level meshes, each entry
        // always gets its id and three values, with no check against geometries_.
        Mark();
        U32(uint32_t(body.meshes.size()));
        for (const sNode* mesh : body.meshes) {
            CArgs meshArgs(*mesh, {"id", "values"});
            U32(meshArgs.U32("id"));
            uint32_t values[3] = {};
            meshArgs.List("values", values, 3);
            U32s(values, 3);
        }
        U32s(&body.values[11], 2);
        Curves(body, 35, 3);
        U32s(&body.values[13], 2);
    }

    std::string folder_;
    std::vector<size_t>* starts_;
    std::vector<uint8_t> bytes_;
    std::vector<uint32_t> geometries_; // ids of the geometry objects the reader will know
};

} // namespace

// Clears recordStarts first, so it holds only this file's offsets. folder is used only for file:
// pictures. Any error in the description throws std::runtime_error naming its line.
std::vector<uint8_t> WriteParticleFile(const std::string& description, const std::string& folder,
                                       std::vector<size_t>* recordStarts) {
    if (recordStarts)
        recordStarts->clear();
    // The whole description is parsed before any byte is written, so a syntax error anywhere stops
    // the run before writing begins.
    std::vector<sNode> nodes = CParser(Tokenise(description)).Block(false);
    return CWriter(folder, recordStarts).File(nodes);
}
