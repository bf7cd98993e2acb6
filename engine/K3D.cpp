/*
 * Loads a triangle mesh from one of three formats through the K3DFile readers and draws it with
 * fixed-function OpenGL in immediate mode. For the two text formats, loading also centres the mesh
 * on its bounding box, gives each face a unit normal and gives each vertex the mean of its faces'
 * normals; the mesh file is used as read. The screen size and the pixel-mode flag are static, so
 * every K3D shares them. A frame calls beginScene, then display for each model, then endScene.
 * display flushes KGraphicGL's queued quads before touching GL state and tells KGraphicGL to
 * forget its cached state afterwards. The texture is owned, and deleted, only when loadTexture
 * created it.
 */
#include "K3D.h"

#include "KAtomicFile.h"
#include "KGraphicGL.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

// Set by initK3D; beginScene rebuilds the view from these, and display reads the height to flip y.
float K3D::_screenWidth = 0;
float K3D::_screenHeight = 0;
// Set by each beginScene; when true, display counts y down from the top, so y = 10 on a 600-high
// screen translates to 590.
bool K3D::_screenPixels = false;

namespace {
// The whole file through the file reader; false after "File not found".
bool readFile(const char* path, std::vector<unsigned char>& bytes) {
    // A null path skips the read and shows the message with an empty text.
    if (path && KResource::readFile(path, bytes, KReadCaps::kMeshBytes) == KReadProblem::None)
        return true;
    KMiscTools::messageBox("File not found", path ? path : "");
    return false;
}

// A view over bytes without a copy; it is valid only while bytes lives.
std::string_view asText(const std::vector<unsigned char>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

void position(const K3DVertex& v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
} // namespace

// The default blend is ordinary alpha, the same pair that setAlphaMode(true) sets.
K3D::K3D() : _blendSource(GL_SRC_ALPHA), _blendDestination(GL_ONE_MINUS_SRC_ALPHA) {}

K3D::~K3D() {
    freeModel();
}

// --- Vectors ------------------------------------------------------------------------------

float K3D::Norme(const float v[3]) {
    return std::sqrt(PdtScalaire(v, v));
}

float K3D::PdtScalaire(const float a[3], const float b[3]) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Writes the cross product a × b into a; the temporaries are needed because each component reads
// the old a. For example, (1,0,0) × (0,1,0) gives (0,0,1).
void K3D::PdVectoriel(float a[3], const float b[3]) {
    const float x = a[1] * b[2] - a[2] * b[1];
    const float y = a[2] * b[0] - a[0] * b[2];
    const float z = a[0] * b[1] - a[1] * b[0];
    a[0] = x;
    a[1] = y;
    a[2] = z;
}

void K3D::Normalize(float v[3]) {
    const float length = Norme(v);
    // A zero vector, as from a degenerate face, stays zero rather than being divided by zero.
    if (length == 0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void K3D::m_GetFaceNormal_vect(const float p0[3], const float p1[3], const float p2[3],
                               K3DFace& face) {
    // The normal comes from the edges p0→p1 and p0→p2, so the winding order of the points decides
    // which way it faces.
    float a[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const float b[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    PdVectoriel(a, b);
    Normalize(a);
    std::copy(a, a + 3, face.normal);
}

// --- Model --------------------------------------------------------------------------------

bool K3D::load(const char* path, float scale, bool loadTexture) {
    // The previous model and any owned texture go first, so a failed load leaves an empty model.
    freeModel();
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes))
        return false;
    bool mappingMismatch = false;
    // A mapping mismatch does not fail the load; it only shows a warning afterwards.
    if (!finishLoad(K3DFile::readScene(asText(bytes), scale, _model, mappingMismatch), path, true))
        return false;
    if (mappingMismatch)
        KMiscTools::messageBox("Texture mapping count doesn't match polygon count", path);
    if (loadTexture)
        this->loadTexture(path);
    return true;
}

// The third parameter is ignored; this format never loads a texture.
bool K3D::loadMk(const char* path, float scale, bool) {
    freeModel();
    std::vector<unsigned char> bytes;
    return readFile(path, bytes) &&
           finishLoad(K3DFile::readTextMesh(asText(bytes), scale, _model), path, true);
}

bool K3D::loadK3D(const char* path, bool loadTexture) {
    freeModel();
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes) || !finishLoad(K3DFile::readMeshFile(bytes, _model), path, false))
        return false;
    if (loadTexture)
        this->loadTexture(path);
    return true;
}

bool K3D::finishLoad(K3DFileError error, const char* path, bool computeNormals) {
    if (error != K3DFileError::None) {
        KMiscTools::messageBox(K3DFile::message(error), path);
        // On a reader error, the partly filled model is cleared.
        _model = {};
        return false;
    }
    if (computeNormals) {
        // computeFaceNormals must run before makeGouraud, because makeGouraud averages the face
        // normals.
        centerObject();
        computeFaceNormals();
        makeGouraud();
    }
    return true;
}

void K3D::loadTexture(const char* meshPath) {
    const std::string path = K3DFile::texturePath(meshPath, _model.textureName);
    // An empty path means no texture is used, with no message.
    if (path.empty())
        return;
    auto* picture = new KGraphicGL;
    if (!picture->loadPicture(path.c_str(), true, true, false, 0, nullptr)) {
        delete picture;
        KMiscTools::messageBox("Could not load texture", path.c_str());
        return;
    }
    // setTexture clears _ownsTexture, so ownership is set after the call.
    setTexture(picture);
    _ownsTexture = true;
}

bool K3D::saveK3D(const char* path) {
    // Fails for a null path or for a model with no faces.
    return path && !_model.faces.empty() &&
           KAtomicFile::write(path, K3DFile::writeMeshFile(_model));
}

void K3D::freeModel() {
    _model = {};
    if (_ownsTexture) {
        delete _texture;
        _texture = nullptr;
    }
    _ownsTexture = false;
}

void K3D::centerObject() {
    // The box starts as the origin, so it always holds it.
    float low[3] = {};
    float high[3] = {};
    for (const K3DVertex& v : _model.vertices) {
        float p[3];
        position(v, p);
        for (int i = 0; i < 3; ++i) {
            low[i] = std::min(low[i], p[i]);
            high[i] = std::max(high[i], p[i]);
        }
    }
    // Because the box always holds the origin, a mesh whose x runs from 2 to 6 gets low 0, high 6
    // and centre 3, so it ends up spanning -3 to 3.
    const float centre[3] = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2,
                             (low[2] + high[2]) / 2};
    for (K3DVertex& v : _model.vertices) {
        v.x -= centre[0];
        v.y -= centre[1];
        v.z -= centre[2];
    }
}

void K3D::computeFaceNormals() {
    for (K3DFace& face : _model.faces) {
        float p[3][3];
        for (int k = 0; k < 3; ++k)
            position(_model.vertices[face.vertex[k]], p[k]);
        m_GetFaceNormal_vect(p[0], p[1], p[2], face);
    }
}

void K3D::makeGouraud() {
    // With one face or none, the vertex normals stay as loaded.
    if (_model.faces.size() <= 1)
        return;
    const size_t count = _model.vertices.size();
    std::vector<float> sum(count * 3, 0);
    std::vector<int> users(count, 0);
    for (size_t f = 0; f < _model.faces.size(); ++f) {
        const K3DFace& face = _model.faces[f];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = face.vertex[k];
            // A face that names a vertex twice counts once for it.
            if ((k > 0 && face.vertex[0] == v) || (k > 1 && face.vertex[1] == v))
                continue;
            for (int i = 0; i < 3; ++i)
                sum[v * 3 + i] += face.normal[i];
            ++users[v];
        }
    }
    for (size_t v = 0; v < count; ++v) {
        // A vertex that no face uses keeps its loaded normal.
        if (users[v] == 0)
            continue;
        K3DVertex& vertex = _model.vertices[v];
        // This is the mean of unit normals and is not renormalised, so it can be shorter than 1:
        // two faces at right angles give a length of about 0.71.
        vertex.nx = sum[v * 3] / float(users[v]);
        vertex.ny = sum[v * 3 + 1] / float(users[v]);
        vertex.nz = sum[v * 3 + 2] / float(users[v]);
    }
}

bool K3D::isTouching(long vertex, long face) const {
    if (face < 0 || size_t(face) >= _model.faces.size())
        return false;
    const uint32_t* v = _model.faces[size_t(face)].vertex;
    // True when any of the face's three corners names the vertex; a face index out of range gives
    // false.
    return std::any_of(v, v + 3, [vertex](uint32_t x) { return long(x) == vertex; });
}

void K3D::scale(float x, float y, float z) {
    _scale[0] = x;
    _scale[1] = y;
    _scale[2] = z;
}

void K3D::setTexture(KGraphicGL* texture) {
    // The old texture is deleted only when it is owned and is not the new one; the new texture is
    // never owned.
    if (_ownsTexture && texture != _texture)
        delete _texture;
    _texture = texture;
    _ownsTexture = false;
}

void K3D::enableBlending(bool enable, float alpha) {
    _blending = enable;
    _alpha = alpha;
}

void K3D::setAlphaMode(bool normal) {
    _blendSource = GL_SRC_ALPHA;
    // The other mode weights the destination by its own alpha instead of by 1 - source alpha.
    _blendDestination = normal ? GL_ONE_MINUS_SRC_ALPHA : GL_DST_ALPHA;
}

// --- Drawing ------------------------------------------------------------------------------

void K3D::initK3D(long width, long height) {
    _screenWidth = float(width);
    _screenHeight = float(height);
    // The pictures' queued quads are drawn in the view they were queued for.
    KGraphicGL::flushQueue();
    glViewport(0, 0, GLsizei(width), GLsizei(height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // 45 degrees from the bottom of the view to its top.
    const double nearPlane = 0.1;
    // The half-height at the near plane is 0.1 × tan 22.5° ≈ 0.0414; at 800 × 600 the aspect is
    // 1.333, so the sides sit at about ±0.0552.
    const double top = nearPlane * std::tan(22.5 * M_PI / 180.0);
    // A zero or negative height falls back to a square aspect.
    const double aspect = height > 0 ? double(width) / double(height) : 1.0;
    glFrustum(-top * aspect, top * aspect, -top, top, nearPlane, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void K3D::beginScene(bool clearDepth, bool useScreenRes) {
    // Rebuilds the perspective view from the stored size; the statics start at 0, so initK3D must
    // first be called with the real size.
    initK3D(long(_screenWidth), long(_screenHeight));
    if (clearDepth)
        glClear(GL_DEPTH_BUFFER_BIT);
    const float white[4] = {1, 1, 1, 1};
    const float place[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, white);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    // With w = 1 this is a positional light at (1,1,1) in eye space, since initK3D has just loaded
    // the identity modelview.
    glLightfv(GL_LIGHT0, GL_POSITION, place);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    _screenPixels = useScreenRes;
    if (useScreenRes) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // In pixel mode there is one unit per pixel, the origin is at the bottom left, and depth
        // runs from -100 to 100.
        glOrtho(0, _screenWidth, 0, _screenHeight, -100, 100);
        glMatrixMode(GL_MODELVIEW);
    }
}

void K3D::endScene() {
    // Queued picture quads are drawn while depth testing and lighting are still on, and only then
    // are those switched off.
    KGraphicGL::flushQueue();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void K3D::textureScale(float& su, float& sv) const {
    su = sv = 1;
    // With no texture, or one of zero width, the stored u and v are used unscaled.
    if (!_texture || _texture->getWidth() <= 0)
        return;
    // Rectangle textures count in texels; a picture padded into a larger 2D texture fills
    // only its share of it.
    su = _texture->getWidth();
    sv = _texture->getHeight();
    if (_texture->getTextureTarget() == GL_TEXTURE_2D) {
        // For example, a 100 × 50 picture in a 128 × 64 texture gives su = sv = 0.78125.
        su /= _texture->getTextureWidth();
        sv /= _texture->getTextureHeight();
    }
}

void K3D::display(float x, float y, float z, float rx, float ry, float rz) {
    KGraphicGL::flushQueue();
    glMatrixMode(GL_MODELVIEW);
    // Each call starts from the identity, so positions and rotations do not build up between
    // models.
    glLoadIdentity();
    glTranslatef(x, _screenPixels ? _screenHeight - y : y, z);
    if (_scale[0] != 1 || _scale[1] != 1 || _scale[2] != 1)
        glScalef(_scale[0], _scale[1], _scale[2]);
    if (rx != 0)
        glRotatef(rx, 1, 0, 0);
    if (ry != 0)
        glRotatef(ry, 0, 1, 0);
    if (rz != 0)
        glRotatef(rz, 0, 0, 1);
    if (_blending) {
        glEnable(GL_BLEND);
        glBlendFunc(_blendSource, _blendDestination);
    } else {
        glDisable(GL_BLEND);
    }
    if (_texture) {
        _texture->selectTexture();
    } else {
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_RECTANGLE_ARB);
    }
    glEnable(GL_COLOR_MATERIAL);
    // With colour material on, this grey becomes the material colour, and _alpha sets the model's
    // opacity when blending is on.
    glColor4f(0.5f, 0.5f, 0.5f, _alpha);
    if (_shadeMode == K3D_SHADE_GOURAUD)
        displayGouraud();
    else
        displayFlat();
    glColor4f(1, 1, 1, 1);
    // Blending, texturing and the colour changed behind the pictures' back.
    KGraphicGL::forgetGLState();
}

void K3D::displayFlat() {
    float su, sv;
    textureScale(su, sv);
    glBegin(GL_TRIANGLES);
    for (const K3DFace& face : _model.faces) {
        // Flat shading uses one normal per face, so all three corners are lit alike.
        glNormal3fv(face.normal);
        for (int k = 0; k < 3; ++k) {
            const K3DVertex& v = _model.vertices[face.vertex[k]];
            // The stored u and v are multiplied by the factors from textureScale.
            glTexCoord2f(face.corner[k].u * su, face.corner[k].v * sv);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}

void K3D::displayGouraud() {
    float su, sv;
    textureScale(su, sv);
    glBegin(GL_TRIANGLES);
    for (const K3DFace& face : _model.faces) {
        for (int k = 0; k < 3; ++k) {
            const K3DVertex& v = _model.vertices[face.vertex[k]];
            // Gouraud shading gives each corner its vertex's averaged normal, so the light varies
            // across the face.
            glNormal3f(v.nx, v.ny, v.nz);
            glTexCoord2f(face.corner[k].u * su, face.corner[k].v * sv);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
}
