#pragma once
// Whether a presented frame shows a picture of the game's size whole, scaled into the viewport
// the aspect rule gives for the drawable, with black bars around it. A pure function of pixels.

#include "FramePixels.h"
#include "KGameArea.h"

#include <string>

// Empty when the frame holds the picture scaled into viewport (OpenGL's y-up pixels of the
// frame) and black outside it; else what differs. The picture is compared block by block (the
// averages of blocks of 20 x 20 picture pixels), so filtering and compression do not count,
// but a picture cropped, shifted or scaled otherwise by more than a few pixels does.
std::string CheckFrame(const sFramePixels& frame, const KRect& viewport,
                       const sFramePixels& picture);
