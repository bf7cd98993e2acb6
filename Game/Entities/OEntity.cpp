/*
 * Removes an entity from its world and streams its base flags in the mission save.
 */
#include "OEntity.h"

#include "IWorld.h"
#include "OSaveReader.h"
#include "OSaveWriter.h"

void OEntity::Delete() {
    deleted = true;
    visible = false;
    if (world && id != -1)
        world->RemoveEntityFromDim(this);
    // This is reset after the removal call, so a second Delete skips the removal.
    id = -1;
}

void OEntity::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    EntityFields(in);
}

void OEntity::SaveMissionDuring(FILE* file) {
    OSaveWriter out(file);
    EntityFields(out);
}
