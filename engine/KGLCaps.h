#pragma once
// What the OpenGL implementation offers, read once from the first context. Pictures and the
// window both ask here, so a test that forces "no rectangle textures" reaches both.

#include <GL/gl.h>

#include <optional>

// The framebuffer-object functions that render targets draw through.
struct KGLFramebuffers {
    PFNGLGENFRAMEBUFFERSPROC gen = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC remove = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bind = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC attachTexture = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC status = nullptr;
    PFNGLISFRAMEBUFFERPROC isFramebuffer = nullptr;
    // Optional: null where the context cannot copy between framebuffers.
    PFNGLBLITFRAMEBUFFERPROC blit = nullptr;
};

// The shader-program functions the blit program is built and used with.
struct KGLPrograms {
    PFNGLCREATESHADERPROC createShader = nullptr;
    PFNGLSHADERSOURCEPROC shaderSource = nullptr;
    PFNGLCOMPILESHADERPROC compileShader = nullptr;
    PFNGLGETSHADERIVPROC getShader = nullptr;
    PFNGLDELETESHADERPROC deleteShader = nullptr;
    PFNGLCREATEPROGRAMPROC createProgram = nullptr;
    PFNGLATTACHSHADERPROC attachShader = nullptr;
    PFNGLLINKPROGRAMPROC linkProgram = nullptr;
    PFNGLGETPROGRAMIVPROC getProgram = nullptr;
    PFNGLDELETEPROGRAMPROC deleteProgram = nullptr;
    PFNGLUSEPROGRAMPROC useProgram = nullptr;
    PFNGLISPROGRAMPROC isProgram = nullptr;
    // Optional ("GL_ARB_ES2_compatibility", OpenGL 4.1): lets the shader compiler's state go
    // until the next compile; null where the context does not offer it.
    PFNGLRELEASESHADERCOMPILERPROC releaseCompiler = nullptr;
};

class KGLCaps {
public:
    // Reads the version and extension strings of the current context. Only the first call
    // made while a context is current does the work; later calls do nothing.
    static void detect();

    // Non-power-of-two rectangle textures ("GL_NV_texture_rectangle" or
    // "GL_EXT_texture_rectangle"), unless overridden.
    static bool rectangleTextures();
    // Replaces the detected value (the window's setRectangleTexCap; tests force false).
    // nullopt goes back to what the context reported.
    static void overrideRectangleTextures(std::optional<bool> value);

    // Two-dimensional textures of any size (OpenGL 2.0 or "GL_ARB_texture_non_power_of_two"),
    // unless overridden. Forcing rectangle textures off stands for an older context: then this
    // is false too unless overridden on its own.
    static bool nonPowerOfTwo();
    // nullopt goes back to what the context reported.
    static void overrideNonPowerOfTwo(std::optional<bool> value);

    // Edge clamping: OpenGL 1.2 or later, "GL_EXT_texture_edge_clamp" or
    // "GL_SGIS_texture_edge_clamp" (both forms use the same constant).
    static bool edgeClamp();

    // Framebuffer objects (OpenGL 3.0 or "GL_ARB_framebuffer_object"), their functions found
    // through the platform; null when the implementation has none or no context was seen yet.
    static const KGLFramebuffers* framebuffers();

    // Shader programs in GLSL 1.30 or later (for interpolation without perspective), their
    // functions found through the platform; null when the implementation has none, no context
    // was seen yet, or they are forced off.
    static const KGLPrograms* programs();
    // false stands for a context without them (tests draw both ways); nullopt goes back to
    // what the context reported.
    static void overridePrograms(std::optional<bool> value);
    // The threads the rasteriser draws with (KPlatformThreads::rasteriserThreads, asked once),
    // unless overridden: the draw queue chooses how to draw by it (KDrawChoices).
    static int rasteriserThreads();
    // Tests draw as on a rasteriser of so many threads; nullopt goes back to the platform's.
    static void overrideRasteriserThreads(std::optional<int> value);
    // Whether a GL_SHADING_LANGUAGE_VERSION string names GLSL 1.30 or later.
    static bool glsl130(const char* version);

private:
    static bool _tested;
    static bool _rectangleTextures;
    static bool _nonPowerOfTwo;
    static std::optional<bool> _nonPowerOfTwoOverride;
    static bool _edgeClamp;
    static KGLFramebuffers _framebuffers;
    static bool _haveFramebuffers;
    static std::optional<bool> _rectangleOverride;
    static KGLPrograms _programs;
    static bool _havePrograms;
    static std::optional<bool> _programsOverride;
    static std::optional<int> _rasteriserThreads;
    static std::optional<int> _rasteriserOverride;
};
