// A mini-game's effect catalogue ("minigame/<game>/effect.ini") on arbitrary bytes. Particle
// files "load" unless their name is empty or starts with 'x'. Whatever the file holds, the
// catalogue numbers its sections 0, 1, 2 ... in order with known types, every start serves only
// its own types, and curve motions are moved, stopped and dropped without touching a particle
// they do not own.

#include "FuzzCheck.h"
#include "KMiscTools.h"
#include "KPlatformCurrent.h"
#include "KPlatformSDL.h"
#include "OMiniGameEffect.h"
#include "OMiniGameParticles.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

class FuzzPlatform : public KPlatformSDL {
public:
    FuzzPlatform() {
        char pattern[] = "/tmp/velmarra-fuzz-effects-XXXXXX";
        if (!mkdtemp(pattern))
            abort();
        folder = pattern;
    }
    std::string executableFolder() override { return folder; }

    std::string folder;
};

// Hands out particle handles and checks that only running particles are asked about.
class FuzzParticles : public OMiniGameParticles {
public:
    int LoadParticlePrototype(const char* name) override {
        return name[0] == 0 || name[0] == 'x' ? -1 : int(std::string(name).size() % 7);
    }
    int StartParticle(int prototype, pos2, eParticleGroup group) override {
        Check(group == PARTICLE_GROUP_MINIGAME_1 || group == PARTICLE_GROUP_MINIGAME_2);
        if (prototype < 0)
            return -1;
        running.insert(next);
        return next++;
    }
    void SetPosition(int particle, pos2) override { Check(running.count(particle) == 1); }
    void StopParticle(int particle) override { Check(running.count(particle) == 1); }
    void KillParticle(int particle) override { Check(running.erase(particle) == 1); }
    void Render(eParticleGroup) override {}
    void Pause(eParticleGroup) override {}
    void UnPause(eParticleGroup) override {}
    void KillParticleGroup(eParticleGroup) override { running.clear(); }
    void KillFinishedParticlesFromParticleGroup(eParticleGroup) override {}

    std::set<int> running;
    int next = 0;
};

const std::string& EffectFile() {
    static const std::string path = [] {
        auto* platform = new FuzzPlatform; // kept until exit: the engine reaches it until then
        KPlatformCurrent::install(platform);
        KMiscTools::resetMiscTools();
        KMiscTools::initMiscTools();
        static const std::string root = platform->folder;
        atexit([] { std::filesystem::remove_all(root); });
        std::filesystem::create_directories(root + "/data/minigame/fuzz");
        return root + "/data/minigame/fuzz/effect.ini";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(EffectFile(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    FuzzParticles particles;
    OMiniGameParticles* saved = gMiniGameParticles;
    gMiniGameParticles = &particles;
    {
        OMiniGameEffect effects;
        // An empty file reads as no file: the catalogue stays empty either way.
        effects.Init("fuzz");
        // Sections 0, 1, 2 ... in slot order, each of a known type.
        for (int i = 0; i < effects.effects.count; i++) {
            Check(effects.effects.IsValid(i) && effects.effects[i]->id == i);
            Check(effects.effects[i]->type >= 0 && effects.effects[i]->type <= 3);
        }
        const int count = effects.effects.count;
        sSplineMove given;
        given.group = PARTICLE_GROUP_MINIGAME_2;
        for (int id = -1; id <= count && id < 64; id++) {
            const int type = id >= 0 && id < count ? effects.effects[id]->type : -1;
            const bool loads = type >= 0 && effects.effects[id]->prototype >= 0;
            const int normal = effects.StartEffect(id, PARTICLE_GROUP_MINIGAME_1);
            const int dynamic = effects.StartEffect(id, PARTICLE_GROUP_MINIGAME_1, pos2{1, 2});
            const int curve = effects.StartEffect(id, &given);
            Check((normal != -1) == (loads && type <= 1));
            Check((dynamic != -1) == (loads && type == 2));
            Check((curve != -1) == (loads && type == 3));
            if (id % 3 == 0)
                effects.KillEffect(curve != -1 ? curve : normal);
        }
        for (int step = 0; step < 40; step++) {
            effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
            effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
        }
        // Every motion left moves a running particle, with its curve not yet past 1.6.
        for (int i = 0; i < effects.moves.count; i++) {
            if (!effects.moves.IsValid(i))
                continue;
            Check(particles.running.count(effects.moves[i]->particle) == 1);
            Check(!(effects.moves[i]->t > 1.6f));
            Check(effects.GetPosition(effects.moves[i]->particle) == effects.moves[i]->t);
        }
    }
    Check(particles.running.empty());
    gMiniGameParticles = saved;
    return 0;
}
