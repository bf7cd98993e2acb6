/*
 * Builds mesh inputs for tests: a text mesh as lines joined with a chosen ending, an ASCII scene
 * export as one literal with the bitmap path spliced in, and a one-face K3DModel built straight
 * from arrays. Callers hand the strings to the mesh readers and compare their results with the
 * model.
 */
#include "MeshFiles.h"

#include <algorithm>

// Each line, the last one included, gets lineEnd, so passing "\r\n" yields a file with CRLF
// endings throughout. The vertex lines start with their index followed by x y z, so "1 2 0 0" puts
// vertex 1 at (2, 0, 0).
std::string textMesh(const std::string& lineEnd) {
    const char* lines[] = {
        "Named object\" 0 0",
        "4",
        "0 0 0 0 0.5 0.5 1",
        "1 2 0 0 0.5 0.5 1",
        "2 0 2 0 0.5 0.5 1",
        "3 0 0 2 0.5 0.5 1",
        "1",
        "0.5 0.5 0.5",
        "2",
        "0 0  1  2  0  0  0  0",
        "1 0  3  1  0  0  0  0",
    };
    std::string out;
    for (const char* line : lines)
        out += std::string(line) + lineEnd;
    return out;
}

// bitmap goes between the quotes as given, with no escaping. The default's doubled backslashes are
// C++ escapes, so the text holds single backslashes. Both faces use material 0, the only one
// listed.
std::string sceneMesh(const std::string& bitmap) {
    return "*3DSMAX_ASCIIEXPORT\t200\n"
           "*MATERIAL_LIST {\n"
           "\t*MATERIAL 0 {\n"
           "\t\t*MAP_DIFFUSE {\n"
           "\t\t\t*BITMAP \"" +
           bitmap +
           "\"\n"
           "\t\t}\n"
           "\t}\n"
           "}\n"
           "*GEOMOBJECT {\n"
           "\t*MESH {\n"
           "\t\t*MESH_NUMVERTEX 4\n"
           "\t\t*MESH_NUMFACES 2\n"
           "\t\t*MESH_VERTEX_LIST {\n"
           "\t\t\t*MESH_VERTEX    0\t0.0000\t0.0000\t0.0000\n"
           "\t\t\t*MESH_VERTEX    1\t10.0000\t0.0000\t0.0000\n"
           "\t\t\t*MESH_VERTEX    2\t10.0000\t10.0000\t0.0000\n"
           "\t\t\t*MESH_VERTEX    3\t0.0000\t10.0000\t0.0000\n"
           "\t\t}\n"
           "\t\t*MESH_FACE_LIST {\n"
           "\t\t\t*MESH_FACE    0:    A:    0 B:    1 C:    2 AB:    1 BC:    1 CA:    0\t "
           "*MESH_SMOOTHING 1 \t*MESH_MTLID 0\n"
           "\t\t\t*MESH_FACE    1:    A:    0 B:    2 C:    3 AB:    1 BC:    1 CA:    0\t "
           "*MESH_SMOOTHING 1 \t*MESH_MTLID 0\n"
           "\t\t}\n"
           "\t\t*MESH_NUMTVERTEX 4\n"
           "\t\t*MESH_TVERTLIST {\n"
           "\t\t\t*MESH_TVERT 0\t0.0000\t0.0000\t0.0000\n"
           "\t\t\t*MESH_TVERT 1\t1.0000\t0.0000\t0.0000\n"
           "\t\t\t*MESH_TVERT 2\t1.0000\t1.0000\t0.0000\n"
           "\t\t\t*MESH_TVERT 3\t0.0000\t1.0000\t0.0000\n"
           "\t\t}\n"
           "\t\t*MESH_NUMTVFACES 2\n"
           "\t\t*MESH_TFACELIST {\n"
           "\t\t\t*MESH_TFACE 0\t0\t1\t2\n"
           "\t\t\t*MESH_TFACE 1\t0\t2\t3\n"
           "\t\t}\n"
           "\t}\n"
           "}\n";
}

// p, normals and faceNormal must each hold three values per row. Vertex i gets position p[i] and
// normal normals[i], the face uses indices 0, 1, 2, and other model fields keep their defaults.
K3DModel triangleModel(const float p[3][3], const float normals[3][3], const float faceNormal[3]) {
    K3DModel model;
    for (int i = 0; i < 3; ++i)
        model.vertices.push_back(
            {p[i][0], p[i][1], p[i][2], normals[i][0], normals[i][1], normals[i][2]});
    K3DFace face;
    for (int i = 0; i < 3; ++i)
        face.vertex[i] = uint32_t(i);
    std::copy(faceNormal, faceNormal + 3, face.normal);
    model.faces.push_back(face);
    return model;
}
