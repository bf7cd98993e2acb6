#pragma once
// Mesh files for tests, in the three kinds the 3D mesh reads.

#include "K3DFile.h"

#include <string>

// A text mesh of four vertices (0, 0, 0), (2, 0, 0), (0, 2, 0), (0, 0, 2) and two faces
// (0, 1, 2) in the z = 0 plane and (0, 3, 1) in the y = 0 plane; lines end with lineEnd.
std::string textMesh(const std::string& lineEnd = "\n");

// An ASCII scene export of the 10 x 10 square (0, 0)-(10, 10) at z 0 as two faces (0, 1, 2)
// and (0, 2, 3), with texture vertices at its corners (v up) and "*BITMAP" naming bitmap.
std::string sceneMesh(const std::string& bitmap = "C:\\art\\maps\\crate.png");

// One face (0, 1, 2) over three vertices, with the given vertex normals and face normal.
K3DModel triangleModel(const float p[3][3], const float normals[3][3], const float faceNormal[3]);
