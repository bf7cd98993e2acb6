// A building's block of "mission.save" on arbitrary bytes. The building's prototype (an
// ordinary mill with gardens, trees, stages and an animation; the palace with its flag frames;
// or a special building, chosen by the input's size) holds sprites without pictures, so every
// drawing index is exercised. Whatever the bytes, the load either reports the error or leaves
// every value that indexes or converts in range; a block that loads ticks and draws, and
// writes itself back unchanged.

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OProfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void Fill(OSprites& list, int count) {
    for (int i = 0; i < count; i++)
        list.sprites.push_back(new OSprite);
}

OBuildingProto& Proto(size_t which) {
    static OBuildingProto* protos[3] = {};
    if (!protos[which]) {
        auto* proto = new OBuildingProto(which == 0 ? "watermill.ent" : "special.ent");
        proto->Positions[BPOS_TREE_SPRITE01] = {5, 5};
        proto->Positions[BPOS_FLAG01] = {10, 10};
        proto->Positions[BPOS_FLAG01 + 3] = {20, 10};
        proto->Positions[BPOS_ICON] = {3, -4};
        for (int stage = 0; stage < OBuildingProto::STAGE_COUNT; stage++) {
            proto->constructionLow.push_back(std::make_unique<OSprites>());
            proto->constructionHigh.push_back(std::make_unique<OSprites>());
            Fill(*proto->constructionLow.back(), stage % 2);
            Fill(*proto->constructionHigh.back(), stage == 0 ? 1 : 0);
        }
        Fill(proto->gardenSprites, 2);
        Fill(proto->treeSprites, 1);
        proto->hasTrees = which == 0;
        if (which == 0) {
            proto->miniGameType = MINIGAME_WATERMILL;
            Fill(proto->animSprites, 3);
        } else if (which == 1) {
            proto->isPalace = true;
            Fill(proto->palaceFrames, 2);
        } else {
            proto->SpecialBuilding = true;
            Fill(proto->specialSprites, 2);
        }
        protos[which] = proto;
    }
    return *protos[which];
}

bool Load(OBuilding& building, const std::string& path) {
    gProfile.LoadError = false;
    FILE* file = fopen(path.c_str(), "rb");
    Check(file != nullptr);
    building.LoadMissionDuring(file);
    fclose(file);
    return !gProfile.LoadError;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = writeFuzzFile(data, size);
    OBuildingProto& proto = Proto(size % 3);
    OBuilding building;
    building.proto = &proto;
    if (!Load(building, path))
        return 0;
    Check(building.orbType >= 0 && building.orbType <= OBuildingProto::ORB_COUNT);
    Check(building.pirateId >= (building.pirated ? 1 : 0) && building.pirateId <= 6);
    Check(building.percent >= 0 && building.percent <= 100);
    Check(building.workers >= 0);
    Check(std::isfinite(building.animFrame) && std::isfinite(building.spline.t));

    const std::string text = fuzzSaved(building);
    const std::string& again =
        writeFuzzFile(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    OBuilding copy;
    copy.proto = &proto;
    Check(Load(copy, again));
    Check(fuzzSaved(copy) == text);

    gProfile.RenderThisStep = true;
    gProfile.Buildings.PalacePhase = int(size % 6);
    gProfile.Buildings.PalacePhasesBuilt = int(size % 7);
    for (int tick = 0; tick < 3; tick++) {
        building.GameRefresh();
        building.Render();
        building.Render2();
        building.Render3();
    }
    return 0;
}
