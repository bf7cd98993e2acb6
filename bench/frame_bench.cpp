// Game frame: the test-bed mission grown to 100 people with every kind of building complete
// (chimneys smoking, the palace's build effect, the mouse trail following a moving mouse, the
// GUI bar and the resource bar shown), drawn frame after frame on the 800 × 600 offscreen
// context, each frame one 20 ms step. Prints milliseconds per frame and its share of the step.
//
// The reference: the draws of one such frame, recorded by a headless run of the same test bed
// (this program with "--record FILE"), replayed by SDL2's own renderer on the same video driver
// (sdl_replay.cpp). Both paths end every frame by reading one pixel back, so that the driver's
// deferred work is counted. Both stay open, each in its own GL context, and their rounds take
// turns, so that a change of load on a shared machine weighs on both alike; so do their warm-up
// frames, so that no timed round still pays for the start of the turns. Prints each round's
// pair, and the medians and their ratio.
//
//   frame_bench [--smoke]

#include "BenchTable.h"
#include "DriverRun.h"
#include "FrameDraws.h"
#include "KGraphicGL.h"
#include "TestBed.h"
#include "sdl_replay.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Counts {
    int warmUp, rounds, frames;
};

// Turns of warm-up frames each side takes before the timed rounds.
constexpr int kWarmUpTurns = 3;

bool StartBed(TestBed& bed) {
    std::string error;
    if (bed.Start(error))
        return true;
    std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
    return false;
}

// The headless run: the same warm-up, then one frame's draws written to path.
int Record(const std::string& path, const Counts& n) {
    TestBed bed(true);
    if (!StartBed(bed))
        return 1;
    for (int f = 0; f < n.warmUp; f++) {
        bed.MoveMouse(f);
        bed.Frame();
    }
    bench::RecordedFrame frame;
    bench::StartRecording(frame);
    bed.MoveMouse(n.warmUp);
    bed.Frame();
    bench::StopRecording();
    std::ofstream(path) << bench::FrameToText(frame);
    return frame.quads.empty() ? 1 : 0;
}

// Milliseconds per frame of one round of frames, numbered from first.
template <typename Draw> double TimeRound(int frames, int first, Draw draw) {
    const double start = bench::NowSeconds();
    for (int f = 0; f < frames; f++)
        draw(first + f);
    return (bench::NowSeconds() - start) * 1000 / frames;
}

// The GL context the test bed's window made, on its window: the engine's window keeps it
// current and has no call to make it current again once another context has been.
struct OurContext {
    SDL_Window* window;
    SDL_GLContext context;

    static OurContext Current() { return {SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext()}; }
    void MakeCurrent() const { SDL_GL_MakeCurrent(window, context); }
};

// The recorded frame drawn through the game's pictures of the same files (a font's atlas, which
// has no file, white), queued with the choices the queue makes on this rasteriser, and a quad at
// a time, each drawn alone: true when both read back the same to the byte.
bool SameQueuedAndOneByOne(const bench::RecordedFrame& frame) {
    std::vector<std::unique_ptr<KGraphicGL>> pictures;
    std::vector<std::vector<uint32_t>> atlases(frame.pictures.size());
    for (size_t i = 0; i < frame.pictures.size(); i++) {
        const bench::FramePicture& p = frame.pictures[i];
        auto picture = std::make_unique<KGraphicGL>();
        if (p.path.empty() ||
            !picture->loadPicture(p.path.c_str(), true, true, false, 0, nullptr)) {
            const int w = std::max(p.width, 1), h = std::max(p.height, 1);
            atlases[i].assign(size_t(w) * size_t(h), 0xFFFFFFFFu);
            picture->makePictureFromArray(atlases[i].data(), w, h, true, false);
        }
        picture->setTextureQuality(p.linear);
        pictures.push_back(std::move(picture));
    }
    std::vector<unsigned char> shots[2];
    for (int oneByOne = 0; oneByOne < 2; oneByOne++) {
        glClearColor(0.2f, 0.3f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        bench::DrawThroughPictures(frame, pictures, oneByOne == 1);
        shots[oneByOne].resize(size_t(800 * 600 * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 800, 600, GL_RGBA, GL_UNSIGNED_BYTE, shots[oneByOne].data());
    }
    return shots[0] == shots[1];
}

} // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::Smoke(argc, argv);
    const Counts n = smoke ? Counts{5, 1, 5} : Counts{100, 5, 100};
    for (int i = 1; i + 1 < argc; i++)
        if (std::strcmp(argv[i], "--record") == 0)
            return Record(argv[i + 1], n);

    const std::string folder = bench::TemporaryFolder();
    const std::string recordPath = folder + "/frame.txt";
    std::vector<std::string> child = {bench::ExecutableFolder() + "/frame_bench", "--record",
                                      recordPath};
    if (smoke)
        child.push_back("--smoke");
    if (bench::RunProgram(child) != 0) {
        std::fprintf(stderr, "frame_bench: the headless run recorded no frame\n");
        return 1;
    }
    std::ifstream file(recordPath);
    std::stringstream text;
    text << file.rdbuf();
    std::remove(recordPath.c_str());
    std::remove(folder.c_str());
    bench::RecordedFrame recorded;
    if (!bench::FrameFromText(text.str(), recorded)) {
        std::fprintf(stderr, "frame_bench: the recorded frame does not read\n");
        return 1;
    }

    // Both kept open at once, each in its own GL context: the test bed's window's and the SDL
    // renderer's. Their rounds alternate, so that a change of load on a shared machine weighs on
    // both alike.
    auto bed = std::make_unique<TestBed>(false);
    if (!StartBed(*bed))
        return 1;
    const OurContext our = OurContext::Current();
    const char* glName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = glName ? glName : "unknown";
    const int people = bed->People();
    auto sdl = std::make_unique<bench::SdlReplay>();
    std::string error;
    if (!sdl->Open(recorded, error)) {
        std::fprintf(stderr, "frame_bench: %s\n", error.c_str());
        return 1;
    }

    unsigned char probe[4];
    auto ourFrame = [&](int f) {
        bed->MoveMouse(f);
        bed->Frame();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, probe);
    };
    auto theirFrame = [&](int) { sdl->Draw(); };
    // The warm-up takes turns as the rounds do: both share one process and its heap, which
    // grows and settles over each side's first turns after the other's (thousands of fresh
    // pages a frame), and that start-up is left out of both sides' timing.
    for (int turn = 0; turn < kWarmUpTurns; turn++) {
        our.MakeCurrent();
        for (int f = 0; f < n.warmUp; f++)
            ourFrame(turn * n.warmUp + f);
        sdl->MakeCurrent();
        for (int f = 0; f < n.warmUp; f++)
            theirFrame(f);
    }
    std::vector<double> ourRounds, theirRounds;
    for (int r = 0; r < n.rounds; r++) {
        const int first = kWarmUpTurns * n.warmUp + r * n.frames;
        our.MakeCurrent();
        ourRounds.push_back(TimeRound(n.frames, first, ourFrame));
        sdl->MakeCurrent();
        theirRounds.push_back(TimeRound(n.frames, first, theirFrame));
    }
    const double ours = bench::Median(ourRounds), theirs = bench::Median(theirRounds);

    our.MakeCurrent();
    if (!SameQueuedAndOneByOne(recorded)) {
        std::fprintf(stderr, "frame_bench: drawn through the queue, the recorded frame's pixels "
                             "differ from those drawn a quad at a time\n");
        return 1;
    }
    const std::string sdlName = sdl->Name();
    sdl.reset();
    our.MakeCurrent();
    bed.reset();

    std::string skipped;
    for (const auto& [op, count] : recorded.notReplayed)
        skipped += " " + op + " ×" + std::to_string(count);
    std::printf("%d people; median of %d rounds of %d frames, ours and SDL2's taking turns; the "
                "recorded frame: %zu quads from %zu pictures, SDL2 renderer %s; calls not "
                "replayed:%s\n",
                people, n.rounds, n.frames, recorded.quads.size(), recorded.pictures.size(),
                sdlName.c_str(), skipped.empty() ? " none" : skipped.c_str());
    for (int r = 0; r < n.rounds; r++)
        std::printf("round %d: ours %.2f ms, SDL2 %.2f ms per frame\n", r + 1, ourRounds[size_t(r)],
                    theirRounds[size_t(r)]);
    bench::Info("GL renderer", renderer);
    bench::Row("game frame (ms per frame)", bench::Fixed(ours, 2), bench::Fixed(theirs, 2),
               bench::Fixed(ours / theirs, 2), "<= 0.8 (ours / SDL2)");
    bench::Row("game frame (share of the 20 ms step, %)", bench::Fixed(ours / 20 * 100, 1), "-",
               "-", "<= 35");
    return 0;
}
