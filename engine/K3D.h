#pragma once
// A textured triangle mesh drawn with OpenGL: loaded from a text mesh, an ASCII scene export
// or the engine's own mesh file (K3DFile), centred, lit with flat or Gouraud shading and drawn
// in a 45-degree perspective or in screen pixels. ZADA::createK3D makes one.
//
// A scene: initK3D once with the screen size, then per frame beginScene, display for each
// mesh, endScene. The window needs a depth buffer (ZADA::createKWindow with depthBuffer).

#include "K3DFile.h"

class KGraphicGL;

enum EShadeMode {
    K3D_SHADE_FLAT = 0,    // the face normal for the whole face
    K3D_SHADE_GOURAUD = 1, // each corner's vertex normal
};

class K3D {
public:
    K3D();
    ~K3D();
    K3D(const K3D&) = delete;
    K3D& operator=(const K3D&) = delete;

    // The screen size, the viewport and the perspective (45 degrees of height, width / height,
    // near 0.1, far 100), smooth shading, depth test with less-or-equal.
    static void initK3D(long width, long height);
    // initK3D's state again, the depth buffer cleared when asked, light 0 white at (1, 1, 1);
    // useScreenRes: an orthographic projection in screen pixels (y up, depth -100 to 100).
    static void beginScene(bool clearDepth, bool useScreenRes);
    // Depth test and lighting off.
    static void endScene();

    // The loads free the mesh first and return false, after a message, for a missing or
    // damaged file. loadTexture loads the file's texture from the mesh's folder; when that
    // fails the mesh still loads.
    bool load(const char* path, float scale, bool loadTexture);
    bool loadMk(const char* path, float scale, bool loadTexture);
    bool loadK3D(const char* path, bool loadTexture);
    // Writes the engine's own mesh file; false without faces or when it cannot be written.
    bool saveK3D(const char* path);
    void freeModel();

    // Moves the mesh so that the centre of its bounding box (which always holds the origin)
    // lies at the origin.
    void centerObject();
    // With more than one face, each vertex normal becomes the average of the normals of the
    // faces that use it (not made unit length again).
    void makeGouraud();
    void scale(float x, float y, float z);
    // Draws with this picture from now on; the mesh does not own it.
    void setTexture(KGraphicGL* texture);
    void setShadeMode(EShadeMode mode) { _shadeMode = mode; }
    void enableBlending(bool enable, float alpha);
    // true: source alpha / one minus source alpha; false: source alpha / destination alpha.
    void setAlphaMode(bool normal);
    // Whether the face uses the vertex.
    bool isTouching(long vertex, long face) const;
    // Draws the mesh at (x, y, z) (y counted from the top in a screen-pixel scene), turned by
    // rx, ry and rz degrees about x, y and z in that order.
    void display(float x, float y, float z, float rx, float ry, float rz);

    const K3DModel& model() const { return _model; }
    KGraphicGL* getTexture() const { return _texture; }

    // 3-vectors.
    static float Norme(const float v[3]);
    static float PdtScalaire(const float a[3], const float b[3]);
    // a = a x b.
    static void PdVectoriel(float a[3], const float b[3]);
    // Unit length; a zero vector stays zero.
    static void Normalize(float v[3]);
    // face's normal = normalize((p1 - p0) x (p2 - p0)).
    static void m_GetFaceNormal_vect(const float p0[3], const float p1[3], const float p2[3],
                                     K3DFace& face);

private:
    // Shows the message of a refused file; on success computes the normals when asked.
    bool finishLoad(K3DFileError error, const char* path, bool computeNormals);
    void loadTexture(const char* meshPath);
    void computeFaceNormals();
    void displayFlat();
    void displayGouraud();
    // The texture's share of its texture per unit of (u, v).
    void textureScale(float& su, float& sv) const;

    KGraphicGL* _texture = nullptr;
    bool _ownsTexture = false;
    bool _blending = false;
    float _alpha = 1;
    float _scale[3] = {1, 1, 1};
    EShadeMode _shadeMode = K3D_SHADE_FLAT;
    unsigned _blendSource;
    unsigned _blendDestination;
    // The vertices, the faces and the texture's name.
    K3DModel _model;

    static float _screenWidth;
    static float _screenHeight;
    static bool _screenPixels;
};
