// The mesh file kinds, read and written without OpenGL.

#include "K3DFile.h"

#include "MeshFiles.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
// Replaces only the first occurrence of from; if from is absent the EXPECT_NE records a failure
// and the text comes back unchanged, so a fixture that no longer holds the pattern fails loudly
// instead of passing a case that was never built.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// readMeshFile takes raw bytes, so each written file goes through this copy before it is read
// back.
std::vector<unsigned char> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Two faces over four vertices, every number distinct, a texture name and the corner numbers
// that the engine only keeps.
K3DModel sampleModel() {
    // Vertex i holds six floats: i, i + 0.25, i + 0.5, -i, 0.125 and 2, so a field swapped on the
    // way through shows up in the compared bytes.
    K3DModel m;
    for (int i = 0; i < 4; ++i)
        m.vertices.push_back({float(i), i + 0.25f, i + 0.5f, -1.0f * i, 0.125f, 2.0f});
    for (int f = 0; f < 2; ++f) {
        K3DFace face;
        for (int k = 0; k < 3; ++k) {
            // Face 0 uses vertices 0, 1, 2 and face 1 uses 1, 2, 3; normals run 0 to 5, and each
            // corner's last float is its k, so faces[1].corner[2].unused[3] is 2.
            face.vertex[k] = uint32_t((f + k) % 4);
            face.normal[k] = f * 3.0f + k;
            face.corner[k] = {0.25f * k, 0.75f, {1, 2, float(f), float(k)}};
        }
        m.faces.push_back(face);
    }
    // Fourteen characters; with its terminator they fill the 15 bytes checked at offset 4 below.
    m.textureName = "maps\\crate.png";
    return m;
}
} // namespace

TEST(K3DFileText, ReadsVerticesScaledAndFacesWhateverTheLineEnds) {
    for (const std::string end : {"\n", "\r", "\r\n"}) {
        // Line ends print badly, so the trace gives the first character's code and the ending's
        // length, e.g. 13 2 for "\r\n".
        SCOPED_TRACE(testing::Message() << int(end[0]) << " " << end.size());
        K3DModel m;
        // The scale is 2, so each coordinate read is doubled before these checks.
        ASSERT_EQ(K3DFile::readTextMesh(textMesh(end), 2, m), K3DFileError::None);
        ASSERT_EQ(m.vertices.size(), 4u);
        ASSERT_EQ(m.faces.size(), 2u);
        EXPECT_EQ(m.vertices[1].x, 4);
        EXPECT_EQ(m.vertices[3].z, 4);
        EXPECT_EQ(m.vertices[3].y, 0);
        EXPECT_EQ(m.faces[1].vertex[0], 0u);
        EXPECT_EQ(m.faces[1].vertex[1], 3u);
        EXPECT_EQ(m.faces[1].vertex[2], 1u);
        EXPECT_EQ(m.faces[0].corner[2].u, 0);
        EXPECT_TRUE(m.textureName.empty());
    }
}

TEST(K3DFileText, RefusesMissingCountsShortFilesAndBadIndices) {
    const std::string good = textMesh();
    struct Case {
        const char* what;
        std::string text;
        K3DFileError error;
    };
    // Each case damages a single spot in the good text and names the error expected from it; a
    // vertex count of 99999999 must be refused as Damaged rather than reserved.
    const Case cases[] = {
        {"no tag", replaced(good, "object\"", "thing\""), K3DFileError::NoVertices},
        {"no vertices", replaced(good, "\n4\n", "\n0\n"), K3DFileError::NoVertices},
        {"cut in the vertices", good.substr(0, good.find("2 0 2")), K3DFileError::Damaged},
        {"a word for a number", replaced(good, "1 2 0 0", "1 two 0 0"), K3DFileError::Damaged},
        {"a line too short", replaced(good, "1 2 0 0 0.5 0.5 1", "1 2"), K3DFileError::Damaged},
        {"not finite", replaced(good, "1 2 0 0", "1 inf 0 0"), K3DFileError::Damaged},
        {"no face count", good.substr(0, good.find("\n2\n") + 1), K3DFileError::NoFaces},
        {"no faces", replaced(good, "\n2\n0 0", "\n0\n0 0"), K3DFileError::NoFaces},
        {"more faces than lines", replaced(good, "\n2\n0 0", "\n3\n0 0"), K3DFileError::Damaged},
        {"a count past the file", replaced(good, "\n4\n", "\n99999999\n"), K3DFileError::Damaged},
        {"skipped lines missing", replaced(good, "\n1\n0.5", "\n40\n0.5"), K3DFileError::Damaged},
        {"vertex index past the end", replaced(good, "1 0  3  1", "1 0  4  1"),
         K3DFileError::Damaged},
        {"negative vertex index", replaced(good, "1 0  3  1", "1 0  -1  1"), K3DFileError::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        K3DModel m;
        // A fresh model for each case, with the scale 1, so only the parse decides the result.
        EXPECT_EQ(K3DFile::readTextMesh(c.text, 1, m), c.error);
    }
}

TEST(K3DFileScene, ReadsTheListsTheMappingAndTheBitmapName) {
    K3DModel m;
    // Starts true so the check below shows that a good parse clears it.
    bool mismatch = true;
    ASSERT_EQ(K3DFile::readScene(sceneMesh(), 0.5f, m, mismatch), K3DFileError::None);
    EXPECT_FALSE(mismatch);
    ASSERT_EQ(m.vertices.size(), 4u);
    ASSERT_EQ(m.faces.size(), 2u);
    EXPECT_EQ(m.vertices[2].x, 5);
    EXPECT_EQ(m.vertices[2].y, 5);
    EXPECT_EQ(m.faces[1].vertex[2], 3u);
    // Each corner gets (u, 1 - v) of its texture vertex.
    const float expected[2][3][2] = {{{0, 1}, {1, 1}, {1, 0}}, {{0, 1}, {1, 0}, {0, 0}}};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m.faces[f].corner[k].u, expected[f][k][0]) << f << k;
            EXPECT_EQ(m.faces[f].corner[k].v, expected[f][k][1]) << f << k;
        }
    // The name is kept exactly as stored, drive and backslashes included; texturePath is what
    // reduces it to a file beside the mesh.
    EXPECT_EQ(m.textureName, "C:\\art\\maps\\crate.png");
}

TEST(K3DFileScene, RefusesMissingCountsListsAndBadIndices) {
    const std::string good = sceneMesh();
    struct Case {
        const char* what;
        std::string text;
        K3DFileError error;
    };
    // As in the text cases, one spot is damaged per case; removing the face list tag yields
    // NoFaceList, a separate error from a missing count.
    const Case cases[] = {
        {"no vertex count", replaced(good, "*MESH_NUMVERTEX 4", ""), K3DFileError::NoVertices},
        {"no vertices", replaced(good, "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 0"),
         K3DFileError::NoVertices},
        {"no face count", replaced(good, "*MESH_NUMFACES 2", ""), K3DFileError::NoFaces},
        {"no face list", replaced(good, "*MESH_FACE_LIST", "*MESH_FACES"),
         K3DFileError::NoFaceList},
        {"a vertex missing", replaced(good, "*MESH_VERTEX    3", "*MESH_VERTEX    7"),
         K3DFileError::Damaged},
        {"cut short", good.substr(0, good.find("*MESH_FACE    1")), K3DFileError::Damaged},
        {"vertex index past the end", replaced(good, "C:    3", "C:    4"), K3DFileError::Damaged},
        {"a count past the file", replaced(good, "*MESH_NUMVERTEX 4", "*MESH_NUMVERTEX 900000"),
         K3DFileError::Damaged},
        {"texture index past the end",
         replaced(good, "*MESH_TFACE 1\t0\t2\t3", "*MESH_TFACE 1\t0\t2\t4"), K3DFileError::Damaged},
        {"a lone minus", replaced(good, "10.0000\t10.0000", "10.0000\t-"), K3DFileError::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        K3DModel m;
        // The mismatch flag is passed but not checked here; these cases only look at the error.
        bool mismatch = false;
        EXPECT_EQ(K3DFile::readScene(c.text, 1, m, mismatch), c.error);
    }
}

TEST(K3DFileScene, AMappingCountThatDiffersLeavesTheCornersUnmapped) {
    K3DModel m;
    bool mismatch = false;
    // One mapped face against two faces: the parse still succeeds, but it reports the mismatch.
    const std::string text = replaced(sceneMesh(), "*MESH_NUMTVFACES 2", "*MESH_NUMTVFACES 1");
    ASSERT_EQ(K3DFile::readScene(text, 1, m, mismatch), K3DFileError::None);
    EXPECT_TRUE(mismatch);
    // Unmapped corners keep v at 0 instead of taking 1 - v.
    EXPECT_EQ(m.faces[0].corner[0].v, 0);
    // Without texture vertices there is nothing to map and nothing to tell.
    const std::string plain = replaced(sceneMesh(), "*MESH_NUMTVERTEX 4", "");
    // The model and the flag come from the previous parse, with the flag still true, so this also
    // shows that readScene resets it.
    ASSERT_EQ(K3DFile::readScene(plain, 1, m, mismatch), K3DFileError::None);
    EXPECT_FALSE(mismatch);
}

TEST(K3DFileMesh, WritesAndReadsBackEveryByte) {
    const K3DModel model = sampleModel();
    const std::string file = K3DFile::writeMeshFile(model);
    // A 272-byte header, then 24 bytes per vertex (six floats) and 96 per face: 272 + 96 + 192 =
    // 560.
    ASSERT_EQ(file.size(), 272u + 4 * 24 + 2 * 96);
    EXPECT_EQ(file.substr(0, 4), " d3k");
    EXPECT_EQ(file.substr(4, 15), std::string("maps\\crate.png\0", 15));
    int32_t counts[2];
    // The vertex and face counts sit as two 32-bit integers at offsets 264 and 268, just ahead of
    // the records.
    memcpy(counts, file.data() + 264, 8);
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(counts[1], 2);

    K3DModel back;
    ASSERT_EQ(K3DFile::readMeshFile(bytes(file), back), K3DFileError::None);
    EXPECT_EQ(back.textureName, model.textureName);
    EXPECT_EQ(back.faces[1].corner[2].unused[3], 2);
    // Writing back what was read gives the same bytes, so the corners' unused floats and the name
    // field's padding all survive the round trip.
    EXPECT_EQ(K3DFile::writeMeshFile(back), file);

    // A name that fills its field ends at 259 characters.
    back.textureName = std::string(300, 'n');
    const std::string longName = K3DFile::writeMeshFile(back);
    ASSERT_EQ(K3DFile::readMeshFile(bytes(longName), back), K3DFileError::None);
    // The name field runs from offset 4 to 263, so 259 characters plus a terminator fill it, and
    // the rest of the 300 are dropped.
    EXPECT_EQ(back.textureName, std::string(259, 'n'));
    std::string unterminated = longName;
    // Overwriting the terminator must not make the reader run into the counts: the name still
    // stops at 259.
    unterminated[4 + 259] = 'n';
    ASSERT_EQ(K3DFile::readMeshFile(bytes(unterminated), back), K3DFileError::None);
    EXPECT_EQ(back.textureName.size(), 259u);
}

TEST(K3DFileMesh, RefusesBadCountsShortFilesAndBadIndices) {
    const std::string good = K3DFile::writeMeshFile(sampleModel());
    auto withCounts = [&](int32_t vertices, int32_t faces) {
        std::string s = good;
        memcpy(s.data() + 264, &vertices, 4);
        memcpy(s.data() + 268, &faces, 4);
        return s;
    };
    std::string badIndex = good;
    const uint32_t four = 4;
    // Writes 4, one past the last vertex, four bytes into the second face record (272 + 96 + 96),
    // a spot the case below names a vertex index.
    memcpy(badIndex.data() + 272 + 4 * 24 + 96 + 4, &four, 4);
    struct Case {
        const char* what;
        std::string file;
        K3DFileError error;
    };
    // A header one byte short of 272, or records one byte short of the counts, both yield Damaged;
    // counts near 2^31 lie far beyond the 560 bytes.
    const Case cases[] = {
        {"empty", "", K3DFileError::Damaged},
        {"header cut", good.substr(0, 271), K3DFileError::Damaged},
        {"records cut", good.substr(0, good.size() - 1), K3DFileError::Damaged},
        {"no vertices", withCounts(0, 2), K3DFileError::NoVertices},
        {"negative faces", withCounts(4, -1), K3DFileError::NoFaces},
        {"counts past the file", withCounts(0x7FFFFFFF, 0x7FFFFFFF), K3DFileError::Damaged},
        {"vertex index past the end", badIndex, K3DFileError::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        K3DModel m;
        EXPECT_EQ(K3DFile::readMeshFile(bytes(c.file), m), c.error);
        // A refused file leaves the model without vertices, whichever error is returned.
        EXPECT_TRUE(m.vertices.empty());
    }
}

TEST(K3DFilePaths, TheTextureLiesInTheMeshesFolder) {
    struct Case {
        const char* mesh;
        const char* stored;
        const char* path;
    };
    // The stored name is cut after its last backslash, colon or slash and placed in the mesh's
    // folder, written with forward slashes; a leading ../ cannot climb out, and a name that is
    // empty or ends in a separator gives an empty path.
    for (const Case& c : {
             Case{"data/models/ship.k3d", "C:\\art\\maps\\hull.png", "data/models/hull.png"},
             Case{"data/models/ship.ase", "Disk:Art:hull.png", "data/models/hull.png"},
             Case{"data\\models\\ship.k3d", "hull.png", "data/models/hull.png"},
             Case{"ship.k3d", "../../etc/hull.png", "hull.png"},
             Case{"/abs/ship.k3d", "maps/", ""},
             Case{"/abs/ship.k3d", "", ""},
         }) {
        SCOPED_TRACE(c.mesh);
        EXPECT_EQ(K3DFile::texturePath(c.mesh, c.stored), c.path);
    }
}
