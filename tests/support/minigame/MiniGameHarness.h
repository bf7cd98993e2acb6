#pragma once
// Mini-game worlds for one test on headless pictures: the sample data of the "minigame" and
// "fonts" tables and of a test subset ("minigame_frame" unless told otherwise) in the game
// folders, the tuning and the texts read, the prototype registry made from them and loaded as
// the loading screen loads it, particles and sounds recorded, the clock standing still.

#include "OEntityProtoRegistry.h"
#include "OMiniGameWorld.h"
#include "RecordingParticles.h"
#include "WidgetHarness.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class IMiniGameKingdom;
class OMiniGameSound;

// gProfile's kingdom without a world (an OProfileKingdom), for games and their parts made apart
// from a running mission; the program's games are each handed one of their own.
IMiniGameKingdom& ProfileKingdom();

// The entities of a world's list, as T, that pass the test, in handle order.
template <typename T, typename Test>
std::vector<T*> EntitiesOf(OMiniGameWorld& world, int list, Test test) {
    std::vector<T*> found;
    world.Each<T>(list, [&](T* entity) {
        if (test(entity))
            found.push_back(entity);
    });
    return found;
}

class MiniGameHarness {
public:
    explicit MiniGameHarness(const std::vector<std::string>& subsets = {"minigame_frame"},
                             bool nullSheets = false);
    ~MiniGameHarness();
    MiniGameHarness(const MiniGameHarness&) = delete;
    MiniGameHarness& operator=(const MiniGameHarness&) = delete;

    // A new world of the class, created at 800 x 600, paying into the profile's kingdom.
    template <typename World, typename... Args> std::unique_ptr<World> MakeWorld(Args&&... args) {
        auto world = std::make_unique<World>(ProfileKingdom(), std::forward<Args>(args)...);
        world->Create(800, 600);
        return world;
    }
    // The registry's prototype of a name in one of its lists; null when there is none.
    template <typename Proto> Proto* Find(eProtoList list, const std::string& name) {
        for (const auto& proto : registry->GetList(list))
            if (proto->name == name)
                return static_cast<Proto*>(proto.get());
        return nullptr;
    }

    // The rows of a world's sound table whose samples were played since the last call (which
    // forgets every sound call recorded so far).
    std::vector<int> SoundRowsPlayed(const OMiniGameSound& sounds);

    WidgetHarness widgets;
    ScopedParticleRecorder particles;
    OEntityProtoRegistry* registry = nullptr; // gEntityProtoRegistry meanwhile

private:
    std::map<std::string, std::string> savedMessages;
};
