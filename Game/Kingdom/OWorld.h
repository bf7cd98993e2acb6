#pragma once
// The kingdom world: the entities of the running mission in four slot lists (people,
// buildings, scenery, foreground objects), the job queue, the two walkability maps, the records
// of the pirate and the merchant ship, and the path finder its people walk by. The game state's
// clock makes one per mission (800 × 600), ticks it and draws it; the main menu's backdrop is
// one too (OMenuWorld).
//
// An entity's id is its slot in the list of its kind, so {kind, id} names it. Deleting an
// entity frees its slot at once; the object itself lives until the end of the world's tick,
// so pointers taken during a tick stay good until it ends.
//
// One tick: queued jobs are offered to the people in slot order (a job nobody takes holds
// back those behind it); then scenery, buildings, people and foreground objects refresh, in
// slot order, each list's slot count read afresh after each entity (an entity added behind
// the current one is refreshed in the same tick); then the pirate's and the merchant's ship
// are followed to the arrival line; last the deleted entities are destroyed.
// Drawing: scenery, buildings, people by ascending y (equal y in list order), the buildings'
// second pass, foreground objects, the world's particles, the buildings' third pass.

#include "IWorld.h"
#include "ODim.h"
#include "OScriptNameIndex.h"
#include "eJobState.h"
#include "pos2.h"
#include "pos3.h"
#include "sEntityIdentifier.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class OBackGround;
class OBuilding;
class OEntity;
class OEntityProtoRegistry;
class OPathFinder;
class OPostEffect;
class OSaveReader;
class OSaveWriter;
class OUnit;

class OWorld : public IWorld {
public:
    static constexpr int MAP_COLUMNS = 40;
    static constexpr int MAP_ROWS = 30;
    static constexpr int MAP_CELLS = MAP_COLUMNS * MAP_ROWS;

    // A queued job and what it is for.
    struct sJob {
        eJobState state = JOB_NONE;
        sEntityIdentifier target;
    };

    // What the world follows of a ship the script has sent (pirate or merchant).
    struct sSailor {
        sEntityIdentifier ship; // the ship's scenery; (0, -1) while none is followed
        std::string scriptName; // names the dialog and the script callbacks
        std::string textId;     // the dialog's text in the profile's Messages
        std::string panel;      // the dialog's portrait, "pirate%02u" or "merchant%02u"
        float x = 0;            // the ship's position at the last tick
        float y = 0;
        int shipNo = 0;
        std::string resource; // the pirate's demanded resource's text id; "merchant"
        int amount = 0;       // the pirate's demanded amount

        // The record's lines: ship kind and id, the four texts, x, y, the ship number, the
        // amount, "World_sSailor_END". Each text is one line, so an empty one reads back.
        // Reading answers false when the record does not read as written.
        bool SaveMissionDuring(OSaveWriter& out) const;
        bool LoadMissionDuring(OSaveReader& in);
    };

    // Every cell of both maps blocked and a path finder on this world.
    OWorld();
    // Destroys every entity and has the registry release the mission's pictures.
    virtual ~OWorld();
    OWorld(const OWorld&) = delete;
    OWorld& operator=(const OWorld&) = delete;

    // --- IWorld
    // A new slot in the list of the entity's kind (a person also joins the draw list); -1 and
    // nothing stored for a kind the world keeps no list of.
    int AddEntityToDim(OEntity* entity) override;
    // Frees the entity's slot (and its draw-list entry) and keeps the object until the end of
    // the tick. An entity that is not in the slot its id names is left alone.
    void RemoveEntityFromDim(OEntity* entity) override;
    // Only the list of the identifier's own kind is searched.
    OEntity* GetEntity(sEntityIdentifier entity) override;
    bool IsValidEntity(sEntityIdentifier entity) override;
    // The cell of the point (negative coordinates count as 0) on the block map, or on the
    // palace's map once a palace phase has begun; beyond the world everything is blocked.
    bool IsBlockedPos(const pos2& pos) override;
    // The map IsBlockedPos reads, while the path finder's grid lies on its cells (the finder
    // has the world's size); else null.
    const uint8_t* GetBlockedCells() override;
    // A person of the named prototype at the position; null when there is no such prototype.
    OUnit* CreateUnit(const char* protoName, const pos3& pos) override;
    // A boy while there are no more males than females, else a girl; counted at birth.
    OUnit* CreateKid(const pos3& pos) override;
    void AddNewJob(eJobState job, sEntityIdentifier target, bool atFront) override;
    // The first tavern in slot order that is not frozen; (0, -1) when none.
    sEntityIdentifier GetTavern() override;
    // The first building in slot order, frozen or not, whose script name is "Palace".
    sEntityIdentifier GetPalace() override;
    OPathFinder* GetPathFinder() override { return pathFinder; }
    bool IsTransportPointTaken() override { return transportPointTaken; }
    void SetTransportPointTaken(bool taken) override { transportPointTaken = taken; }

    // --- The mission
    // The world's size in pixels (the finder's grid follows it), the player's progress file
    // written, and the profile's current mission loaded.
    virtual void Create(unsigned int width, unsigned int height);
    void GameRefresh();
    virtual void Render();

    // Unfreezes the first frozen scenery, respectively foreground object, in slot order whose
    // prototype name contains text; the scenery's identifier, or (0, -1).
    sEntityIdentifier UnFreezeBackGround(const char* text);
    void UnFreezePostEffect(const char* text);
    // --- Buildings: the first in slot order that matches, or (0, -1)
    // Frozen or not, by its exact script name (the script's arrow).
    sEntityIdentifier GetBuildingByScriptName(const char* name);
    // Not frozen, with the script name "Special", respectively "Wortex".
    sEntityIdentifier GetSpecialBuilding();
    sEntityIdentifier GetSpecialWortex();
    // Frozen and still allowed to be unfrozen, its prototype's name containing text, of the
    // number: it is unfrozen (an order places a construction on its site).
    sEntityIdentifier UnFreezeBuilding(const char* text, unsigned int number);
    // Not frozen, its prototype's name containing text, of the number: it is frozen for good
    // (a farm built on a house's site).
    sEntityIdentifier FreezeBuilding(const char* text, unsigned int number);
    // Queues at the back a builder's job per Builders of the building's prototype, then as
    // many transport jobs unless the building is a special one.
    void AddBuildingWorkers(sEntityIdentifier building);
    // The nearest building that is not frozen, within 50 px of the point; (0, -1) when none.
    sEntityIdentifier GetNearestBuildingID(pos2 point);
    // The mini-game of the nearest building within 50 px (an unfinished one counts only when it
    // is a farm): 0 for none, and 0 with the locked sound for a pirated one.
    int GetNearestBuildingMiniGameType(pos2 point);
    // Whether a building that is not frozen is held by pirates.
    bool IsAnyPiratedBuilding();

    // --- Ships (see OWorldShips.cpp)
    // Sends pirate ship shipNo ("pir_ship_NN_01.ent", the first such scenery that is frozen)
    // demanding amount of resource (a text id); the record follows it, or goes idle when no
    // such ship waits.
    void CreatePirate(const char* scriptName, const char* textId, unsigned int shipNo,
                      const char* resource, unsigned int amount);
    // The same for merchant ship shipNo ("merch_ship_NN_01.ent"); the amount stays.
    void CreateMerchant(const char* scriptName, const char* textId, unsigned int shipNo);
    // The pirates' new demand.
    void PirateInfoRefresh(const char* resource, unsigned int amount);
    // Pirates take one finished building at random (not frozen, not pirated, no orb working,
    // not special, no palace), flying from their ship's last position; a random pirate
    // number 1 to 6 names the potion that frees it.
    void PirateBuilding();

    // Deletes the first person in slot order who is Vuzede.
    void DeleteVuzede();
    // Destroys every entity, the deleted ones first, and empties the lists so that the next
    // entities take slots 0, 1, 2... again. The job queue and the ship records stay.
    void RemoveAllEntities();

    // The world's section of "mission.save": the four lists (per slot "1", the prototype's name
    // and the entity's block, or "0"), the job queue, the two ship records and "World_END".
    void SaveMissionDuring(FILE* file);
    // Reads the section into an emptied world, every entity into the slot it was saved in. A
    // section that does not read as written sets the profile's LoadError and stops.
    void LoadMissionDuring(FILE* file);

    // --- Loading a mission's files ("missions/NN/", NN the mission number in two digits)
    void LoadMission(unsigned int mission);
    void LoadBlockMap(unsigned int mission);
    // Scenery, buildings and foreground objects from their placement files.
    void LoadEntities(unsigned int mission);
    void LoadBackGrounds(unsigned int mission);
    // The picture folders of the scenery prototypes of registry that LoadBackGrounds would
    // place, each once, without loading them (what a loading screen reads ahead, before the
    // registry it reads is the program's).
    static std::vector<std::string> BackGroundFolders(const OEntityProtoRegistry& registry,
                                                      unsigned int mission);
    void LoadBuildings(unsigned int mission);
    void LoadPostEffects(unsigned int mission);
    // The starting resources, the build costs and the intro and outro characters.
    void LoadMissionProperties(unsigned int mission);
    void LoadLocalizedMessages(unsigned int mission);

    // A block map file's text as cells, row by row: '1' is blocked, anything else free. The
    // first 1200 characters count, line breaks among them; a short text repeats its last
    // character (a space for an empty one) to the end.
    static void ParseBlockMap(const std::string& text, uint8_t (&map)[MAP_CELLS]);

    OPathFinder* pathFinder; // owned
    unsigned int width = 0;
    unsigned int height = 0;
    ODim<OEntity*> pendingDeletes; // destroyed at the end of the tick
    ODim<OUnit*> units;
    std::vector<OUnit*> unitsToDraw; // sorted by y when drawn
    ODim<OBuilding*> buildings;
    ODim<OBackGround*> backGrounds;
    ODim<OPostEffect*> postEffects;
    uint8_t blockMap[MAP_CELLS];       // 1 blocked, 0 free; row × 40 + column
    uint8_t palaceBlockMap[MAP_CELLS]; // in force once a palace phase has begun
    std::vector<sJob> jobs;
    sSailor pirate;
    sSailor merchant;
    // A man is at work at some building's Transport point. Not saved: cleared when the world
    // is created or loaded.
    bool transportPointTaken = false;

protected:
    // Calls f with every entity in use, in slot order. The slot count is read again after
    // each call, so an entity added behind the current one is visited too.
    template <typename T, typename F> static void ForEachInUse(ODim<T*>& list, F f) {
        for (int i = 0; i < list.count; i++) {
            if (list.IsValid(i))
                f(list[i]);
        }
    }
    // Draws every person of the draw list by ascending y; equal y keep their order.
    void RenderUnits();

private:
    // The buildings' first slot by script name, told of every change of their list.
    OScriptNameIndex scriptNames;

    // Offers the front job to each person in slot order while jobs are queued.
    void DispatchJobs();
    // The buildings' tick, with the profile's count of pirated farms and houses.
    void RefreshBuildings();
    // The first building in slot order for which take(building) holds; -1 when none.
    template <typename F> int FindBuilding(F take);
    // The slot of the building nearest the point among those take(building) allows, when it
    // lies within 50 px; -1 otherwise.
    template <typename F> int NearestBuilding(pos2 point, F take);
    // Points the record at the first frozen ship of the prototype name and starts it.
    void SendShip(sSailor& record, const char* protoName, const char* scriptName,
                  const char* textId, unsigned int shipNo);
    // Tick step of a record: the ship's position copied; past the arrival line the profile's
    // arrival flag (unless nobody may see it), the record idle, then the script's
    // "OnShipReachedPosition_<scriptName>".
    void FollowShip(sSailor& record, bool isPirate);
    // One of the four lists: its slot count, its slots and its end word. Reading puts each
    // entity into its saved slot and stops at the first fault.
    template <typename T>
    bool List(OSaveWriter& out, ODim<T*>& list, uint32_t kind, const char* endWord);
    template <typename T>
    bool List(OSaveReader& in, ODim<T*>& list, uint32_t kind, const char* endWord);
    // Its slots, each entity into its saved slot and an empty slot held by null.
    template <typename T> bool LoadSlots(OSaveReader& in, ODim<T*>& list, uint32_t kind);
    bool LoadSection(FILE* file);
    // The section over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);
    // Places the entities of one placement file through the registry's description maker.
    template <typename Maker> void LoadPlacements(const std::string& path, Maker makeDesc);
};
