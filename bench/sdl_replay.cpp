// The game frame's reference: a recorded frame drawn by SDL2's own 2D renderer, on its own
// hidden window of the same video driver. A bench program measuring SDL itself, so it calls SDL
// directly. Textures come from the same files (decoded by the engine's decoder; a font's atlas,
// which has no file, is a white texture of its size, its glyphs drawn as their atlas
// rectangles); the quads go through SDL_RenderGeometry, one call per run of quads that share a
// texture and a blend; each frame ends by reading one pixel back.

#include "sdl_replay.h"

#include "KPictureDecoder.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace bench {
namespace {

SDL_BlendFactor Factor(int factor) {
    static const SDL_BlendFactor factors[] = {
        SDL_BLENDFACTOR_ZERO,      SDL_BLENDFACTOR_ONE,
        SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR,
        SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
        SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA,
        SDL_BLENDFACTOR_SRC_ALPHA, // saturate has no SDL factor
    };
    return factor >= 0 && factor < 9 ? factors[factor] : SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode Blend(const FrameQuad& q) {
    if (q.blendSource < 0)
        return SDL_BLENDMODE_NONE;
    if (q.blendSource == 4 && q.blendDestination == 5)
        return SDL_BLENDMODE_BLEND;
    if (q.blendSource == 4 && q.blendDestination == 1)
        return SDL_BLENDMODE_ADD;
    const SDL_BlendFactor s = Factor(q.blendSource), d = Factor(q.blendDestination);
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
}

Uint8 Byte(float v) {
    return Uint8(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

SdlReplay::~SdlReplay() {
    for (SDL_Texture* texture : textures)
        if (texture)
            SDL_DestroyTexture(texture);
    if (renderer)
        SDL_DestroyRenderer(renderer);
    if (window)
        SDL_DestroyWindow(window);
}

bool SdlReplay::Open(const RecordedFrame& recorded, std::string& error) {
    frame = &recorded;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    window = SDL_CreateWindow("sdl", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        error = std::string("no SDL renderer: ") + SDL_GetError();
        return false;
    }
    // A GL renderer makes its context current on its window as it is made.
    context = SDL_GL_GetCurrentWindow() == window ? SDL_GL_GetCurrentContext() : nullptr;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    name = info.name ? info.name : "";
    for (const FramePicture& p : recorded.pictures) {
        KDecodedPicture pic;
        if (p.path.empty() || !KPictureDecoder::loadFile(p.path.c_str(), KColorKey{}, pic)) {
            pic.width = std::max(1, p.width);
            pic.height = std::max(1, p.height);
            pic.pixels.assign(size_t(pic.width) * size_t(pic.height) * 4, 255);
        }
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, pic.width, pic.height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, pic.pixels.data(), pic.width * 4);
            SDL_SetTextureScaleMode(texture, p.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        textures.push_back(texture);
    }
    return true;
}

void SdlReplay::MakeCurrent() {
    if (context)
        SDL_GL_MakeCurrent(window, context);
}

void SdlReplay::Draw() {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const std::vector<FrameQuad>& quads = frame->quads;
    for (size_t start = 0; start < quads.size();) {
        const int picture = quads[start].picture;
        const SDL_BlendMode blend = Blend(quads[start]);
        SDL_Texture* texture = picture >= 0 ? textures[size_t(picture)] : nullptr;
        const float w =
            picture >= 0 ? float(std::max(1, frame->pictures[size_t(picture)].width)) : 1;
        const float h =
            picture >= 0 ? float(std::max(1, frame->pictures[size_t(picture)].height)) : 1;
        vertices.clear();
        indices.clear();
        size_t end = start;
        for (; end < quads.size() && quads[end].picture == picture && Blend(quads[end]) == blend;
             end++) {
            const FrameQuad& q = quads[end];
            const SDL_Color colour{Byte(q.colour[0]), Byte(q.colour[1]), Byte(q.colour[2]),
                                   Byte(q.colour[3])};
            const int first = int(vertices.size());
            for (int i = 0; i < 4; i++)
                vertices.push_back({{q.corner[i][0], q.corner[i][1]},
                                    colour,
                                    {q.source[i][0] / w, q.source[i][1] / h}});
            for (const int i : {0, 1, 2, 0, 2, 3})
                indices.push_back(first + i);
        }
        if (texture)
            SDL_SetTextureBlendMode(texture, blend);
        else
            SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
        start = end;
    }
    SDL_RenderPresent(renderer);
    uint32_t probe = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &probe, 4);
}

} // namespace bench
