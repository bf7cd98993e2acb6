#include "KGLBlitProgram.h"

#include "KGLCaps.h"
#include "ZADA.h"

#include <GL/gl.h>

#include <string>

unsigned KGLBlitProgram::_program[2][3] = {{0, 0, 0}, {0, 0, 0}};
long KGLBlitProgram::_uses = 0;
long KGLBlitProgram::_builds = 0;
bool KGLBlitProgram::_compilerReleased = false;

namespace {
// What release unbinds with: the function of the context `use` bound in, even when the
// programs were forced off in between.
PFNGLUSEPROGRAMPROC boundWith = nullptr;
// The program it bound; bound again, it is not bound twice.
unsigned boundProgram = 0;
} // namespace

namespace {
// ftransform keeps the corners exactly where fixed function puts them, so the same pixels are
// covered. The colour goes unclamped: the engine never gives one outside 0..1. COLOUR is
// "flat" or "noperspective"; for white quads the lines naming the colour go (see colourless).
const char* const kVertex = R"(#version 130
noperspective out vec2 texel;
COLOUR out vec4 colour;
void main() {
    gl_Position = ftransform();
    texel = gl_MultiTexCoord0.xy;
    colour = gl_Color;
}
)";

const char* const kFragment2D = R"(#version 130
uniform sampler2D picture;
noperspective in vec2 texel;
COLOUR in vec4 colour;
void main() {
    gl_FragColor = texture2D(picture, texel) * colour;
}
)";

// Rectangle textures take texel coordinates, as fixed function gives them.
const char* const kFragmentRectangle = R"(#version 130
#extension GL_ARB_texture_rectangle : require
uniform sampler2DRect picture;
noperspective in vec2 texel;
COLOUR in vec4 colour;
void main() {
    gl_FragColor = texture2DRect(picture, texel) * colour;
}
)";

// The source without its colour: the lines declaring and passing it, and the product with it.
std::string colourless(std::string text) {
    for (size_t at = text.find("colour"); at != std::string::npos; at = text.find("colour")) {
        const size_t product = text.rfind(" * ", at);
        if (product != std::string::npos && product + 3 == at) {
            text.erase(product, 3 + 6);
            continue;
        }
        const size_t start = text.rfind('\n', at) + 1;
        text.erase(start, text.find('\n', at) + 1 - start);
    }
    return text;
}

GLuint compile(const KGLPrograms& gl, GLenum type, const char* source,
               KGLBlitProgram::Colour colour) {
    const GLuint shader = gl.createShader(type);
    if (shader == 0)
        return 0;
    std::string text = source;
    if (colour == KGLBlitProgram::Colour::White)
        text = colourless(text);
    else
        text.replace(text.find("COLOUR"), 6,
                     colour == KGLBlitProgram::Colour::Flat ? "flat" : "noperspective");
    const char* start = text.c_str();
    gl.shaderSource(shader, 1, &start, nullptr);
    gl.compileShader(shader);
    GLint ok = GL_FALSE;
    gl.getShader(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        gl.deleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

unsigned KGLBlitProgram::build(unsigned target, Colour colour) {
    const KGLPrograms& gl = *KGLCaps::programs();
    ++_builds;
    _compilerReleased = false;
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, kVertex, colour);
    const GLuint fragment = compile(
        gl, GL_FRAGMENT_SHADER, target == GL_TEXTURE_2D ? kFragment2D : kFragmentRectangle, colour);
    GLuint program = vertex && fragment ? gl.createProgram() : 0;
    if (program) {
        gl.attachShader(program, vertex);
        gl.attachShader(program, fragment);
        gl.linkProgram(program);
        GLint ok = GL_FALSE;
        gl.getProgram(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            gl.deleteProgram(program);
            program = 0;
        }
    }
    // Attached, the shaders live on with the program; on their own they go now.
    if (vertex)
        gl.deleteShader(vertex);
    if (fragment)
        gl.deleteShader(fragment);
    if (!program) {
        ZADA::log("OpenGL: the blit program for texture target 0x%x would not build; fixed "
                  "function draws it.",
                  target);
        return kFailed;
    }
    // The sampler reads texture unit 0, its default.
    return program;
}

bool KGLBlitProgram::use(unsigned target, Colour colour) {
    const KGLPrograms* gl = KGLCaps::programs();
    if (!gl || (target != GL_TEXTURE_2D && target != GL_TEXTURE_RECTANGLE_ARB))
        return false;
    unsigned& program = _program[target == GL_TEXTURE_2D ? 0 : 1][int(colour)];
    if (program == 0) {
        program = build(target, colour);
        releaseCompilerWhenDone();
    }
    if (program == kFailed)
        return false;
    if (boundWith != gl->useProgram || boundProgram != program)
        gl->useProgram(program);
    boundWith = gl->useProgram;
    boundProgram = program;
    ++_uses;
    return true;
}

unsigned* KGLBlitProgram::nextToBuild() {
    const unsigned targets[2] = {GL_TEXTURE_2D, GL_TEXTURE_RECTANGLE_ARB};
    for (int t = 0; t < 2; ++t) {
        if (targets[t] == GL_TEXTURE_RECTANGLE_ARB && !KGLCaps::rectangleTextures())
            continue;
        for (unsigned& program : _program[t])
            if (program == 0)
                return &program;
    }
    return nullptr;
}

bool KGLBlitProgram::buildNext() {
    if (!KGLCaps::programs())
        return true;
    if (unsigned* program = nextToBuild()) {
        const int t = program < _program[1] ? 0 : 1;
        const auto colour = Colour(program - _program[t]);
        *program = build(t == 0 ? GL_TEXTURE_2D : GL_TEXTURE_RECTANGLE_ARB, colour);
    }
    releaseCompilerWhenDone();
    return nextToBuild() == nullptr;
}

void KGLBlitProgram::releaseCompilerWhenDone() {
    const KGLPrograms* gl = KGLCaps::programs();
    if (_compilerReleased || !gl || nextToBuild())
        return;
    if (gl->releaseCompiler)
        gl->releaseCompiler();
    _compilerReleased = true;
}

void KGLBlitProgram::release() {
    if (boundWith)
        boundWith(0);
    boundWith = nullptr;
    boundProgram = 0;
}

// The same context (a new size of the same window) still has its programs; a new one has none
// of them: the blit programs are the only ones the engine makes, so a name the current context
// does not know as a program went with the old one. A program that would not build will not
// build in the next context either.
void KGLBlitProgram::forget() {
    const KGLPrograms* gl = KGLCaps::programs();
    for (auto& forTarget : _program)
        for (unsigned& program : forTarget)
            if (program != kFailed && (!gl || gl->isProgram(program) != GL_TRUE))
                program = 0;
    boundWith = nullptr;
    boundProgram = 0;
    _compilerReleased = false;
}
