/*
 * Turns a creation record into a created entity through the record's prototype.
 */
#include "OEntityDesc.h"

#include "OEntity.h"
#include "OEntityProto.h"

OEntity* OEntityDesc::CreateEntity(IWorld* world) const {
    if (!proto)
        return nullptr;
    OEntity* entity = proto->CreateInstance();
    if (entity)
        entity->Create(this, world);
    return entity;
}
