#pragma once
// A world and an entity for tests: the world keeps its entities in one list of slots, like a
// mini-game world, and the entity follows the creation contract as far as the base class
// needs it.

#include "IWorld.h"
#include "OEntity.h"
#include "OEntityDesc.h"

#include <vector>

class TestWorld : public IWorld {
public:
    int AddEntityToDim(OEntity* entity) override {
        added.push_back(entity);
        return int(added.size()) - 1;
    }
    void RemoveEntityFromDim(OEntity* entity) override { removed.push_back(entity); }

    std::vector<OEntity*> added;
    std::vector<OEntity*> removed;
};

class TestEntity : public OEntity {
public:
    TestEntity() { kind = ENTITY_MINIGAME_BG; }
    void Create(const OEntityDesc* desc, IWorld* inWorld) override {
        proto = desc->proto;
        id = inWorld->AddEntityToDim(this);
        world = inWorld;
    }
    void Render() override {}
    void GameRefresh() override {}

    OEntityProto* proto = nullptr;
};
