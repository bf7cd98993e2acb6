#pragma once
// The game frame's reference renderer: SDL2's own 2D renderer drawing a recorded frame (see
// sdl_replay.cpp).

#include "FrameDraws.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace bench {

class SdlReplay {
public:
    SdlReplay() = default;
    ~SdlReplay();
    SdlReplay(const SdlReplay&) = delete;
    SdlReplay& operator=(const SdlReplay&) = delete;

    // A hidden window, its renderer and the frame's textures; false with the reason.
    bool Open(const RecordedFrame& frame, std::string& error);
    // Makes the renderer's GL context current, when it draws through one. SDL would make it
    // current at its next call anyway; done here so that a round's timing starts in it.
    void MakeCurrent();
    // The frame drawn, presented and one pixel read back.
    void Draw();
    // The renderer's name ("opengl", "software"...).
    const std::string& Name() const { return name; }

private:
    const RecordedFrame* frame = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_GLContext context = nullptr; // null for a renderer without GL
    std::vector<SDL_Texture*> textures;
    std::string name;
};

} // namespace bench
