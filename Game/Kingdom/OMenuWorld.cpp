/*
 * Builds the world shown behind the main menu. Create sizes it, loads the entities of one of two
 * menu missions and adds four walkers. Render draws only the scenery and Render2 only the units,
 * so the menu can draw its widgets between the two.
 */
#include "OMenuWorld.h"

#include "KRandom.h"
#include "OBackGround.h"
#include "OPathFinder.h"
#include "OUnit.h"

#include <algorithm>

namespace {

struct sWalker {
    const char* proto;
    pos3 position;
};
// The pairs meet at x 160 and 640.
// The menu missions; one is chosen at random.
constexpr unsigned kMissions[] = {99, 98};
const sWalker kWalkers[] = {
    {"man.ent", {0, 260, 0}},
    {"woman.ent", {-120, 261, 0}},
    {"woman.ent", {830, 260, 0}},
    {"man.ent", {930, 261, 0}},
};

} // namespace

void OMenuWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    width = inWidth;
    height = inHeight;
    pathFinder->SetWorldSize(width, height);
    // next() % 2 picks index 0 or 1, that is, mission 99 or 98.
    LoadEntities(kMissions[KRandom::next() % 2]);
    for (const sWalker& walker : kWalkers) {
        OUnit* person = CreateUnit(walker.proto, walker.position);
        // A walker whose prototype fails to create is skipped, and the rest still appear.
        if (!person)
            continue;
        person->SetJob(JOB_MENU, {ENTITY_BUILDING, -1});
        person->shadow = false;
        person->speed = 0.5f;
        person->animSpeed = 18;
    }
}

std::vector<std::string> OMenuWorld::PictureFolders(const OEntityProtoRegistry& registry) {
    std::vector<std::string> folders;
    for (unsigned mission : kMissions) {
        for (std::string& folder : BackGroundFolders(registry, mission)) {
            // Folders shared by both missions appear once, in the order first seen.
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(std::move(folder));
        }
    }
    return folders;
}

void OMenuWorld::Render() {
    ForEachInUse(backGrounds, [](OBackGround* scenery) { scenery->Render(); });
}

void OMenuWorld::Render2() {
    RenderUnits();
}
