/*
 * Turns the three mesh formats into a K3DModel and writes the engine's binary mesh file. The text
 * mesh is read line by line through Lines and fields. The ASCII scene is searched for tags and for
 * numbered entries (findLabelled), with numbers pulled out by nextRun. Each reader first empties
 * out, checks a count against the bytes left before reserving or resizing, and checks every face
 * index against the vertex count. Only readMeshFile empties out again on a late failure; the text
 * readers can return an error with part of the model filled.
 */
#include "K3DFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr std::string_view kTextMeshTag = "object\" 0 0";
constexpr std::string_view kNumVertex = "*MESH_NUMVERTEX";
constexpr std::string_view kNumFaces = "*MESH_NUMFACES ";
constexpr std::string_view kVertexList = "*MESH_VERTEX_LIST";
// The trailing blank keeps the search from stopping on "*MESH_VERTEX_LIST" itself.
constexpr std::string_view kVertex = "*MESH_VERTEX ";
constexpr std::string_view kFaceList = "*MESH_FACE_LIST";
constexpr std::string_view kFace = "*MESH_FACE";
constexpr std::string_view kBitmap = "*BITMAP";
constexpr std::string_view kNumTVertex = "*MESH_NUMTVERTEX";
constexpr std::string_view kTVertList = "*MESH_TVERTLIST";
constexpr std::string_view kTVert = "*MESH_TVERT";
constexpr std::string_view kNumTVFaces = "*MESH_NUMTVFACES ";
constexpr std::string_view kTFaceList = "*MESH_TFACELIST";
constexpr std::string_view kTFace = "*MESH_TFACE";
// The four bytes that start a written file; readMeshFile reads past them, taking the counts at 264
// and 268 (4 tag bytes plus the 260-byte name).
constexpr char kMeshFileTag[4] = {' ', 'd', '3', 'k'};
// The shortest text-mesh vertex or face line: four one-digit numbers.
constexpr size_t kShortestLine = 7;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Numbers in the C locale whatever the program's locale; only finite values count.
bool parse(std::string_view s, float& out, bool whole) {
    // With whole false, trailing text is allowed: "1.5x" gives 1.5, but it fails when whole is
    // true. from_chars also accepts "inf" and "nan", which isfinite then turns away.
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && (!whole || r.ptr == s.data() + s.size()) && std::isfinite(out);
}

bool parse(std::string_view s, long& out, bool whole) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && (!whole || r.ptr == s.data() + s.size());
}

// A count that the bytes left could hold, each entry taking at least `each` bytes.
bool countFits(long count, size_t each, size_t available) {
    // Dividing instead of multiplying cannot overflow. For example, 1000 entries of at least 7
    // bytes in 6999 bytes: 6999 / 7 = 999 < 1000, so the count is refused.
    return count >= 0 && uint64_t(count) <= available / each;
}

// Text-mesh lines end at CR, LF or CR LF.
class Lines {
public:
    Lines(std::string_view text, size_t from) : text_(text), pos_(std::min(from, text.size())) {}
    bool next(std::string_view& line) {
        if (pos_ >= text_.size())
            return false;
        // A lone CR also ends a line, and CR LF is stepped over as one break, so "a\r\nb" gives
        // "a" then "b".
        size_t end = text_.find_first_of("\r\n", pos_);
        if (end == std::string_view::npos)
            end = text_.size();
        line = text_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < text_.size() && text_[pos_] == '\r')
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\n')
            ++pos_;
        return true;
    }
    // Skips to the start of the line after the one that holds position at.
    void skipLineOf(size_t at) {
        // An `at` of npos (text not found) puts the reader at the end, so every later next fails.
        pos_ = std::min(at, text_.size());
        std::string_view rest;
        next(rest);
    }
    size_t left() const { return text_.size() - pos_; }

private:
    std::string_view text_;
    size_t pos_;
};

// The first n blank-separated fields of a line; false when it has fewer.
bool fields(std::string_view line, std::string_view* out, size_t n) {
    size_t pos = 0;
    for (size_t i = 0; i < n; ++i) {
        pos = line.find_first_not_of(" \t", pos);
        if (pos == std::string_view::npos)
            return false;
        // Fields past the n-th are ignored: "3 1.0 2.0 3.0 9" with n = 4 gives "3", "1.0", "2.0",
        // "3.0".
        size_t end = std::min(line.find_first_of(" \t", pos), line.size());
        out[i] = line.substr(pos, end - pos);
        pos = end;
    }
    return true;
}

// The first number of the next line.
bool leadingCount(Lines& lines, long& count) {
    std::string_view line;
    std::string_view field;
    return lines.next(line) && fields(line, &field, 1) && parse(field, count, true);
}

// ASCII scene numbers: the next run that starts with '-' or a digit and goes on with digits,
// '.' and '-'; its leading number is the value.
std::string_view nextRun(std::string_view text, size_t& pos) {
    // Letters and other characters are stepped over, even across lines, so the search can go past
    // the current entry.
    while (pos < text.size() && text[pos] != '-' && !isDigit(text[pos]))
        ++pos;
    const size_t start = pos;
    // The run may hold more than one number: "12.5-3" is taken whole, parse keeps 12.5 and pos
    // ends after the "3". A lone "-" gives a run that parse refuses.
    while (pos < text.size() && (isDigit(text[pos]) || text[pos] == '.' || text[pos] == '-'))
        ++pos;
    return text.substr(start, pos - start);
}

template <typename T> bool nextNumber(std::string_view text, size_t& pos, T& out) {
    return parse(nextRun(text, pos), out, false);
}

// The number after the first occurrence of a tag; false when the tag or the number is missing.
bool numberAfter(std::string_view text, std::string_view tag, long& out) {
    size_t pos = text.find(tag);
    // Only the first occurrence counts. "*MESH_NUMVERTEX 8" gives 8.
    return pos != std::string_view::npos && nextNumber(text, pos += tag.size(), out);
}

// From `from` on, the next tag followed (after blanks) by exactly the decimal text of index;
// the position after that text, or npos.
size_t findLabelled(std::string_view text, size_t from, std::string_view tag, long index) {
    // The digit run must equal the label exactly: index 3 matches "*MESH_VERTEX 3" but not
    // "*MESH_VERTEX 31". Since the search resumes after entry i - 1, entries must appear in
    // increasing order.
    const std::string label = std::to_string(index);
    for (size_t at = text.find(tag, from); at != std::string_view::npos;
         at = text.find(tag, at + 1)) {
        size_t pos = text.find_first_not_of(" \t", at + tag.size());
        size_t end = pos;
        while (end < text.size() && isDigit(text[end]))
            ++end;
        if (pos != std::string_view::npos && text.substr(pos, end - pos) == label)
            return end;
    }
    return std::string_view::npos;
}

std::string nameUpToNul(std::string_view s) {
    // The name is cut at the first NUL and at 259 characters, so a 300-character name keeps 259.
    s = s.substr(0, std::min(s.find('\0'), K3DFile::kNameSize - 1));
    return std::string(s);
}

// The ASCII scene's texture coordinates: false for a damaged list.
bool readMapping(std::string_view text, K3DModel& out, bool& mismatch) {
    long count = 0;
    // No texture-vertex count, or one below 1, is no error: the corners keep u = v = 0.
    if (!numberAfter(text, kNumTVertex, count) || count < 1)
        return true;
    // The tag's length serves as the smallest size of a texture-vertex entry.
    if (!countFits(count, kTVert.size(), text.size()))
        return false;
    size_t pos = text.find(kTVertList);
    if (pos == std::string_view::npos)
        return false;
    std::vector<float> uv(size_t(count) * 2);
    for (long i = 0; i < count; ++i) {
        pos = findLabelled(text, pos, kTVert, i);
        if (pos == std::string_view::npos || !nextNumber(text, pos, uv[size_t(i) * 2]) ||
            !nextNumber(text, pos, uv[size_t(i) * 2 + 1]))
            return false;
    }
    long faces = 0;
    // The check comes before any corner is written, so a mismatched mesh keeps all its corners at
    // zero.
    if (!numberAfter(text, kNumTVFaces, faces) || faces != long(out.faces.size())) {
        mismatch = true;
        return true;
    }
    pos = text.find(kTFaceList);
    if (pos == std::string_view::npos)
        return false;
    for (long i = 0; i < faces; ++i) {
        pos = findLabelled(text, pos, kTFace, i);
        if (pos == std::string_view::npos)
            return false;
        for (K3DCorner& corner : out.faces[size_t(i)].corner) {
            long t = 0;
            if (!nextNumber(text, pos, t) || t < 0 || t >= count)
                return false;
            corner.u = uv[size_t(t) * 2];
            // The v axis is flipped: a stored 0.25 becomes 0.75.
            corner.v = 1 - uv[size_t(t) * 2 + 1];
        }
    }
    return true;
}

template <typename T> void put(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace

const char* K3DFile::message(K3DFileError error) {
    switch (error) {
    case K3DFileError::None:
        return "";
    case K3DFileError::NoVertices:
        return "No Vertices";
    case K3DFileError::NoFaces:
        return "No faces in this asc";
    case K3DFileError::NoFaceList:
        return "no faces node found! (*MESH_FACE_LIST)";
    case K3DFileError::Damaged:
        // Damaged, and any value outside the enum, get the final message.
        break;
    }
    return "Damaged mesh file";
}

K3DFileError K3DFile::readTextMesh(std::string_view text, float scale, K3DModel& out) {
    out = {};
    const size_t tag = text.find(kTextMeshTag);
    long count = 0;
    // When the tag is missing this sum wraps, but the || below stops before pos is used.
    size_t pos = tag + kTextMeshTag.size();
    if (tag == std::string_view::npos || !nextNumber(text, pos, count) || count < 1)
        return K3DFileError::NoVertices;
    // Reading starts after the line that first holds the count's digits.
    Lines lines(text, 0);
    lines.skipLineOf(text.find(std::to_string(count)));
    // Each vertex line needs at least kShortestLine bytes of what follows.
    if (!countFits(count, kShortestLine, lines.left()))
        return K3DFileError::Damaged;
    out.vertices.reserve(size_t(count));
    std::string_view line;
    for (long i = 0; i < count; ++i) {
        std::string_view f[4];
        K3DVertex v;
        long index = 0;
        // The leading index is checked as a number but not kept; vertices are stored in line
        // order.
        if (!lines.next(line) || !fields(line, f, 4) || !parse(f[0], index, true) ||
            !parse(f[1], v.x, true) || !parse(f[2], v.y, true) || !parse(f[3], v.z, true))
            return K3DFileError::Damaged;
        v.x *= scale;
        v.y *= scale;
        v.z *= scale;
        out.vertices.push_back(v);
    }
    long skipped = 0;
    // A count line, then that many lines skipped unread.
    if (!leadingCount(lines, skipped))
        return K3DFileError::NoFaces;
    if (skipped < 0)
        return K3DFileError::Damaged;
    for (long i = 0; i < skipped; ++i)
        if (!lines.next(line))
            return K3DFileError::Damaged;
    long faces = 0;
    if (!leadingCount(lines, faces) || faces < 1)
        return K3DFileError::NoFaces;
    if (!countFits(faces, kShortestLine, lines.left()))
        return K3DFileError::Damaged;
    out.faces.resize(size_t(faces));
    for (K3DFace& face : out.faces) {
        std::string_view f[4];
        long n[4] = {};
        if (!lines.next(line) || !fields(line, f, 4))
            return K3DFileError::Damaged;
        for (int k = 0; k < 4; ++k)
            if (!parse(f[k], n[k], true) || (k > 0 && (n[k] < 0 || n[k] >= count)))
                return K3DFileError::Damaged;
        for (int k = 0; k < 3; ++k)
            face.vertex[k] = uint32_t(n[k + 1]);
    }
    return K3DFileError::None;
}

K3DFileError K3DFile::readScene(std::string_view text, float scale, K3DModel& out,
                                bool& mappingMismatch) {
    out = {};
    mappingMismatch = false;
    long count = 0;
    long faces = 0;
    if (!numberAfter(text, kNumVertex, count) || count < 1)
        return K3DFileError::NoVertices;
    if (!numberAfter(text, kNumFaces, faces) || faces < 1)
        return K3DFileError::NoFaces;
    // Tag lengths serve as the smallest entry sizes, checked against the whole text.
    if (!countFits(count, kVertex.size(), text.size()) ||
        !countFits(faces, kFace.size(), text.size()))
        return K3DFileError::Damaged;

    size_t pos = text.find(kVertexList);
    if (pos == std::string_view::npos)
        return K3DFileError::Damaged;
    out.vertices.resize(size_t(count));
    for (long i = 0; i < count; ++i) {
        K3DVertex& v = out.vertices[size_t(i)];
        // Each search starts after the previous entry, beginning at the list tag.
        pos = findLabelled(text, pos, kVertex, i);
        if (pos == std::string_view::npos || !nextNumber(text, pos, v.x) ||
            !nextNumber(text, pos, v.y) || !nextNumber(text, pos, v.z))
            return K3DFileError::Damaged;
        v.x *= scale;
        v.y *= scale;
        v.z *= scale;
    }

    pos = text.find(kFaceList);
    if (pos == std::string_view::npos)
        return K3DFileError::NoFaceList;
    out.faces.resize(size_t(faces));
    for (long i = 0; i < faces; ++i) {
        pos = findLabelled(text, pos, kFace, i);
        if (pos == std::string_view::npos)
            return K3DFileError::Damaged;
        for (uint32_t& vertex : out.faces[size_t(i)].vertex) {
            long n = 0;
            if (!nextNumber(text, pos, n) || n < 0 || n >= count)
                return K3DFileError::Damaged;
            vertex = uint32_t(n);
        }
    }

    const size_t bitmap = text.find(kBitmap);
    if (bitmap != std::string_view::npos) {
        // The name is the text between the first two quotes after the tag. Without a closing quote
        // it stays empty. For example, *BITMAP "C:\maps\wood.bmp" stores C:\maps\wood.bmp, and
        // texturePath later keeps wood.bmp.
        const size_t open = text.find('"', bitmap + kBitmap.size());
        const size_t close = open == std::string_view::npos ? open : text.find('"', open + 1);
        if (close != std::string_view::npos)
            out.textureName = nameUpToNul(text.substr(open + 1, close - open - 1));
    }
    if (!readMapping(text, out, mappingMismatch))
        return K3DFileError::Damaged;
    return K3DFileError::None;
}

K3DFileError K3DFile::readMeshFile(const std::vector<unsigned char>& bytes, K3DModel& out) {
    out = {};
    if (bytes.size() < kHeaderSize)
        return K3DFileError::Damaged;
    int32_t count = 0;
    int32_t faces = 0;
    // The counts are copied in the host's byte order.
    memcpy(&count, bytes.data() + 264, 4);
    memcpy(&faces, bytes.data() + 268, 4);
    if (count < 1)
        return K3DFileError::NoVertices;
    if (faces < 1)
        return K3DFileError::NoFaces;
    // 64-bit arithmetic keeps large counts from wrapping. For 2 vertices and 1 face: 272 + 2 * 24
    // + 96 = 416 bytes.
    const uint64_t need =
        kHeaderSize + uint64_t(count) * sizeof(K3DVertex) + uint64_t(faces) * sizeof(K3DFace);
    if (need > bytes.size())
        return K3DFileError::Damaged;
    out.textureName =
        nameUpToNul(std::string_view(reinterpret_cast<const char*>(bytes.data()) + 4, kNameSize));
    out.vertices.resize(size_t(count));
    out.faces.resize(size_t(faces));
    const unsigned char* p = bytes.data() + kHeaderSize;
    // The records are copied byte for byte, laid out as in the static_assert.
    memcpy(out.vertices.data(), p, out.vertices.size() * sizeof(K3DVertex));
    memcpy(out.faces.data(), p + out.vertices.size() * sizeof(K3DVertex),
           out.faces.size() * sizeof(K3DFace));
    // Only the indices are checked; the copied floats are kept as they are.
    if (!facesInRange(out)) {
        out = {};
        return K3DFileError::Damaged;
    }
    return K3DFileError::None;
}

std::string K3DFile::writeMeshFile(const K3DModel& model) {
    std::string out(kMeshFileTag, sizeof kMeshFileTag);
    // The name is cut to 259 characters and padded with NULs to 260, so at least one NUL follows
    // it: "wood.bmp" gets 252 NULs.
    std::string name = model.textureName.substr(0, kNameSize - 1);
    name.resize(kNameSize, '\0');
    out += name;
    // Counts and records go out in the host's byte order, the same way readMeshFile reads them.
    put(out, int32_t(model.vertices.size()));
    put(out, int32_t(model.faces.size()));
    for (const K3DVertex& v : model.vertices)
        put(out, v);
    for (const K3DFace& f : model.faces)
        put(out, f);
    return out;
}

bool K3DFile::facesInRange(const K3DModel& model) {
    const size_t count = model.vertices.size();
    // A model with no faces passes.
    return std::all_of(model.faces.begin(), model.faces.end(), [count](const K3DFace& face) {
        return std::all_of(face.vertex, face.vertex + 3, [count](uint32_t v) { return v < count; });
    });
}

std::string K3DFile::texturePath(const std::string& meshPath, const std::string& storedName) {
    // For example, mesh "data\models\box.k3d" with stored "C:\maps\wood.bmp" gives
    // "data/models/wood.bmp". A mesh path without a folder gives just "wood.bmp".
    const size_t cut = storedName.find_last_of("\\:/");
    const std::string name = cut == std::string::npos ? storedName : storedName.substr(cut + 1);
    if (name.empty())
        return {};
    const size_t slash = meshPath.find_last_of("/\\");
    std::string path = slash == std::string::npos ? name : meshPath.substr(0, slash + 1) + name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}
