/*
 * Reads the current context's capabilities once, in detect, from its version and extension
 * strings, and looks up the framebuffer and shader-program functions through the platform's
 * function lookup. The accessors then answer from these cached fields, and each test override
 * takes precedence over what was detected. framebuffers and programs hand out their function
 * tables only when every required entry was found, so callers test one pointer for null rather
 * than each function. Until detect has run with a context current, every GL capability reads as
 * absent.
 */
#include "KGLCaps.h"

#include "KPlatformCurrent.h"
#include "KPlatformThreads.h"

#include <cstdio>
#include <cstring>

bool KGLCaps::_tested = false;
bool KGLCaps::_rectangleTextures = false;
bool KGLCaps::_nonPowerOfTwo = false;
std::optional<bool> KGLCaps::_nonPowerOfTwoOverride;
bool KGLCaps::_edgeClamp = false;
std::optional<bool> KGLCaps::_rectangleOverride;
KGLFramebuffers KGLCaps::_framebuffers;
bool KGLCaps::_haveFramebuffers = false;
KGLPrograms KGLCaps::_programs;
bool KGLCaps::_havePrograms = false;
std::optional<bool> KGLCaps::_programsOverride;
std::optional<int> KGLCaps::_rasteriserThreads;
std::optional<int> KGLCaps::_rasteriserOverride;

namespace {
// Whole names only: "GL_X" must not match inside "GL_X_more".
bool hasExtension(const char* list, const char* name) {
    // Each hit moves the search len bytes on. In "GL_X_more GL_X" the first hit fails its end test
    // at '_', and the search goes on to the whole GL_X at the end.
    size_t len = strlen(name);
    for (const char* p = list; (p = strstr(p, name)) != nullptr; p += len) {
        bool startsWord = p == list || p[-1] == ' ';
        bool endsWord = p[len] == ' ' || p[len] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Casts whatever address the platform gives for name to F's pointer type; detect tests the results
// for null before it trusts a table.
template <typename F> void find(F& function, const char* name) {
    function = reinterpret_cast<F>(KPlatformCurrent::get().glFunction(name));
}

} // namespace

// "1.30", "4.50 NVIDIA ..." or "OpenGL ES GLSL ES 3.20": the language at 1.30 or later.
bool KGLCaps::glsl130(const char* version) {
    if (!version)
        return false;
    // Leading text is skipped, so "OpenGL ES GLSL ES 3.20" reads as 3.20 and passes, while "1.20"
    // gives major 1, minor 20 and fails.
    while (*version && (*version < '0' || *version > '9'))
        ++version;
    int major = 0;
    int minor = 0;
    if (sscanf(version, "%d.%d", &major, &minor) != 2)
        return false;
    return major > 1 || (major == 1 && minor >= 30);
}

void KGLCaps::detect() {
    if (_tested)
        return;
    // _tested is set only after a version string came back, so a call made without a context
    // leaves a later call free to detect.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version)
        return; // no current context yet
    _tested = true;
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!ext)
        ext = "";
    int major = 0;
    int minor = 0;
    // If the version does not parse, major and minor stay 0 and only the extensions count. "2.1"
    // gives edge clamping and any-size textures, but framebuffers only through the extension.
    sscanf(version, "%d.%d", &major, &minor);
    _edgeClamp = major > 1 || (major == 1 && minor >= 2) ||
                 hasExtension(ext, "GL_EXT_texture_edge_clamp") ||
                 hasExtension(ext, "GL_SGIS_texture_edge_clamp");
    _rectangleTextures = hasExtension(ext, "GL_NV_texture_rectangle") ||
                         hasExtension(ext, "GL_EXT_texture_rectangle");
    _nonPowerOfTwo = major >= 2 || hasExtension(ext, "GL_ARB_texture_non_power_of_two");
    if (major >= 3 || hasExtension(ext, "GL_ARB_framebuffer_object")) {
        KGLFramebuffers& f = _framebuffers;
        find(f.gen, "glGenFramebuffers");
        find(f.remove, "glDeleteFramebuffers");
        find(f.bind, "glBindFramebuffer");
        find(f.attachTexture, "glFramebufferTexture2D");
        find(f.status, "glCheckFramebufferStatus");
        find(f.isFramebuffer, "glIsFramebuffer");
        find(f.blit, "glBlitFramebuffer");
        // blit is not required, so a context without it still gets the table, with blit null.
        _haveFramebuffers =
            f.gen && f.remove && f.bind && f.attachTexture && f.status && f.isFramebuffer;
    }
    if (major >= 2 &&
        glsl130(reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION)))) {
        KGLPrograms& p = _programs;
        find(p.createShader, "glCreateShader");
        find(p.shaderSource, "glShaderSource");
        find(p.compileShader, "glCompileShader");
        find(p.getShader, "glGetShaderiv");
        find(p.deleteShader, "glDeleteShader");
        find(p.createProgram, "glCreateProgram");
        find(p.attachShader, "glAttachShader");
        find(p.linkProgram, "glLinkProgram");
        find(p.getProgram, "glGetProgramiv");
        find(p.deleteProgram, "glDeleteProgram");
        find(p.useProgram, "glUseProgram");
        find(p.isProgram, "glIsProgram");
        find(p.releaseCompiler, "glReleaseShaderCompiler");
        // releaseCompiler is not required, and the blit program calls it only when it was found.
        _havePrograms = p.createShader && p.shaderSource && p.compileShader && p.getShader &&
                        p.deleteShader && p.createProgram && p.attachShader && p.linkProgram &&
                        p.getProgram && p.deleteProgram && p.useProgram && p.isProgram;
    }
}

bool KGLCaps::rectangleTextures() {
    return _rectangleOverride ? *_rectangleOverride : _rectangleTextures;
}

void KGLCaps::overrideRectangleTextures(std::optional<bool> value) {
    _rectangleOverride = value;
}

bool KGLCaps::nonPowerOfTwo() {
    if (_nonPowerOfTwoOverride)
        return *_nonPowerOfTwoOverride;
    // The comparison holds when _rectangleOverride is unset or true, so forcing rectangle textures
    // off turns this off too.
    return _rectangleOverride != false && _nonPowerOfTwo;
}

void KGLCaps::overrideNonPowerOfTwo(std::optional<bool> value) {
    _nonPowerOfTwoOverride = value;
}

bool KGLCaps::edgeClamp() {
    return _edgeClamp;
}

const KGLFramebuffers* KGLCaps::framebuffers() {
    return _haveFramebuffers ? &_framebuffers : nullptr;
}

const KGLPrograms* KGLCaps::programs() {
    // An override of true cannot create programs the context lacks; it only restores the detected
    // answer.
    const bool have = _programsOverride ? *_programsOverride && _havePrograms : _havePrograms;
    return have ? &_programs : nullptr;
}

void KGLCaps::overridePrograms(std::optional<bool> value) {
    _programsOverride = value;
}

int KGLCaps::rasteriserThreads() {
    if (_rasteriserOverride)
        return *_rasteriserOverride;
    // The platform is asked once and its answer kept; an override answers without asking.
    if (!_rasteriserThreads)
        _rasteriserThreads = KPlatformThreads::rasteriserThreads();
    return *_rasteriserThreads;
}

void KGLCaps::overrideRasteriserThreads(std::optional<int> value) {
    _rasteriserOverride = value;
}
