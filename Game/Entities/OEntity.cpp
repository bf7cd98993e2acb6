#include "OEntity.h"

#include "IWorld.h"

void OEntity::Delete() {
    deleted = true;
    visible = false;
    if (world && id != -1)
        world->RemoveEntityFromDim(this);
    id = -1;
}

namespace {
// Reads one "%d" line as a flag; a line that does not parse leaves the flag as it was.
void ReadFlag(FILE* file, bool& flag) {
    int value = 0;
    if (fscanf(file, "%d", &value) == 1)
        flag = value != 0;
}
} // namespace

void OEntity::LoadMissionDuring(FILE* file) {
    ReadFlag(file, frozen);
    ReadFlag(file, visible);
}

void OEntity::SaveMissionDuring(FILE* file) {
    fprintf(file, "%d\n", frozen ? 1 : 0);
    fprintf(file, "%d\n", visible ? 1 : 0);
}
