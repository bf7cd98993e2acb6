#include "OMenuWorld.h"

#include "KRandom.h"
#include "OBackGround.h"
#include "OPathFinder.h"
#include "OUnit.h"

namespace {

struct sWalker {
    const char* proto;
    pos3 position;
};
// The pairs meet at x 160 and 640.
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
    LoadEntities(99u - unsigned(KRandom::next() % 2));
    for (const sWalker& walker : kWalkers) {
        OUnit* person = CreateUnit(walker.proto, walker.position);
        if (!person)
            continue;
        person->SetJob(JOB_MENU, {ENTITY_BUILDING, -1});
        person->shadow = false;
        person->speed = 0.5f;
        person->animSpeed = 18;
    }
}

void OMenuWorld::Render() {
    ForEachInUse(backGrounds, [](OBackGround* scenery) { scenery->Render(); });
}

void OMenuWorld::Render2() {
    RenderUnits();
}
