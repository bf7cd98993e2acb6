#pragma once
// The 3D mesh's data and its three file kinds, without OpenGL: the text mesh, the ASCII scene
// export and the engine's own mesh file. Files are outside input: every count is checked
// against the bytes present before anything is allocated, every index against its count.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A vertex: position, then the vertex normal.
struct K3DVertex {
    float x = 0, y = 0, z = 0;
    float nx = 0, ny = 0, nz = 0;
};

// One corner of a face: texture coordinates (0 to 1 across the picture) and four numbers that
// the engine keeps as it read them.
struct K3DCorner {
    float u = 0, v = 0;
    float unused[4] = {};
};

// A triangle: three vertex indices, the face normal and a corner per vertex, in that order.
struct K3DFace {
    uint32_t vertex[3] = {};
    float normal[3] = {};
    K3DCorner corner[3];
};

static_assert(sizeof(K3DVertex) == 24 && sizeof(K3DFace) == 96,
              "records as the mesh file has them");

struct K3DModel {
    std::vector<K3DVertex> vertices;
    std::vector<K3DFace> faces;
    // The texture's name as the file gives it (at most 259 characters).
    std::string textureName;
};

// Why a file was refused.
enum class K3DFileError {
    None,
    NoVertices, // "No Vertices"
    NoFaces,    // "No faces in this asc"
    NoFaceList, // "no faces node found! (*MESH_FACE_LIST)"
    Damaged,    // "Damaged mesh file": cut short, a bad number or an index out of range
};

class K3DFile {
public:
    static constexpr size_t kNameSize = 260;
    static constexpr size_t kHeaderSize = 272;

    // The message the engine shows for a refused file.
    static const char* message(K3DFileError error);

    // The text mesh: the vertex count follows `object" 0 0`; vertex lines "index x y z ...",
    // positions times scale; a block of lines that is skipped; the face count and face lines
    // "index a b c ..." with a, b, c vertex indices. No texture coordinates.
    static K3DFileError readTextMesh(std::string_view text, float scale, K3DModel& out);
    // The ASCII scene export: "*MESH_NUMVERTEX", "*MESH_NUMFACES ", the labelled vertex and
    // face lists, the texture after "*BITMAP" and, when the file has them, texture vertices
    // and faces (each corner gets (u, 1 - v)). mappingMismatch tells that the texture face
    // count differed from the face count; the mesh then has no texture coordinates.
    static K3DFileError readScene(std::string_view text, float scale, K3DModel& out,
                                  bool& mappingMismatch);
    // The engine's own mesh file (little-endian): " d3k", the 260-byte texture name, the vertex
    // and face counts (i32), then the vertex and face records.
    static K3DFileError readMeshFile(const std::vector<unsigned char>& bytes, K3DModel& out);
    static std::string writeMeshFile(const K3DModel& model);
    // Whether every face names vertices the model has.
    static bool facesInRange(const K3DModel& model);

    // Where a mesh's texture lies: the last component of the stored name (after the last '\',
    // ':' or '/') in the mesh file's folder, every separator '/'. Empty when the name ends in a
    // separator.
    static std::string texturePath(const std::string& meshPath, const std::string& storedName);
};
