/*
 * Runs particle emitters end to end. Each test writes a small effect description, turns it into
 * file bytes with Write and reads them back with Load. It then builds a CKitFile on a library
 * bound to a recording device and steps one emitter with Move then Prepare, checking what Render
 * hands the device. sRig owns that setup and tears it down in the reverse order. The cases cover
 * library version and vertex buffer setup, lookup by name, one-shot lifetimes, birth rate, quad
 * geometry and blending, batching, particle caps, motion, following layers, sub-emitters and
 * repeatable randomness.
 */
#include "CKitEmitterInstance.h"
#include "CKitFile.h"
#include "KRandom.h"
#include "KitParticleMapping.h"
#include "ParticleFiles.h"
#include "RecordingDevice.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace ParticleKit;

namespace {

// Step length in seconds, so 50 steps make one second; several tests turn step counts into time
// this way.
constexpr float kStep = 0.02f;

// One layer on a 1 × 1 white shape; the caller adds the emitter's values and the layer's
// curves and colour.
std::string Effect(const std::string& emitterLines, const std::string& layerLines,
                   const std::string& layerArgs = "") {
    // layerArgs goes into the layer's header line (a follow flag, for instance), while layerLines
    // go inside its braces.
    return "shape id=1 {\n frame picture=" + HexPicture(MakeTga32(1, 1, {255, 255, 255, 255})) +
           "\n}\nemitter name=\"fx\" {\n" + emitterLines + "\n layer shape=1 " + layerArgs +
           " {\n" + layerLines + "\n }\n}\n";
}

// A library on a recording device with one file loaded and its textures made, stepping one
// emitter the way the game's particle front end does.
struct sRig {
    // The library gets its device before the file is made, so CreateTextures has somewhere to
    // create them. The emitter is created through the name that file emitter 0 reports.
    explicit sRig(const std::string& description) {
        library.Init(&device);
        file = std::make_unique<CKitFile>(library, Load(Write(description)));
        file->CreateTextures();
        emitter.reset(file->CreateEmitter(file->GetFileEmitter(0)->GetName()));
    }
    // Everything is released in reverse order of creation: the emitter first, then the file, and
    // the library's Done last.
    ~sRig() {
        emitter.reset();
        file.reset();
        library.Done();
    }
    // Move and Prepare both get the time before it advances, so the first step runs at time 0.
    // With emit false, Prepare is told not to start new particles.
    void Step(float x = 100, float y = 100, bool emit = true) {
        emitter->Move(time, kStep);
        emitter->Prepare(time, kStep, x, y, 0, emit);
        time += kStep;
    }
    // Steps until the emitter has no particle; the time then, or -1 after limit seconds.
    float RunUntilEmpty(float limit) {
        // The check follows each step, so a returned time is always a whole number of steps, and
        // -1 means particles were still alive when time reached limit.
        while (time < limit) {
            Step();
            if (!emitter->HasParticles())
                return time;
        }
        return -1;
    }
    // Earlier draws are cleared so that the single expected draw is this Render's own.
    const CRecordingDevice::sDraw& DrawOnce() {
        device.draws.clear();
        emitter->Render();
        EXPECT_EQ(device.draws.size(), 1u);
        return device.draws.at(0);
    }

    CRecordingDevice device;
    CKitParticleLibrary library;
    std::unique_ptr<CKitFile> file;
    std::unique_ptr<IKitParticleEmitter> emitter;
    float time = 0;
};

// An endless effect of 100 opaque white particles a second, each living one second.
const char* const kSteady = " curve rate 0:100\n curve life 0:1\n color 0:1,1,1,1";

} // namespace

// 0x10108 is refused and 0x10109 accepted. Init makes one buffer of 2048 vertices, 28 bytes each,
// which is 512 quads of four vertices. Deleting the file releases its one texture, and a missing
// path throws.
TEST(KitLibrary, AnswersOnlyItsVersionAndMakesOneVertexBuffer) {
    EXPECT_EQ(CreateParticleLibrary(0x10108), nullptr);
    IKitParticleLibrary* library = CreateParticleLibrary(0x10109);
    ASSERT_NE(library, nullptr);
    CRecordingDevice device;
    EXPECT_EQ(library->Init(&device), 0u);
    ASSERT_EQ(device.buffers.size(), 1u);
    EXPECT_EQ(device.buffers[0]->count, 2048u);
    EXPECT_EQ(device.buffers[0]->stride, 28u);
    EXPECT_EQ(device.buffers[0]->format, 0x1000du);

    TempDir dir;
    Bytes bytes = Write(Effect("", kSteady));
    IKitFile* file =
        library->LoadKitFile(dir.write("fx.pfx", std::string(bytes.begin(), bytes.end())).c_str());
    file->CreateTextures();
    EXPECT_EQ(device.liveTextures, 1);
    EXPECT_EQ(file->GetFileEmitter(1), nullptr);
    EXPECT_EQ(file->CreateEmitter("none"), nullptr);
    delete file;
    EXPECT_EQ(device.liveTextures, 0);
    EXPECT_THROW(library->LoadKitFile(dir.file("missing.pfx").c_str()), CKitException);
    library->Done();
    DestroyParticleLibrary(library);
}

TEST(KitEmitter, AFileWithoutEmittersHasNone) {
    CKitParticleLibrary library;
    // An empty description has no emitters, so index 0 and the empty name both give null.
    CKitFile file(library, Load(Write("")));
    EXPECT_EQ(file.GetFileEmitter(0), nullptr);
    EXPECT_EQ(file.CreateEmitter(""), nullptr);
}

TEST(KitEmitter, EmittersAreFoundByTheNamesTheyGive) {
    CKitParticleLibrary library;
    // The first name holds a NUL byte; GetName stops there and returns "a", and CreateEmitter
    // still finds the emitter under that shortened name.
    CKitFile file(library, Load(Write("emitter name=\"a\\x00b\"\nemitter name=\"two\"\n")));
    for (unsigned i = 0; i < 2; i++) {
        std::unique_ptr<IKitParticleEmitter> made(
            file.CreateEmitter(file.GetFileEmitter(i)->GetName()));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->GetName(), file.GetFileEmitter(i)->GetName());
    }
    EXPECT_STREQ(file.GetFileEmitter(0)->GetName(), "a");
}

TEST(KitEmitter, OneShotEffectsEndWithinTheirDocumentedTime) {
    struct {
        const char* duration;
        float emitting;
    } cases[] = {{"value duration 500", 0.5f}, {"", kKitDefaultOneShotMs / 1000.0f}};
    for (const auto& c : cases) {
        // Lives of 1 ± 0.5 s: the last particle is gone 1.5 s after emission stops.
        sRig rig(
            Effect(std::string("value mode 1\n") + c.duration,
                   " curve rate 0:100\n curve life 0:1\n curve life_var 0:0.5\n color 0:1,1,1,1"));
        rig.Step();
        rig.Step();
        EXPECT_TRUE(rig.emitter->HasParticles());
        float end = rig.RunUntilEmpty(30);
        // The end must come after the shortest life (0.5 s) and no later than the longest (1.5 s),
        // with two steps of slack for step rounding.
        EXPECT_GT(end, c.emitting + 0.5f) << c.duration;
        EXPECT_LE(end, c.emitting + 1.5f + 2 * kStep) << c.duration;
    }
}

TEST(KitEmitter, AnEndlessEffectNeverEnds) {
    sRig rig(Effect("", kSteady));
    // Two minutes of steady emission never leave the emitter empty.
    EXPECT_EQ(rig.RunUntilEmpty(120), -1);
}

TEST(KitEmitter, NoParticlesAreBornWhileEmissionIsOff) {
    sRig rig(Effect("", kSteady));
    // One second of steps with emission off.
    for (int i = 0; i < 50; i++)
        rig.Step(100, 100, false);
    EXPECT_FALSE(rig.emitter->HasParticles());
    rig.Step();
    rig.Step();
    EXPECT_TRUE(rig.emitter->HasParticles());
}

TEST(KitEmitter, ParticlesAreBornAtTheRateOfTheFile) {
    // 50 births a second over 50 steps is 50 particles. With lives of 10 s none of them dies, so
    // all 50 come in one draw.
    sRig rig(Effect("", " curve rate 0:50\n curve life 0:10\n color 0:1,1,1,1"));
    for (int i = 0; i < 50; i++) // one second
        rig.Step();
    EXPECT_EQ(rig.DrawOnce().count, 50u);
}

TEST(KitEmitter, DrawsQuadsWithTheLayersBlendAndPackedColours) {
    struct {
        bool rgba;
        std::string blend;
        unsigned source, destination;
        uint32_t colour;
    } cases[] = {
        {false, "", 4, 1, 0x80FF0000},
        {true, "", 4, 1, 0x800000FF},
        {false, " value blend 1\n", 4, 5, 0x80FF0000},
        {false, " value blend 2\n", 2, 0, 0x80FF0000},
        {false, " value blend 3\n", 4, 1, 0x80FF0000},
    };
    // The default and blend 3 draw with factors 4 and 1, blend 1 with 4 and 5, and blend 2 with 2
    // and 0. Colour (1, 0, 0, 0.5) packs alpha 0x80 into the top byte, with red in the next byte,
    // or in the lowest byte when the device asks for RGBA order.
    for (const auto& c : cases) {
        sRig rig(Effect("", c.blend + " curve rate 0:50\n curve life 0:10\n curve size 0:10\n"
                                      " color 0:1,0,0,0.5"));
        // The byte order is set before the first Render, which is when colours are packed.
        rig.device.rgba = c.rgba;
        rig.Step(200, 150);
        const CRecordingDevice::sDraw& draw = rig.DrawOnce();
        EXPECT_EQ(draw.texture, rig.device.textures.at(0));
        EXPECT_EQ(draw.source, c.source);
        EXPECT_EQ(draw.destination, c.destination);
        ASSERT_EQ(draw.count, 1u);
        EXPECT_EQ(draw.first, 0u);
        EXPECT_EQ(draw.last, 3u);
        // A 10-pixel quad around the emitter, corners clockwise from the top left.
        const float corners[4][4] = {
            {195, 145, 0, 0}, {205, 145, 1, 0}, {205, 155, 1, 1}, {195, 155, 0, 1}};
        for (int k = 0; k < 4; k++) {
            const CRecordingDevice::sVertex& v = draw.vertices[size_t(k)];
            EXPECT_NEAR(v.x, corners[k][0], 1e-3);
            EXPECT_NEAR(v.y, corners[k][1], 1e-3);
            EXPECT_EQ(v.u, corners[k][2]);
            EXPECT_EQ(v.v, corners[k][3]);
            EXPECT_EQ(v.colour, c.colour);
        }
    }
}

TEST(KitEmitter, BatchesNeverExceedTheVertexBuffer) {
    // 10000 a second over 0.02 s is 200 births a step, so 7 steps give 1400. That is more than one
    // 512-quad batch holds, so Render needs three draws, each refilling the buffer from vertex 0.
    sRig rig(Effect("", " curve rate 0:10000\n curve life 0:10\n color 0:1,1,1,1"));
    for (int i = 0; i < 7; i++) // 1400 particles
        rig.Step();
    rig.device.draws.clear();
    rig.emitter->Render();
    ASSERT_EQ(rig.device.draws.size(), 3u);
    EXPECT_EQ(rig.device.draws[0].count, 512u);
    EXPECT_EQ(rig.device.draws[1].count, 512u);
    EXPECT_GT(rig.device.draws[2].count, 300u);
    EXPECT_LE(rig.device.draws[2].count, 512u);
    for (const auto& draw : rig.device.draws)
        EXPECT_EQ(draw.first, 0u);
}

TEST(KitEmitter, LiveParticlesAreCappedWhateverTheRate) {
    // Rate and life are both 1e30, so only the emitter's own limit on live particles bounds the
    // count.
    sRig rig(Effect("", " curve rate 0:1e30\n curve life 0:1e30\n color 0:1,1,1,1"));
    for (int i = 0; i < 100; i++)
        rig.Step();
    rig.device.draws.clear();
    rig.emitter->Render();
    EXPECT_EQ(rig.device.QuadsDrawn(), CKitEmitterInstance::kMaxParticles);
}

TEST(KitEmitter, MotionFollowsTheCurves) {
    // Half a second at 100 px/s to the right (direction 90), then gravity pulls down.
    sRig rig(
        Effect("value mode 1\nvalue duration 20",
               " curve rate 0:50\n curve life 0:10\n curve speed 0:100\n curve direction 0:90\n"
               " curve gravity 0:200\n color 0:1,1,1,1"));
    // Over 26 steps the first particle ages 0.5 s. At 100 px/s to the right that puts it near x =
    // 50, and gravity 200 pulls it to ½ × 200 × 0.5² = 25. The quad's centre is taken from its
    // opposite corners 0 and 2.
    for (int i = 0; i < 26; i++)
        rig.Step(0, 0);
    const auto& v = rig.DrawOnce().vertices;
    float x = (v[0].x + v[2].x) / 2, y = (v[0].y + v[2].y) / 2;
    EXPECT_NEAR(x, 50, 1);
    EXPECT_NEAR(y, 0.5f * 200 * 0.25f, 3); // ½ g t²
}

TEST(KitEmitter, FollowingParticlesMoveWithTheEmitter) {
    // flags=1 on the layer makes its particles move with the emitter. Without it, the first
    // particle stays at x = 0 after the emitter jumps to 40. Vertex 4 is the first corner of the
    // second quad.
    for (bool follow : {false, true}) {
        sRig rig(Effect("", " curve rate 0:50\n curve life 0:10\n color 0:1,1,1,1",
                        follow ? "flags=1" : ""));
        rig.Step(0, 0);  // one still particle at 0
        rig.Step(40, 0); // and one at 40, where the emitter now is
        const CRecordingDevice::sDraw& draw = rig.DrawOnce();
        ASSERT_EQ(draw.count, 2u);
        EXPECT_NEAR(draw.vertices[0].x, follow ? 40 : 0, 1e-3);
        EXPECT_NEAR(draw.vertices[4].x, 40, 1e-3);
    }
}

TEST(KitEmitter, SubEmittersRunWhereParticlesDie) {
    // One still particle at (100, 100) living 0.1 s; where it dies a sub-emitter runs 0.1 s.
    const std::string sub = R"(
        emitter {
            value duration 100
            layer shape=1 {
                curve rate 0:50
                curve life 0:0.5
                curve speed 0:0
                color 0:1,1,1,1
            }
        })";
    // With emit false from the second step on, nothing is left 8 steps (0.16 s) later. This is
    // past the parent's 0.1 s life, so the sub-emitter has started no particles.
    for (bool emit : {true, false}) {
        sRig rig(Effect("value mode 1\nvalue duration 20",
                        " curve rate 0:50\n curve life 0:0.1\n color 0:1,1,1,1\n" + sub));
        rig.Step();
        for (int i = 0; i < 7; i++)
            rig.Step(100, 100, emit);
        // The first particle is gone; only the sub-emitter's remain, standing where it died.
        EXPECT_EQ(rig.emitter->HasParticles(), emit);
        if (emit) {
            const auto& draw = rig.DrawOnce();
            EXPECT_GE(draw.count, 1u);
            EXPECT_NEAR(draw.vertices[0].x, 100, 1e-3);
            // The bound adds the parent's life, the sub-emitter's 0.1 s run, its particles' 0.5 s
            // life, and 0.2 s of slack.
            EXPECT_LT(rig.RunUntilEmpty(5), 0.1f + 0.1f + 0.5f + 0.2f);
        }
    }
}

TEST(KitEmitter, ParticlesRepeatRunToRunAndLeaveTheGameRandomAlone) {
    const std::string description =
        Effect("curve area_width 0:50",
               " curve rate 0:100\n curve life 0:1\n curve life_var 0:0.5\n curve speed 0:30\n"
               " curve speed_var 0:20\n curve spread 0:360\n curve size_var 0:4\n color 0:1,1,1,1");
    // Records the value KRandom gives after seed 7, then reseeds. After two full emitter runs the
    // next value must still be that same one, so the emitters take no numbers from KRandom, yet
    // both runs place every vertex identically.
    KRandom::seed(7);
    int expected = KRandom::next();
    KRandom::seed(7);
    std::vector<float> first, second;
    for (std::vector<float>* out : {&first, &second}) {
        sRig rig(description);
        for (int i = 0; i < 30; i++)
            rig.Step();
        for (const auto& v : rig.DrawOnce().vertices)
            out->insert(out->end(), {v.x, v.y});
    }
    EXPECT_EQ(first, second);
    EXPECT_EQ(KRandom::next(), expected);
}
