#pragma once
// One frame's draws, as the headless pictures record them, turned into what any 2D renderer
// draws: textured or plain quads (picture, source corners, destination corners on the 800 × 600
// screen, y down, colour, blend). The geometry is the OpenGL pictures' own: a rectangle blit
// turns and zooms about its centre moved by (cx, cy), counter-clockwise on the screen; opaque
// blits draw without blending; the others take the picture's blit colour times their alpha
// and its blend factors. A text's glyphs are blits of their atlas picture, which has no file.
//
// The frame bench records a frame so in a headless process, writes it as text and has SDL2's
// renderer replay it (sdl_replay.cpp).

#include <map>
#include <memory>
#include <string>
#include <vector>

class KGraphicGL;
class KGraphicHeadless;
struct KDrawCall;

namespace bench {

struct FramePicture {
    std::string path; // the file; empty for a picture made from pixels (a font's atlas)
    int width = 0;
    int height = 0;
    bool linear = true; // filtered, else nearest
};

struct FrameQuad {
    int picture = -1; // index in the frame's pictures; -1 for a plain colour
    float source[4][2] = {};
    float corner[4][2] = {};
    float colour[4] = {1, 1, 1, 1};
    int blendSource = 4;      // eKBlend factors; -1 for no blending
    int blendDestination = 5; //
};

struct RecordedFrame {
    std::vector<FramePicture> pictures;
    std::vector<FrameQuad> quads;
    std::map<std::string, int> notReplayed; // calls of kinds the replay does not draw
};

// Records every headless picture's draws into frame from now on (through the pictures' tap),
// until StopRecording.
void StartRecording(RecordedFrame& frame);
void StopRecording();

// The frame as text, and back; false when the text does not read (a quad naming a picture the
// text has not listed, a picture larger than the decoder allows).
std::string FrameToText(const RecordedFrame& frame);
bool FrameFromText(const std::string& text, RecordedFrame& frame);

// Draws the frame's quads through OpenGL pictures, pictures[i] for the frame's picture i (a
// plain quad as a rectangle), with the picture's blend and blit colour set for each; the
// queue is drawn after each quad when oneByOne, and at the end.
void DrawThroughPictures(const RecordedFrame& frame,
                         const std::vector<std::unique_ptr<KGraphicGL>>& pictures, bool oneByOne);

} // namespace bench
