// Draws a busy frame (an 800 x 600 background and 300 blended, rotated and zoomed 64 x 64
// sprites from one sheet) in the game window with our blits one by one, then with the sprites
// batched into one draw, then the same sprite list with SDL2's own 2D renderer on the same
// video driver (offscreen unless SDL_VIDEODRIVER says otherwise), and prints milliseconds per
// frame for each and the ratios of ours to SDL2's. The three take turns for a few rounds, so
// that other work on a shared machine weighs on all alike, and the median round is printed.
// Every frame ends by reading one pixel back, so that the driver's deferred work is counted.
//
//   blit_bench [--smoke] [frames per round] [rounds]

#include "BenchTable.h"
#include "KGraphicGL.h"
#include "KPlatform.h"
#include "KRandom.h"
#include "KWindow.h"
#include "ZADA.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSheet = 512;
constexpr int kCell = 64;
constexpr int kSprites = 300;

std::string glRenderer;

struct Sprite {
    float x, y, angle, zoom, alpha;
    int cellX, cellY;
};

// Rows from the top, bytes red, green, blue, alpha in memory.
uint32_t rgba(int r, int g, int b, int a) {
    const unsigned char bytes[4] = {(unsigned char)r, (unsigned char)g, (unsigned char)b,
                                    (unsigned char)a};
    uint32_t v;
    memcpy(&v, bytes, 4);
    return v;
}

std::vector<uint32_t> background() {
    std::vector<uint32_t> px(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            px[size_t(y) * kWidth + x] = rgba(x * 255 / kWidth, y * 255 / kHeight, 90, 255);
    return px;
}

// 8 x 8 cells, each a disc of its own colour with a soft edge.
std::vector<uint32_t> sheet() {
    std::vector<uint32_t> px(size_t(kSheet) * kSheet);
    for (int y = 0; y < kSheet; ++y)
        for (int x = 0; x < kSheet; ++x) {
            const int cell = (y / kCell) * 8 + x / kCell;
            const float dx = float(x % kCell) - 31.5f;
            const float dy = float(y % kCell) - 31.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const int a = d < 28 ? 255 : (d < 32 ? int((32 - d) * 64) : 0);
            px[size_t(y) * kSheet + x] = rgba(cell * 4, 255 - cell * 3, (cell * 37) & 255, a);
        }
    return px;
}

std::vector<Sprite> sprites() {
    KRandom::seed(7);
    std::vector<Sprite> list;
    for (int i = 0; i < kSprites; ++i)
        list.push_back({KRandom::unit() * (kWidth - kCell), KRandom::unit() * (kHeight - kCell),
                        KRandom::unit() * 360, 0.5f + KRandom::unit(),
                        0.3f + 0.7f * KRandom::unit(), KRandom::below(8) * kCell,
                        KRandom::below(8) * kCell});
    return list;
}

double nowMs() {
    return double(KPlatform::current().microseconds()) / 1000.0;
}

// One sprite queued as a quad turned and zoomed about its centre, as blitAlphaRectFxF draws it
// (counter-clockwise on the screen), its alpha in the blit colour.
void queueSprite(KGraphicGL& sheet, const Sprite& s, float angle) {
    const float turn = angle * float(M_PI) / 180.0f;
    const float cs = std::cos(turn) * s.zoom;
    const float sn = std::sin(turn) * s.zoom;
    const float half = kCell / 2.0f;
    const float cx = s.x + half;
    const float cy = s.y + half;
    // Corner offsets from the centre, y down: top left, bottom left, bottom right, top right.
    const float corner[4][2] = {{-half, -half}, {-half, half}, {half, half}, {half, -half}};
    float d[4][2];
    for (int i = 0; i < 4; ++i) {
        d[i][0] = cx + corner[i][0] * cs + corner[i][1] * sn;
        d[i][1] = cy - corner[i][0] * sn + corner[i][1] * cs;
    }
    const float x1 = float(s.cellX), y1 = float(s.cellY);
    const float x2 = x1 + kCell, y2 = y1 + kCell;
    sheet.setBlitColor(1, 1, 1, s.alpha);
    sheet.blitBatchedArbitraryQuad(x1, y1, x1, y2, x2, y2, x2, y1, d[0][0], d[0][1], d[1][0],
                                   d[1][1], d[2][0], d[2][1], d[3][0], d[3][1]);
}

// Our drawing in the game's own window, drawn and presented as the game does: each sprite one
// blit, or all of them queued and drawn with one call. The first frame is kept in `first`.
double benchOurs(int frames, const std::vector<Sprite>& list, bool batched,
                 std::vector<unsigned char>& first) {
    std::unique_ptr<KWindow> window(ZADA::createKWindow(K_RENDERER_OPENGL, false));
    if (!window->createGameWindow(kWidth, kHeight, 32, true, "blit bench")) {
        fprintf(stderr, "no game window: %s\n", SDL_GetError());
        exit(1);
    }
    window->setMaxFrameRate(0);
    if (const GLubyte* name = glGetString(GL_RENDERER))
        glRenderer = reinterpret_cast<const char*>(name);
    std::vector<uint32_t> bgPixels = background();
    std::vector<uint32_t> sheetPixels = sheet();
    KGraphicGL bg;
    KGraphicGL sprite;
    bg.makePictureFromArray(bgPixels.data(), kWidth, kHeight, true, false);
    sprite.makePictureFromArray(sheetPixels.data(), kSheet, kSheet, true, false);
    // As the game has them: sprites nearest, backgrounds filtered.
    sprite.setTextureQuality(false);
    auto draw = [&](int f) {
        window->setWorldView(0, 0, 0, 1, true);
        bg.blitRectF(0, 0, kWidth, kHeight, 0, 0, false, false);
        if (batched) {
            sprite.beginBatching();
            for (const Sprite& s : list)
                queueSprite(sprite, s, s.angle + float(f));
            sprite.endBatching();
        } else {
            for (const Sprite& s : list)
                sprite.blitAlphaRectFxF(float(s.cellX), float(s.cellY), float(s.cellX + kCell),
                                        float(s.cellY + kCell), s.x, s.y, s.angle + float(f),
                                        s.zoom, s.alpha, false, false, 0, 0);
        }
    };
    first.resize(size_t(kWidth) * kHeight * 4);
    draw(0);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, first.data());
    unsigned char probe[4];
    const double start = nowMs();
    for (int f = 0; f < frames; ++f) {
        draw(f);
        window->flipBackBuffer(false, false);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
    }
    return (nowMs() - start) / frames;
}

// Pixels whose channels differ by more than 2 between two frames.
long differingPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    long count = 0;
    for (size_t i = 0; i < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a[i + c]) - int(b[i + c])) > 2) {
                ++count;
                break;
            }
    return count;
}

SDL_Texture* texture(SDL_Renderer* renderer, std::vector<uint32_t>& px, int w, int h) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    return t;
}

// The same frame through SDL2's renderer, as a developer would write it.
double benchSDL(int frames, const std::vector<Sprite>& list, SDL_RendererInfo& info) {
    SDL_Window* window = SDL_CreateWindow("sdl", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        fprintf(stderr, "no SDL renderer: %s\n", SDL_GetError());
        exit(1);
    }
    SDL_GetRendererInfo(renderer, &info);
    std::vector<uint32_t> bgPixels = background();
    std::vector<uint32_t> sheetPixels = sheet();
    SDL_Texture* bg = texture(renderer, bgPixels, kWidth, kHeight);
    SDL_Texture* sprite = texture(renderer, sheetPixels, kSheet, kSheet);
    SDL_SetTextureBlendMode(bg, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(bg, SDL_ScaleModeLinear);
    SDL_SetTextureScaleMode(sprite, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
    uint32_t probe;
    SDL_Rect one{0, 0, 1, 1};
    const double start = nowMs();
    for (int f = 0; f < frames; ++f) {
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, bg, nullptr, nullptr);
        for (const Sprite& s : list) {
            const SDL_Rect src{s.cellX, s.cellY, kCell, kCell};
            const float size = kCell * s.zoom;
            const SDL_FRect dst{s.x + (kCell - size) / 2, s.y + (kCell - size) / 2, size, size};
            SDL_SetTextureAlphaMod(sprite, Uint8(s.alpha * 255));
            // SDL turns clockwise; ours turn counter-clockwise.
            SDL_RenderCopyExF(renderer, sprite, &src, &dst, -(s.angle + float(f)), nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderPresent(renderer);
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &probe, 4);
    }
    const double ms = (nowMs() - start) / frames;
    SDL_DestroyTexture(sprite);
    SDL_DestroyTexture(bg);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return ms;
}
} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    const bool smoke = bench::Smoke(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "--smoke") != 0)
            counts.push_back(std::max(1, atoi(argv[i])));
    const int frames = counts.size() > 0 ? counts[0] : smoke ? 3 : 100;
    const int rounds = counts.size() > 1 ? counts[1] : smoke ? 1 : 5;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    const std::vector<Sprite> list = sprites();
    std::vector<unsigned char> oursFrame;
    std::vector<unsigned char> batchedFrame;
    SDL_RendererInfo info{};
    std::vector<double> ours, batched, theirs;
    for (int r = 0; r < rounds; ++r) {
        ours.push_back(benchOurs(frames, list, false, oursFrame));
        batched.push_back(benchOurs(frames, list, true, batchedFrame));
        theirs.push_back(benchSDL(frames, list, info));
    }
    const double a = bench::Median(ours), b = bench::Median(batched), c = bench::Median(theirs);
    printf("frame: %d x %d background + %d sprites of %d x %d (blended, rotated, zoomed), "
           "median of %d rounds of %d frames, video driver %s, SDL2 renderer %s\n",
           kWidth, kHeight, kSprites, kCell, kCell, rounds, frames, SDL_GetCurrentVideoDriver(),
           info.name);
    printf("batched frame differs from the blits' in %ld of %d pixels\n",
           differingPixels(oursFrame, batchedFrame), kWidth * kHeight);
    bench::Info("GL renderer", glRenderer);
    bench::Row("blits, 300 sprites (ms per frame)", bench::Fixed(a, 2), bench::Fixed(c, 2),
               bench::Fixed(a / c, 2), "<= 0.8 (ours / SDL2)");
    bench::Row("batched blits, 300 sprites (ms per frame)", bench::Fixed(b, 2), bench::Fixed(c, 2),
               bench::Fixed(b / c, 2), "<= 0.8 (ours / SDL2)");
    SDL_Quit();
    return 0;
}
