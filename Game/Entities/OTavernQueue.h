#pragma once
// The tavern feeding the first person of its queue. The profile keeps the queue and its counts;
// the world that the feeder hands over keeps the people, so the kingdom feeds its own queue:
// the tavern queue job and the tavern building with their world, the tavern mini-game with the
// kingdom's world it was made with.

class IWorld;
class OProfile;

// Feeds the first person waiting at profile's tavern (OProfile::FeedTavernQueuePeople) and
// gives them satiety 200 when they still live in world (none without a world). True while
// people still wait.
bool FeedTavernQueue(OProfile& profile, IWorld* world);
