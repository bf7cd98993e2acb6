/*
 * Connects the profile's tavern queue to a world's people: the profile picks whom to feed.
 */
#include "OTavernQueue.h"

#include "IWorld.h"
#include "OProfile.h"
#include "OUnit.h"

bool FeedTavernQueue(OProfile& profile, IWorld* world) {
    sEntityIdentifier fed;
    const bool waiting = profile.FeedTavernQueuePeople(fed);
    // An id of -1 means nobody was fed, and the world is not asked.
    OEntity* entity = world && fed.id != -1 ? world->GetEntity(fed) : nullptr;
    if (entity && entity->kind == ENTITY_UNIT)
        static_cast<OUnit*>(entity)->satiety = 200;
    return waiting;
}
