/*
 * Turns a parsed particle kit file into indented text. CDump walks the bitmaps, materials,
 * geometry objects, meshes, shapes and emitters in that order and appends one line per item to a
 * buffer, opening a brace block only when an item has children. Fields and lists that are all zero
 * are left out, pictures become hex, and emitter and layer values and curves are named through the
 * kit's mapping tables, or by index when no name is found. DumpParticleFile runs one CDump over a
 * file and takes its text.
 */
#include "ParticleDump.h"

#include "KitParticleMapping.h"
#include "KitPicture.h"

#include <charconv>
#include <cstdio>
#include <span>

using namespace ParticleKit;

namespace {

class CDump {
public:
    // Moves the buffer out, so it is called once, after File.
    std::string Text() { return std::move(out_); }

    void File(const CKitFileData& file) {
        // Writes the kit's class constant, not a value read from the file.
        Line("version " + Hex(uint32_t(CKitFileData::kVersion)));
        for (const CKitAse::CBitmap& bitmap : file.scene.bitmaps)
            Line("bitmap id=" + U(bitmap.id) + Picture(bitmap.picture) + Note(bitmap.picture));
        for (const CKitAse::CMaterial& material : file.scene.materials) {
            // A material opens a block only when a texture slot is used, and both Open and Close
            // test the same condition so indentation stays balanced.
            Open("material" + List(" values=", material.values, 14),
                 material.hasTexture[0] || material.hasTexture[1]);
            for (int t = 0; t < 2; t++)
                if (material.hasTexture[t])
                    Line("texture slot=" + U(t + 1) +
                         " bitmap=" + U(material.textures[t].bitmapId) +
                         List(" values=", material.textures[t].values, 5));
            Close(material.hasTexture[0] || material.hasTexture[1]);
        }
        for (const CKitAse::CGeomObject& object : file.scene.objects)
            Object(object);
        for (const CKitParticleMeshes& mesh : file.meshes)
            Line("mesh id=" + U(mesh.meshId) + " geometry=" + U(mesh.geometryId) +
                 List(" values=", mesh.values, 3));
        for (const CKitParticleShape& shape : file.shapes) {
            std::string head = "shape id=" + U(shape.id) + List(" values=", shape.values, 2);
            if (shape.bytes[0] || shape.bytes[1])
                head += " bytes=" + U(shape.bytes[0]) + "," + U(shape.bytes[1]);
            // Only the first frame's picture is written; the count goes into a trailing comment.
            if (shape.frameCount > 1)
                head += "  # " + U(shape.frameCount) + " frames, the first kept";
            Open(head, shape.frameCount > 0);
            if (shape.frameCount > 0)
                Line("frame" + Picture(shape.picture) + List(" values=", shape.frameValues, 2) +
                     Note(shape.picture));
            Close(shape.frameCount > 0);
        }
        for (const CKitParticleEmitter& emitter : file.emitters)
            Emitter(emitter);
        // The tail line is written only when some entry is non-zero.
        bool tail = false;
        for (uint32_t v : file.tail)
            tail = tail || v != 0;
        if (tail) {
            std::string line = "tail";
            for (uint32_t v : file.tail)
                line += " " + U(v);
            Line(line);
        }
    }

private:
    static std::string U(uint32_t v) { return std::to_string(v); }
    static std::string Hex(uint32_t v) {
        char text[16];
        // Upper-case hex, as in 0x1F.
        std::snprintf(text, sizeof text, "0x%X", v);
        return text;
    }
    static std::string F(float v) {
        char text[32];
        // to_chars without a format gives the shortest text that reads back to the same float,
        // such as 0.5 for 0.5f.
        auto [end, ec] = std::to_chars(text, text + sizeof text, v);
        return std::string(text, end);
    }
    static std::string Quote(const std::string& s) {
        std::string out = "\"";
        // Quotes and backslashes get a backslash, and any byte outside printable ASCII becomes \x
        // and two lower-case hex digits, so a tab becomes \x09.
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 32 || c >= 127) {
                out += "\\x";
                out += "0123456789abcdef"[c >> 4];
                out += "0123456789abcdef"[c & 15];
            } else {
                out += char(c);
            }
        }
        return out + "\"";
    }
    // " key=a,b,c" when any is not zero.
    template <class T> static std::string List(const char* key, const T* v, size_t n) {
        // When all n values are zero the whole key is left out.
        bool any = false;
        for (size_t i = 0; i < n; i++)
            any = any || v[i] != 0;
        if (!any)
            return "";
        std::string out = key;
        for (size_t i = 0; i < n; i++) {
            if (i)
                out += ",";
            // Float arrays go through F; every other element type is passed to U as a uint32_t.
            if constexpr (std::is_same_v<T, float>)
                out += F(v[i]);
            else
                out += U(v[i]);
        }
        return out;
    }
    static std::string Picture(const std::vector<uint8_t>& bytes) {
        if (bytes.empty())
            return "";
        // Bytes 0x89, 0x50 give " picture=hex:8950".
        std::string out = " picture=hex:";
        for (uint8_t b : bytes) {
            out += "0123456789abcdef"[b >> 4];
            out += "0123456789abcdef"[b & 15];
        }
        return out;
    }
    // A comment naming the picture's format as the kit recognises it.
    static std::string Note(const std::vector<uint8_t>& bytes) {
        if (bytes.empty())
            return "";
        // Indexed by DetectKitPicture's result, so the order of this table follows that function's
        // numbering.
        static const char* const kFormats[] = {"no picture", "png",       "jpeg", "psd",
                                               "dds",        "jpeg 2000", "tga"};
        return "  # " + std::string(kFormats[DetectKitPicture(bytes.data(), bytes.size())]) + ", " +
               U(uint32_t(bytes.size())) + " bytes";
    }

    void Line(const std::string& text) {
        // Four spaces per level of nesting.
        out_.append(indent_ * 4, ' ');
        out_ += text;
        out_ += '\n';
    }
    void Open(const std::string& text, bool block) {
        if (!block) {
            Line(text);
            return;
        }
        // A comment must not swallow the brace.
        size_t comment = text.find("  #");
        Line(comment == std::string::npos ? text + " {"
                                          : text.substr(0, comment) + " {" + text.substr(comment));
        // Each Open with block set must be matched by a Close with the same flag.
        indent_++;
    }
    void Close(bool block) {
        if (!block)
            return;
        indent_--;
        Line("}");
    }

    void Object(const CKitAse::CGeomObject& object) {
        const CKitAse::CMesh& mesh = object.mesh;
        // An object opens a block only when it has vertices, faces or mapping channels.
        bool block = !mesh.vertices.empty() || !mesh.faces.empty() || !mesh.channels.empty();
        std::string head = "object id=" + U(object.id);
        // Material 0 is left out.
        if (object.materialId)
            head += " material=" + U(object.materialId);
        Open(head + List(" transform=", object.transform, 12), block);
        for (const sKitVector3& v : mesh.vertices)
            Line("vertex " + F(v.x) + " " + F(v.y) + " " + F(v.z));
        for (const sKitFace& f : mesh.faces)
            Line("face " + U(f.a) + " " + U(f.b) + " " + U(f.c));
        for (const CKitAse::CMeshMappingChannel& channel : mesh.channels) {
            // A channel with no coordinates or faces is written as a bare "channel" line.
            bool inner = !channel.coords.empty() || !channel.faces.empty();
            Open("channel", inner);
            for (const auto& c : channel.coords)
                Line("coord " + F(c.u) + " " + F(c.v));
            for (const sKitFace& f : channel.faces)
                Line("face " + U(f.a) + " " + U(f.b) + " " + U(f.c));
            Close(inner);
        }
        Close(block);
    }

    // Falls back to the decimal index when the mapping table has no name for it.
    static std::string Name(int index, std::span<const sKitMappingName> names) {
        for (const sKitMappingName& n : names)
            if (n.index == index)
                return n.name;
        return std::to_string(index);
    }

    void Curves(const CKitParticleParam* curves, int count,
                std::span<const sKitMappingName> names) {
        for (int i = 0; i < count; i++) {
            const CKitParticleParam& curve = curves[i];
            // A curve with neither keys nor interpolation is skipped; one with interpolation set
            // but no keys is still written.
            if (curve.keys.empty() && curve.interpolation == 0)
                continue;
            std::string line = "curve " + Name(i, names);
            // Interpolation 1 is written as smooth, any other non-zero value by its number.
            if (curve.interpolation == 1)
                line += " smooth";
            else if (curve.interpolation != 0)
                line += " interpolation=" + U(curve.interpolation);
            // Piece by piece: GCC 12 at -O3 takes " " + a temporary for an overlapping copy.
            for (const sKitParamKey& key : curve.keys) {
                line += ' ';
                line += F(key.time) + ":" + F(key.value);
                // Each key is time:value, followed by :e1,e2,e3,e4,e5 only when an extra value is
                // non-zero.
                line += List(":", key.extra, 5);
            }
            Line(line);
        }
    }

    void Values(const uint32_t* values, int count, std::span<const sKitMappingName> names) {
        // Zero values are skipped, so only what is set appears.
        for (int i = 0; i < count; i++)
            if (values[i])
                Line("value " + Name(i, names) + " " + U(values[i]));
    }

    void Emitter(const CKitParticleEmitter& emitter) {
        // An emitter always opens a block, even when it has nothing inside.
        Open("emitter name=" + Quote(emitter.name), true);
        Values(emitter.values, CKitParticleEmitter::kValues, kKitEmitterValueNames);
        Curves(emitter.curves, CKitParticleEmitter::kCurves, kKitEmitterCurveNames);
        for (const CKitParticleLayer& layer : emitter.layers)
            Layer(layer);
        Close(true);
    }

    void Layer(const CKitParticleLayer& layer) {
        std::string head = "layer";
        if (layer.hasShape)
            head += " shape=" + U(layer.shapeId);
        if (layer.flags)
            head += " flags=" + U(layer.flags);
        Open(head, true);
        Values(layer.values, CKitParticleLayer::kValues, kKitLayerValueNames);
        const CKitParticleColorParam& color = layer.color;
        if (!color.keys.empty() || color.repeat || color.extra) {
            // Written when there are keys or a non-zero repeat or extra; each key is time:r,g,b,a.
            std::string line = "color";
            if (color.repeat)
                line += " repeat=" + U(color.repeat);
            if (color.extra)
                line += " extra=" + U(color.extra);
            for (const sKitColorKey& key : color.keys) {
                line += ' ';
                line += F(key.time) + ":" + F(key.color.r) + "," + F(key.color.g) + "," +
                        F(key.color.b) + "," + F(key.color.a);
            }
            Line(line);
        }
        Curves(layer.curves, CKitParticleLayer::kCurves, kKitLayerCurveNames);
        // Sub-emitters are written inside the layer's block, recursing through Emitter and Layer.
        for (const CKitParticleEmitter& sub : layer.subEmitters)
            Emitter(sub);
        for (const auto& mesh : layer.meshes.entries)
            Line("mesh id=" + U(mesh.meshId) + List(" values=", mesh.values, 3));
        Close(true);
    }

    std::string out_;
    // Current nesting depth, which Open raises and Close lowers.
    size_t indent_ = 0;
};

} // namespace

std::string DumpParticleFile(const CKitFileData& file) {
    CDump dump;
    dump.File(file);
    return dump.Text();
}
