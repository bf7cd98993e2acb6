/*
 * Parses a little-endian binary particle file into CKitFileData. CKitReader is a cursor whose
 * every read goes through Take, so running out of bytes throws CKitException. CKitLoader reads the
 * sections in a fixed order: scene bitmaps, materials and geometry objects; the mesh list; shapes;
 * emitters with their nested layers and sub-emitters; a 13-word tail; then no further byte. Each
 * reference is checked only against records already read, which is why that order matters. Counts
 * are checked against minimum record sizes before anything is reserved, so a large count cannot
 * force a large allocation.
 */
#include "CKitFileData.h"

#include "CKitException.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "KitBytes.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace ParticleKit {
namespace {

// Being noreturn lets every reader stop at a refusal without producing a value.
[[noreturn]] void Refuse(const std::string& why) {
    throw CKitException(why);
}

// The smallest size of each repeated record, for checking a count against the bytes left
// before anything is allocated.
constexpr size_t kCurveMin = 4 + 4;          // no keys, interpolation
constexpr size_t kColorCurveMin = 4 + 4 + 4; // no keys, repeat, kept value
constexpr size_t kStringMin = 1;             // the empty string
// A curve key is seven words (time, value, five extra); a colour key is five (time and four
// channels).
constexpr size_t kParamKeySize = 7 * 4;
constexpr size_t kColorKeySize = 5 * 4;
constexpr size_t kSceneBitmapMin = 4 + kStringMin + 4;
constexpr size_t kMaterialMin = 14 * 4 + 4 + 4;
// A shape's fixed part has its frame count, name, id, two values and two bytes, 19 bytes in all.
// Its frames are checked separately, against kFrameMin: a picture size and two values each.
constexpr size_t kShapeMin = 4 + kStringMin + 4 + 2 * 4 + 2;
constexpr size_t kFrameMin = 4 + 2 * 4;
constexpr size_t kMeshSetEntrySize = 4 * 4;
// These sums follow ReadEmitter and ReadLayer field by field, with every list and string empty and
// no shape. An emitter needs at least 213 bytes and a layer 393, so with 1000 bytes left a file
// may claim at most 4 emitters.
constexpr size_t kEmitterMin =
    15 * kCurveMin + 2 * 4 + kCurveMin + 4 + kStringMin + 10 * 4 + 3 * kCurveMin + 4 + 4;
constexpr size_t kLayerMin = 4 + kStringMin + 5 * 4 + 4 + kColorCurveMin + 23 * kCurveMin + 2 * 4 +
                             3 * kCurveMin + 4 + 4 * 4 + 9 * kCurveMin + 4 + 2 * 4 + 3 * kCurveMin +
                             2 * 4;

class CKitReader {
public:
    CKitReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) {}

    size_t Left() const { return size_t(end_ - p_); }

    // Every read passes through here, so none goes past end_.
    const uint8_t* Take(size_t n) {
        if (n > Left())
            Refuse("the file ends inside a field");
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }
    uint8_t U8() { return *Take(1); }
    uint16_t U16() { return LoadLE16(Take(2)); }
    uint32_t U32() { return LoadLE32(Take(4)); }
    // Floats are taken bit for bit, NaN and infinities included; nothing here checks them.
    float F32() { return std::bit_cast<float>(U32()); }
    void U32s(uint32_t* out, size_t n) {
        for (size_t i = 0; i < n; i++)
            out[i] = U32();
    }
    void F32s(float* out, size_t n) {
        for (size_t i = 0; i < n; i++)
            out[i] = F32();
    }
    void Skip(size_t n) { Take(n); }

    // A u8 length; 255 brings a u16 length instead, and a u16 of 65534 or 65535 a u32 one.
    size_t StringLength() {
        // The byte 0x10 gives 16. The bytes 0xFF 0x2C 0x01 give 300. The bytes 0xFF 0xFE 0xFF are
        // followed by a four-byte length.
        size_t n = U8();
        if (n == 255) {
            n = U16();
            if (n >= 65534)
                n = U32();
        }
        return n;
    }
    std::string String() {
        size_t n = StringLength();
        // Take refuses a length beyond what is left before any string is built.
        const uint8_t* b = Take(n);
        return std::string(reinterpret_cast<const char*>(b), n);
    }
    void SkipString() { Take(StringLength()); }

    // A record count whose records, each at least minBytes long, must fit in what is left.
    uint32_t Count(size_t minBytes) {
        uint32_t n = U32();
        // Dividing rather than multiplying cannot overflow. With 100 bytes left and 12-byte
        // records, a count of 8 passes and 9 is refused.
        if (n > Left() / minBytes)
            Refuse("a count runs past the end of the file");
        return n;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

class CKitLoader {
public:
    CKitLoader(CKitReader& in, CKitFileData& file) : in_(in), file_(file) {}

    void ReadFile() {
        // The four-byte tag and the version must both match exactly; the version is compared as a
        // signed value.
        const uint8_t* id = in_.Take(4);
        if (std::memcmp(id, "PTFX", 4) != 0)
            Refuse("not a particle file");
        if (int32_t(in_.U32()) != CKitFileData::kVersion)
            Refuse("unsupported particle file version");
        ReadScene();
        ReadMeshes();
        uint32_t shapes = in_.Count(kShapeMin);
        file_.shapes.reserve(shapes);
        for (uint32_t i = 0; i < shapes; i++)
            ReadShape(file_.shapes.emplace_back());
        uint32_t emitters = in_.Count(kEmitterMin);
        file_.emitters.reserve(emitters);
        for (uint32_t i = 0; i < emitters; i++)
            ReadEmitter(file_.emitters.emplace_back(), 0);
        // Thirteen trailing words end the file, and any byte after them makes it invalid.
        in_.U32s(file_.tail, 13);
        if (in_.Left() != 0)
            Refuse("bytes left after the end of the particle file");
    }

private:
    void ReadScene() {
        CKitAse& scene = file_.scene;
        // Bitmaps come first so that material textures can check their bitmap ids against them.
        uint32_t bitmaps = in_.Count(kSceneBitmapMin);
        scene.bitmaps.reserve(bitmaps);
        for (uint32_t i = 0; i < bitmaps; i++) {
            CKitAse::CBitmap& bitmap = scene.bitmaps.emplace_back();
            bitmap.id = in_.U32();
            in_.SkipString();
            ReadPicture(bitmap.picture);
        }
        uint32_t materials = in_.Count(kMaterialMin);
        scene.materials.reserve(materials);
        for (uint32_t i = 0; i < materials; i++) {
            CKitAse::CMaterial& material = scene.materials.emplace_back();
            in_.U32s(material.values, 14);
            for (int t = 0; t < 2; t++) {
                material.hasTexture[t] = in_.U32() != 0;
                if (material.hasTexture[t])
                    ReadTexture(material.textures[t]);
            }
        }
        // Only geometry (type 1) is known: any other type ends the object list there.
        uint32_t objects = in_.U32();
        // The object count is not checked against the bytes left. Nothing is reserved from it,
        // though, and each object reads through Take, so an overstated count ends in a refusal or
        // at a type other than 1.
        for (uint32_t i = 0; i < objects; i++) {
            if (in_.U32() != 1)
                break;
            ReadGeometry(scene.objects.emplace_back());
        }
    }

    void ReadTexture(CKitAse::CTexture& texture) {
        in_.U32s(texture.values, 5);
        texture.bitmapId = in_.U32();
        const auto& bitmaps = file_.scene.bitmaps;
        // Any bitmap read earlier with a matching id will do; duplicate ids are allowed.
        if (std::none_of(bitmaps.begin(), bitmaps.end(),
                         [&](const CKitAse::CBitmap& b) { return b.id == texture.bitmapId; }))
            Refuse("a texture names a bitmap that does not exist");
    }

    void ReadGeometry(CKitAse::CGeomObject& object) {
        object.id = in_.U32();
        in_.SkipString();
        in_.F32s(object.transform, 12);
        CKitAse::CMesh& mesh = object.mesh;
        // Each vertex is three floats, so the count must fit at twelve bytes a vertex.
        uint32_t vertices = in_.Count(3 * 4);
        mesh.vertices.resize(vertices);
        for (sKitVector3& v : mesh.vertices)
            v = {in_.F32(), in_.F32(), in_.F32()};
        ReadFaces(mesh.faces);
        uint32_t channels = in_.U32();
        // The channel count is not checked against the bytes left, so it is capped at kMaxChannels
        // before the resize.
        if (channels > CKitAse::CMesh::kMaxChannels)
            Refuse("a mesh has more than 128 mapping channels");
        mesh.channels.resize(channels);
        for (CKitAse::CMeshMappingChannel& channel : mesh.channels) {
            uint32_t coords = in_.Count(2 * 4);
            channel.coords.resize(coords);
            for (auto& c : channel.coords)
                c = {in_.F32(), in_.F32()};
            ReadFaces(channel.faces);
        }
        object.materialId = in_.U32();
        // materialId counts from 1, so 0 means none and a value equal to the number of materials
        // names the last one.
        if (object.materialId > file_.scene.materials.size())
            Refuse("a geometry object names a material that does not exist");
    }

    void ReadFaces(std::vector<sKitFace>& faces) {
        // Face indices are stored as read.
        faces.resize(in_.Count(3 * 4));
        for (sKitFace& f : faces)
            f = {in_.U32(), in_.U32(), in_.U32()};
    }

    // A mesh entry whose geometry id names no geometry object ends the list there, unread.
    void ReadMeshes() {
        // The list follows the scene, so each entry can be checked against the geometry objects.
        // Nothing is reserved from the count. When an entry's geometry id matches no object, its
        // two ids are consumed but its three values are not, and reading continues with the
        // shapes.
        uint32_t count = in_.U32();
        const auto& objects = file_.scene.objects;
        for (uint32_t i = 0; i < count; i++) {
            uint32_t meshId = in_.U32();
            uint32_t geometryId = in_.U32();
            if (std::none_of(objects.begin(), objects.end(),
                             [&](const CKitAse::CGeomObject& o) { return o.id == geometryId; }))
                break;
            CKitParticleMeshes& mesh = file_.meshes.emplace_back();
            mesh.meshId = meshId;
            mesh.geometryId = geometryId;
            in_.U32s(mesh.values, 3);
        }
    }

    void ReadPicture(std::vector<uint8_t>& picture) {
        uint32_t size = in_.U32();
        // Take refuses a size beyond the bytes left before the vector is filled.
        const uint8_t* bytes = in_.Take(size);
        picture.assign(bytes, bytes + size);
    }

    // Only the first frame stays; the pictures of the others are skipped by their sizes.
    void ReadShape(CKitParticleShape& shape) {
        // The frame count is checked against 12 bytes a frame, even though the name and id are
        // read before the frames.
        shape.frameCount = in_.Count(kFrameMin);
        in_.SkipString();
        shape.id = in_.U32();
        for (uint32_t i = 0; i < shape.frameCount; i++) {
            if (i == 0) {
                ReadPicture(shape.picture);
                in_.U32s(shape.frameValues, 2);
            } else {
                // Later frames are skipped: first their picture by its size word, then their two
                // values.
                in_.Skip(in_.U32());
                in_.Skip(2 * 4);
            }
        }
        in_.U32s(shape.values, 2);
        shape.bytes[0] = in_.U8();
        shape.bytes[1] = in_.U8();
    }

    // Each curve is a count-checked list of keys, followed by its interpolation word.
    void ReadCurves(CKitParticleParam* curves, int count) {
        for (int i = 0; i < count; i++) {
            CKitParticleParam& curve = curves[i];
            curve.keys.resize(in_.Count(kParamKeySize));
            for (sKitParamKey& key : curve.keys) {
                key.time = in_.F32();
                key.value = in_.F32();
                in_.U32s(key.extra, 5);
            }
            curve.interpolation = in_.U32();
        }
    }

    void ReadColorCurve(CKitParticleColorParam& curve) {
        curve.keys.resize(in_.Count(kColorKeySize));
        for (sKitColorKey& key : curve.keys) {
            key.time = in_.F32();
            key.color = {in_.F32(), in_.F32(), in_.F32(), in_.F32()};
        }
        curve.repeat = in_.U32();
        curve.extra = in_.U32();
    }

    void ReadEmitter(CKitParticleEmitter& emitter, unsigned depth) {
        uint32_t* values = emitter.values;
        // Fields fill in file order: curves 0–14, values 0–1, curve 15, the layers, the name,
        // values 2–11, curves 16–18, then values 12–13. An emitter's name therefore comes after
        // all its layers.
        ReadCurves(emitter.curves, 15);
        in_.U32s(values, 2);
        ReadCurves(emitter.curves + 15, 1);
        uint32_t layers = in_.Count(kLayerMin);
        emitter.layers.reserve(layers);
        for (uint32_t i = 0; i < layers; i++)
            ReadLayer(emitter.layers.emplace_back(), depth);
        emitter.name = in_.String();
        in_.U32s(values + 2, 10);
        ReadCurves(emitter.curves + 16, 3);
        values[12] = in_.U32();
        values[13] = in_.U32();
    }

    void ReadLayer(CKitParticleLayer& layer, unsigned depth) {
        uint32_t* values = layer.values;
        layer.hasShape = in_.U32() != 0;
        if (layer.hasShape) {
            layer.shapeId = in_.U32();
            const auto& shapes = file_.shapes;
            auto found =
                std::find_if(shapes.begin(), shapes.end(),
                             [&](const CKitParticleShape& s) { return s.id == layer.shapeId; });
            // The shape id becomes an index into shapes, with the first match winning. An id that
            // no shape has gives −1, which ShapeTexture answers with null.
            layer.shape = found == shapes.end() ? -1 : int(found - shapes.begin());
        }
        in_.SkipString();
        in_.U32s(values, 5);
        layer.flags = in_.U32();
        ReadColorCurve(layer.color);
        ReadCurves(layer.curves, 23);
        in_.U32s(values + 5, 2);
        ReadCurves(layer.curves + 23, 3);
        uint32_t subEmitters = in_.Count(kEmitterMin);
        // Depth is 0 for the file's emitters and grows by one per sub-emitter level. A layer at
        // kMaxNesting or deeper may not have sub-emitters, which bounds the recursion.
        if (subEmitters > 0 && depth >= CKitFileData::kMaxNesting)
            Refuse("sub-emitters nest too deep");
        layer.subEmitters.reserve(subEmitters);
        for (uint32_t i = 0; i < subEmitters; i++)
            ReadEmitter(layer.subEmitters.emplace_back(), depth + 1);
        in_.U32s(values + 7, 4);
        ReadCurves(layer.curves + 26, 9);
        ReadMeshSet(layer.meshes);
        in_.U32s(values + 11, 2);
        ReadCurves(layer.curves + 35, 3);
        in_.U32s(values + 13, 2);
    }

    void ReadMeshSet(CKitParticleLayerMeshSet& set) {
        set.entries.resize(in_.Count(kMeshSetEntrySize));
        for (auto& entry : set.entries) {
            entry.meshId = in_.U32();
            in_.U32s(entry.values, 3);
            // Each entry must name a mesh from the mesh list, which is read before any emitter.
            if (std::none_of(file_.meshes.begin(), file_.meshes.end(),
                             [&](const CKitParticleMeshes& m) { return m.meshId == entry.meshId; }))
                Refuse("a layer names a mesh that does not exist");
        }
    }

    CKitReader& in_;
    CKitFileData& file_;
};

} // namespace

// A refusal propagates as CKitException, so a caller gets either a whole, checked file or nothing.
CKitFileData CKitFileData::Read(const uint8_t* data, size_t size) {
    CKitFileData file;
    CKitReader in(data, size);
    CKitLoader(in, file).ReadFile();
    return file;
}

CKitFileData CKitFileData::ReadFile(const char* path) {
    // A null path reads as the empty name. Backslashes become forward slashes before the read,
    // whose size is capped by kParticleBytes.
    std::string name = path ? path : "";
    std::replace(name.begin(), name.end(), '\\', '/');
    std::vector<uint8_t> bytes;
    const KReadProblem problem =
        KResource::readFile(name.c_str(), bytes, KReadCaps::kParticleBytes);
    // An empty file is read as one: it is no particle file.
    if (problem != KReadProblem::None && problem != KReadProblem::Empty)
        throw CKitException(problem);
    // An empty file reaches Read and is refused at its first Take, as a file that ends inside a
    // field.
    return Read(bytes.data(), bytes.size());
}

} // namespace ParticleKit
