// The 3D mesh object: loading, normals and saving (no drawing), then drawing on an offscreen
// context with a depth buffer.

#include "K3D.h"

#include "GLTestContext.h"
#include "KAtomicFile.h"
#include "KPlatformFake.h"
#include "MeshFiles.h"
#include "PictureFiles.h"
#include "TempDir.h"
#include "ZADAFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
// Each test gets a fake platform that records alerts as message and path pairs, and a temporary
// folder for the mesh files it writes; both last only for that test.
class K3DLoad : public testing::Test {
protected:
    const std::vector<std::pair<std::string, std::string>>& alerts() { return platform->alerts; }

    ScopedFakePlatform platform;
    TempDir dir;
};

// Reads three floats in a row from v, so passing &vertex.x or &vertex.nx counts on x, y, z and nx,
// ny, nz following one another in the vertex.
void expectVector(const float* v, float x, float y, float z) {
    EXPECT_FLOAT_EQ(v[0], x);
    EXPECT_FLOAT_EQ(v[1], y);
    EXPECT_FLOAT_EQ(v[2], z);
}
} // namespace

TEST_F(K3DLoad, TextMeshIsCentredWithFaceAndAveragedVertexNormals) {
    std::unique_ptr<K3D> mesh(ZADA::createK3D());
    // The second argument scales the coordinates. The text mesh's corners reach 2 on each axis, so
    // scale 2 gives the box 0 to 4 and a centre of 2. The "\r\n" argument writes the file with
    // two-character line ends.
    ASSERT_TRUE(mesh->loadMk(dir.write("m.txt", textMesh("\r\n")).c_str(), 2, false));
    const K3DModel& m = mesh->model();
    ASSERT_EQ(m.vertices.size(), 4u);
    // The box (0, 0, 0)-(4, 4, 4) is moved to be centred on the origin.
    expectVector(&m.vertices[0].x, -2, -2, -2);
    expectVector(&m.vertices[3].x, -2, -2, 2);
    // Face 0 has vertices 0, 1 and 2, and faces +z; face 1 has vertices 0, 1 and 3, and faces +y.
    expectVector(m.faces[0].normal, 0, 0, 1);
    expectVector(m.faces[1].normal, 0, 1, 0);
    // Vertices 0 and 1 lie on both faces: the mean of the two normals, not made unit length.
    expectVector(&m.vertices[0].nx, 0, 0.5f, 0.5f);
    expectVector(&m.vertices[1].nx, 0, 0.5f, 0.5f);
    // Vertex 2 lies only on face 0 and vertex 3 only on face 1, so each keeps its face's own
    // normal.
    expectVector(&m.vertices[2].nx, 0, 0, 1);
    expectVector(&m.vertices[3].nx, 0, 1, 0);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(K3DLoad, CentringKeepsTheOriginInsideTheBox) {
    // All x from 10 to 12: the box runs from 0, so the centre moves by 6, not 11.
    std::string shifted = textMesh();
    // Each pair rewrites one vertex row (index, then x y z) with x raised by 10. If a row is not
    // found, find gives npos and replace throws, so a change to textMesh fails the test loudly.
    const std::pair<std::string, std::string> rows[] = {{"0 0 0 0 ", "0 10 0 0 "},
                                                        {"1 2 0 0 ", "1 12 0 0 "},
                                                        {"2 0 2 0 ", "2 10 2 0 "},
                                                        {"3 0 0 2 ", "3 10 0 2 "}};
    for (const auto& [from, to] : rows)
        shifted.replace(shifted.find(from), from.size(), to);
    K3D mesh;
    ASSERT_TRUE(mesh.loadMk(dir.write("m.txt", shifted).c_str(), 1, false));
    // With scale 1 the box is 0 to 12 and its centre is 6: 10 - 6 = 4 and 12 - 6 = 6. Centring on
    // the middle of the vertices, 11, would have given -1 and 1.
    EXPECT_FLOAT_EQ(mesh.model().vertices[0].x, 4);
    EXPECT_FLOAT_EQ(mesh.model().vertices[1].x, 6);
}

// Each case first loads a good mesh, so an empty face list afterwards shows that a refused load
// also drops what was loaded before.
TEST_F(K3DLoad, RefusedFilesShowTheirMessageAndLeaveTheMeshEmpty) {
    struct Case {
        const char* what;
        std::string path;
        int kind; // 0 scene, 1 text mesh, 2 mesh file
        const char* message;
    };
    // The scene text is cut just before its face list marker, so vertices remain but no faces.
    const std::string noFaces = sceneMesh();
    const Case cases[] = {
        {"missing", dir.file("none.ase"), 0, "File not found"},
        {"no vertices", dir.write("a.ase", "*MESH_NUMVERTEX 0"), 0, "No Vertices"},
        {"no face list", dir.write("b.ase", noFaces.substr(0, noFaces.find("*MESH_FACE_LIST"))), 0,
         "no faces node found! (*MESH_FACE_LIST)"},
        {"no faces", dir.write("c.txt", textMesh().substr(0, textMesh().find("\n2\n") + 1)), 1,
         "No faces in this asc"},
        {"damaged", dir.write("d.k3d", std::string(100, '\0')), 2, "Damaged mesh file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Alerts are cleared per case, so the one alert expected belongs to this case alone.
        platform->alerts.clear();
        K3D mesh;
        ASSERT_TRUE(mesh.loadMk(dir.write("ok.txt", textMesh()).c_str(), 1, false));
        // Scene files go through load and text meshes through loadMk, both with scale 1; loadK3D
        // takes no scale.
        const bool loaded = c.kind == 0   ? mesh.load(c.path.c_str(), 1, false)
                            : c.kind == 1 ? mesh.loadMk(c.path.c_str(), 1, false)
                                          : mesh.loadK3D(c.path.c_str(), false);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(mesh.model().faces.empty());
        ASSERT_EQ(alerts().size(), 1u);
        EXPECT_EQ(alerts()[0].first, c.message);
        // The alert names the path as it was given, even for a file that does not exist.
        EXPECT_EQ(alerts()[0].second, c.path);
    }
}

TEST_F(K3DLoad, ADifferingMappingCountIsToldAndTheMeshLoads) {
    std::string text = sceneMesh();
    // 12 is the length of "NUMTVFACES 2". The texture face count becomes 3 against 2 polygons,
    // which raises one alert but still loads both faces.
    text.replace(text.find("NUMTVFACES 2"), 12, "NUMTVFACES 3");
    K3D mesh;
    ASSERT_TRUE(mesh.load(dir.write("s.ase", text).c_str(), 1, false));
    EXPECT_EQ(mesh.model().faces.size(), 2u);
    ASSERT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alerts()[0].first, "Texture mapping count doesn't match polygon count");
}

TEST_F(K3DLoad, SaveLoadSaveGivesTheSameBytes) {
    K3D mesh;
    ASSERT_TRUE(mesh.load(dir.write("s.ase", sceneMesh()).c_str(), 1, false));
    const std::string first = dir.file("first.k3d");
    const std::string second = dir.file("second.k3d");
    // Saving the reloaded mesh must give the same bytes as the first save, so the mesh file keeps
    // everything its loader reads, including the texture name with its backslashes.
    ASSERT_TRUE(mesh.saveK3D(first.c_str()));
    K3D again;
    ASSERT_TRUE(again.loadK3D(first.c_str(), false));
    EXPECT_EQ(again.model().textureName, "C:\\art\\maps\\crate.png");
    ASSERT_TRUE(again.saveK3D(second.c_str()));
    EXPECT_EQ(TempDir::read(second), TempDir::read(first));
    // Nothing to save without faces, and nowhere to save in a missing folder.
    again.freeModel();
    EXPECT_FALSE(again.saveK3D(dir.file("empty.k3d").c_str()));
    EXPECT_FALSE(mesh.saveK3D(dir.file("no/such/folder/m.k3d").c_str()));
}

TEST(K3DVectors, ProductsLengthsAndNormals) {
    float a[3] = {1, 2, 3};
    const float b[3] = {4, 5, 6};
    // 1*4 + 2*5 + 3*6 = 32, and the length of b is sqrt(16 + 25 + 36).
    EXPECT_FLOAT_EQ(K3D::PdtScalaire(a, b), 32);
    EXPECT_FLOAT_EQ(K3D::Norme(b), std::sqrt(77.0f));
    // The cross product is written into the first argument: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) =
    // (-3, 6, -3).
    K3D::PdVectoriel(a, b);
    expectVector(a, -3, 6, -3);
    float zero[3] = {0, 0, 0};
    // Normalizing a zero vector leaves it at zero instead of dividing by its zero length.
    K3D::Normalize(zero);
    expectVector(zero, 0, 0, 0);
    // A face whose corners lie on one line has a zero normal, not NaN.
    K3DFace face;
    const float p0[3] = {0, 0, 0}, p1[3] = {1, 1, 1}, p2[3] = {2, 2, 2};
    K3D::m_GetFaceNormal_vect(p0, p1, p2, face);
    expectVector(face.normal, 0, 0, 0);
    const float q1[3] = {0, 3, 0}, q2[3] = {0, 0, 3};
    // The edges (0, 3, 0) and (0, 0, 3) cross to (9, 0, 0), which comes back as the unit normal
    // (1, 0, 0).
    K3D::m_GetFaceNormal_vect(p0, q1, q2, face);
    expectVector(face.normal, 1, 0, 0);
}

TEST_F(K3DLoad, IsTouchingNamesTheFacesVertices) {
    K3D mesh;
    ASSERT_TRUE(mesh.loadMk(dir.write("m.txt", textMesh()).c_str(), 1, false));
    struct Case {
        long vertex, face;
        bool touching;
    };
    for (const Case& c : {Case{3, 1, true}, Case{2, 1, false}, Case{2, 0, true}, Case{0, 2, false},
                          Case{0, -1, false}, Case{-1, 0, false}}) {
        // Vertex 3 is on face 1 only, and vertex 2 on face 0 only. Face 2 does not exist in a
        // two-face mesh, and negative indexes give false as well.
        EXPECT_EQ(mesh.isTouching(c.vertex, c.face), c.touching) << c.vertex << " " << c.face;
    }
}

// --- Drawing ------------------------------------------------------------------------------

namespace {
// Every drawing test gets an offscreen GL context and an 800 x 600 scene. TearDown ends the scene
// even when a test stopped between beginScene and endScene.
class K3DDraw : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok());
        K3D::initK3D(800, 600);
    }
    void TearDown() override { K3D::endScene(); }

    // A 4 x 4 picture, the top half red and the bottom half green.
    std::unique_ptr<KGraphicGL> topRed(int size = 4) {
        // Starts all opaque red, then the rows from size / 2 down are made green. For size 6 that
        // is rows 3 to 5.
        colours = solidPicture(size, size, 255, 0, 0, 255);
        for (int y = size / 2; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                colours.at(x, y)[0] = 0;
                colours.at(x, y)[1] = 255;
            }
        return GLTestContext::picture(colours.rgba, size, size);
    }

    std::unique_ptr<KGraphicGL> solid(unsigned char r, unsigned char g, unsigned char b) {
        // Each picture's pixel data is kept in the fixture's list alongside the earlier ones.
        solids.push_back(solidPicture(4, 4, r, g, b, 255));
        return GLTestContext::picture(solids.back().rgba, 4, 4);
    }

    ScopedFakePlatform platform;
    GLTestContext gl{true};
    TempDir dir;
    TestPicture colours;
    std::vector<TestPicture> solids;
};

// The thresholds allow for lighting and filtering, so only the dominant channel is checked, not
// exact values.
bool reddish(const Rgba& p) {
    return p.r > 100 && p.g < 50;
}

bool greenish(const Rgba& p) {
    return p.g > 100 && p.r < 50;
}
} // namespace

TEST_F(K3DDraw, TheSceneTextureLoadsFromTheMeshesFolderOrIsTold) {
    // The texture is 8 wide, so a width of 8 shows this very file was loaded. The scene names it
    // by a full path in another folder, but it is found by its file name beside the mesh.
    dir.write("crate.png", encodePNG(solidPicture(8, 4, 1, 2, 3, 255)));
    K3D mesh;
    ASSERT_TRUE(mesh.load(dir.write("s.ase", sceneMesh()).c_str(), 1, true));
    ASSERT_NE(mesh.getTexture(), nullptr);
    EXPECT_EQ(mesh.getTexture()->getWidth(), 8);
    EXPECT_TRUE(platform->alerts.empty());

    // The second load names a texture that is not there. The mesh still loads with no texture, and
    // the alert names the file looked for in the mesh's own folder.
    ASSERT_TRUE(mesh.load(dir.write("t.ase", sceneMesh("D:\\gone.png")).c_str(), 1, true));
    EXPECT_EQ(mesh.getTexture(), nullptr);
    EXPECT_EQ(mesh.model().faces.size(), 2u);
    ASSERT_EQ(platform->alerts.size(), 1u);
    EXPECT_EQ(platform->alerts[0].first, "Could not load texture");
    EXPECT_EQ(platform->alerts[0].second, dir.file("gone.png"));
}

TEST_F(K3DDraw, InScreenPixelsATexturedSquareLandsUprightWhereAsked) {
    for (bool rectangles : {true, false}) {
        SCOPED_TRACE(testing::Message() << "rectangles " << rectangles);
        // 6 x 6 is a rectangle texture, or sits in the corner of an 8 x 8 one.
        KGLCaps::overrideRectangleTextures(rectangles);
        // 6 is not a power of two, so the texture is either a rectangle or padded.
        auto picture = topRed(6);
        K3D mesh;
        ASSERT_TRUE(mesh.load(dir.write("s.ase", sceneMesh()).c_str(), 2, false));
        mesh.setTexture(picture.get());
        gl.clear();
        K3D::beginScene(true, true);
        // In screen pixels, the mesh at (100, 100) scaled by 2 covers the 20 x 20 box from 90 to
        // 109. Red near its top row and green near its bottom row show the picture is upright.
        mesh.display(100, 100, 0, 0, 0, 0);
        K3D::endScene();
        EXPECT_EQ(gl.boxNot(Rgba{0, 0, 0, 0}), (GLBox{90, 90, 109, 109}));
        EXPECT_TRUE(reddish(gl.pixel(100, 91))) << gl.pixel(100, 91);
        EXPECT_TRUE(greenish(gl.pixel(100, 108))) << gl.pixel(100, 108);
        // The whole picture, not its padding: the bottom-right corner is green too.
        EXPECT_TRUE(greenish(gl.pixel(108, 108))) << gl.pixel(108, 108);
    }
}

TEST_F(K3DDraw, TheNearerMeshHidesTheFartherInEitherOrder) {
    auto red = solid(255, 0, 0);
    auto green = solid(0, 255, 0);
    K3D nearMesh;
    K3D farMesh;
    const std::string path = dir.write("s.ase", sceneMesh());
    // Both meshes share one file at scale 0.1, so only their depth tells them apart.
    ASSERT_TRUE(nearMesh.load(path.c_str(), 0.1f, false));
    ASSERT_TRUE(farMesh.load(path.c_str(), 0.1f, false));
    nearMesh.setTexture(red.get());
    farMesh.setTexture(green.get());
    for (bool nearFirst : {true, false}) {
        SCOPED_TRACE(testing::Message() << "near first " << nearFirst);
        gl.clear();
        K3D::beginScene(true, false);
        for (K3D* mesh : nearFirst ? std::vector<K3D*>{&nearMesh, &farMesh}
                                   : std::vector<K3D*>{&farMesh, &nearMesh})
            mesh->display(0, 0, mesh == &nearMesh ? -5.0f : -8.0f, 0, 0, 0);
        K3D::endScene();
        EXPECT_TRUE(reddish(gl.pixel(400, 300))) << gl.pixel(400, 300);
    }
}

TEST_F(K3DDraw, GouraudShadingDiffersInsideAFaceWithUnequalNormals) {
    // The first corner's normal faces +z and the other two face -z, while the face normal is +z.
    // Flat shading should light the face evenly, and Gouraud shading should not.
    const float corners[3][3] = {{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}};
    const float normals[3][3] = {{0, 0, 1}, {0, 0, -1}, {0, 0, -1}};
    const float faceNormal[3] = {0, 0, 1};
    const std::string path = dir.file("t.k3d");
    ASSERT_TRUE(KAtomicFile::write(
        path, K3DFile::writeMeshFile(triangleModel(corners, normals, faceNormal))));
    K3D mesh;
    ASSERT_TRUE(mesh.loadK3D(path.c_str(), false));
    // Indexed by the mode's value, so the test counts on flat and Gouraud being 0 and 1.
    int spread[2] = {};
    for (EShadeMode mode : {K3D_SHADE_FLAT, K3D_SHADE_GOURAUD}) {
        gl.clear();
        mesh.setShadeMode(mode);
        K3D::beginScene(true, false);
        mesh.display(0, 0, -3, 0, 0, 0);
        K3D::endScene();
        // One pixel near the corner at (-1, -1), whose normal is +z, and one near (1, -1), whose
        // normal is -z.
        const Rgba nearLit = gl.pixel(200, 520);
        const Rgba nearDark = gl.pixel(600, 520);
        ASSERT_GT(nearLit.r, 0);
        ASSERT_GT(nearDark.r, 0);
        spread[mode] = nearLit.r - nearDark.r;
    }
    EXPECT_EQ(spread[K3D_SHADE_FLAT], 0);
    EXPECT_GT(spread[K3D_SHADE_GOURAUD], 40);
}

TEST_F(K3DDraw, ASetTextureOutlivesTheMeshAndBlitsRebindAfterADisplay) {
    auto picture = solid(255, 0, 0);
    auto other = solid(0, 0, 255);
    // Blitting the other picture before the display makes it the last one bound by a blit.
    other->blitAlphaRectF(0, 0, 4, 4, 700, 10, false, false);
    {
        K3D mesh;
        ASSERT_TRUE(mesh.load(dir.write("s.ase", sceneMesh()).c_str(), 1, false));
        mesh.setTexture(picture.get());
        K3D::beginScene(true, true);
        mesh.display(100, 100, 0, 0, 0, 0);
        K3D::endScene();
    }
    gl.clear();
    // The display left its own matrices, so the test sets a pixel projection of 800 x 600 again
    // before blitting.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, -100, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The last blit before the display was of the other picture: it binds again.
    other->blitAlphaRectF(0, 0, 4, 4, 20, 10, false, false);
    picture->blitAlphaRectF(0, 0, 4, 4, 10, 10, false, false);
    // Each 4 x 4 blit starts at its x and y of 10, so (11, 11) lies in the red one and (21, 11) in
    // the blue one. The exact colours show each blit bound its own texture.
    EXPECT_EQ(gl.pixel(11, 11), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(gl.pixel(21, 11), (Rgba{0, 0, 255, 255}));
}
