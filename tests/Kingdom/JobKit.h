#pragma once
// People at their jobs for tests: the buildings' kit (sample people and buildings on "NULL"
// sheets, an open 800 × 600 world, a fake running game, the sounds recorded) with persons of
// the sample prototypes made with known draws, finished buildings, and ticks of the world or
// of one person.

#include "BuildingKit.h"
#include "KRandom.h"
#include "OBuildingProto.h"
#include "OUnit.h"
#include "OUnitProto.h"

#include <string>
#include <vector>

class JobKit : public BuildingKit {
protected:
    explicit JobKit(const std::vector<std::string>& areas = {"people", "buildings"})
        : BuildingKit(true, areas) {
        OUnit::lastBabyCry = 0;
    }

    // A person of the prototype standing at the point, facing up, with speed 1 and idle delay
    // 250, in the job with its target; its home is the target.
    OUnit* Person(const char* proto, pos2 at, eJobState job = JOB_NONE,
                  sEntityIdentifier target = {}) {
        KRandom::script({1, 10, 0});
        OUnit* person = world.CreateUnit(proto, {at.x, at.y, 0});
        KRandom::script({});
        EXPECT_NE(person, nullptr) << proto;
        if (person && job != JOB_NONE) {
            person->home = target;
            person->SetJob(job, target);
        }
        return person;
    }
    // A finished building, placed with its picture's top-left at windowPos. Its inhabitants
    // and jobs are taken away again, so that only the test's people are about.
    OBuilding* Built(const char* proto, pos2 windowPos = {300, 300}, const char* name = "Site") {
        OBuilding* building = Place(proto, name, 1, windowPos);
        building->Freeze(false);
        building->SetConstructionPercent(100);
        for (int i = 0; i < world.units.count; i++) {
            if (world.units.IsValid(i))
                world.units[i]->Delete();
        }
        world.jobs.clear();
        Tick(); // the deleted are destroyed
        Events();
        return building;
    }
    static sEntityIdentifier Id(const OEntity* entity) { return {entity->kind, entity->id}; }

    // Runs ticks of the world until done() holds, at most limit; the ticks run.
    template <typename Done> int TickUntil(Done done, int limit = 20000) {
        int ticks = 0;
        while (!done() && ticks < limit) {
            Tick();
            ticks++;
        }
        return ticks;
    }
    // The people of the world in slot order.
    std::vector<OUnit*> People() {
        std::vector<OUnit*> people;
        for (int i = 0; i < world.units.count; i++) {
            if (world.units.IsValid(i))
                people.push_back(world.units[i]);
        }
        return people;
    }
};
