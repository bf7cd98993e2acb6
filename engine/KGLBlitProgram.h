#pragma once
// The blit program: queued textured quads drawn through a small GLSL program in place of the
// fixed-function texture stage. It draws what fixed function draws (the texel times the
// vertex colour, from 2D or rectangle textures), but interpolates texture coordinates and
// colours without the per-pixel divide by w that fixed function always pays: the quads are
// flat on the screen (w is 1), so the divide changes nothing but costs a software rasteriser
// much of its fragment work. Contexts without GLSL 1.30 (KGLCaps::programs) keep fixed
// function, as does a target whose program fails to build.

class KGLBlitProgram {
public:
    // How the texel is coloured. Flat: each triangle takes its last corner's colour, as under
    // GL_FLAT. That is what the quads are drawn with unless they lie on whole pixels: the
    // rasteriser then splits every quad into two triangles, as it does for fixed function,
    // where a smooth colour would let it fill an upright quad as one rectangle, whose edges it
    // rounds otherwise than a triangle's. Smooth: interpolated. White: quads whose every corner
    // is white, drawn as the texels are (the same bytes as times white), with nothing to
    // interpolate or multiply; smooth as to the rectangles.
    enum class Colour { Smooth, Flat, White };
    // Makes the program for `target` (GL_TEXTURE_2D or GL_TEXTURE_RECTANGLE_ARB) and colour
    // current, building it on first use in this context. false leaves fixed function in place.
    static bool use(unsigned target, Colour colour);
    // Back to fixed function after a draw `use` accepted.
    static void release();
    // A new context, or a new size of the same: programs the current context does not have
    // are not used again (nor deleted: they went with their context).
    static void forget();
    // Builds one program of the current context not built yet, for the targets pictures use,
    // and returns true when none is left to build. Once every program exists the driver is
    // told to let its shader compiler go: its state (several MB) serves no draw, and a
    // program built on first use later makes it again.
    static bool buildNext();
    // Draws `use` accepted so far and programs built (tests: the program path is in force).
    static long uses() { return _uses; }
    static long builds() { return _builds; }

private:
    static unsigned build(unsigned target, Colour colour);
    // The program of target and colour not built yet whose target pictures use; null when
    // none is left.
    static unsigned* nextToBuild();
    // Lets the compiler go when nothing is left to build and it was not let go since.
    static void releaseCompilerWhenDone();

    // Per target (2D, rectangle) and colour: 0 not built yet, kFailed when it would not build.
    static constexpr unsigned kFailed = 0xFFFFFFFFu;
    static unsigned _program[2][3];
    static long _uses;
    static long _builds;
    static bool _compilerReleased;
};
