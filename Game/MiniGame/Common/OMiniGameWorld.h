#pragma once
// The base of the seven mini-game worlds. A world owns its entities, sorted into the lists its
// game declares, its effects (the game's effect catalogue), its sounds (the game's sound
// table: the music starts and the ambient loop plays while the world exists) and its reward
// texts. It answers the two IWorld operations the mini-game entities use.
//
// One refresh, GameRefresh, is one step: the step count goes up, the game moves and draws its
// lists and effects in its own order (RefreshEntities), the entities removed meanwhile are
// destroyed, and every 250 refreshes the finished particles of the mini-game groups are
// cleared. An entity leaves through RemoveEntityFromDim (also by its own Delete): it is taken
// out of its list at once and destroyed at the end of the refresh that runs, or of the next
// one, so it stays readable until then. An entity that joined no list still belongs to the
// world and is destroyed with it.
//
// The world's pause (SetPause) stops the effect groups and pauses the reward texts and the
// entities; the refresh still runs, and each game decides what its logic does meanwhile.

#include "IMiniGameKingdom.h"
#include "IWorld.h"
#include "MiniGameInfo.h"
#include "ODim.h"
#include "OEntity.h"
#include "OMiniGameEffect.h"
#include "OMiniGameSound.h"
#include "pos2.h"

#include <cstdint>
#include <memory>
#include <vector>

class OEntity;
class OMiniGameAnimBG;
class OMiniGameBG;
class OMiniGameEntityDesc;
class OMiniGameRewardTxt;
class OMiniGameUnit;

class OMiniGameWorld : public IWorld {
public:
    // A list that takes every entity of its kind, whatever its prototype's CollectionType.
    static constexpr int ANY_COLLECTION = -2;

    // Reads the game's effect catalogue and sound table, starts its music and its ambient loop.
    // The game pays into the kingdom and reads it through kingdom alone.
    OMiniGameWorld(const sMiniGameInfo& info, IMiniGameKingdom& kingdom);
    // Destroys every entity, has the registry give back the mini-game backgrounds' pictures,
    // deletes the reward texts, stops the ambient loop, and (with the sounds and effects) fades
    // the music out and deletes the particles of the mini-game groups.
    virtual ~OMiniGameWorld();
    OMiniGameWorld(const OMiniGameWorld&) = delete;
    OMiniGameWorld& operator=(const OMiniGameWorld&) = delete;

    // Keeps the size; each game builds its entities after calling it.
    virtual void Create(unsigned int inWidth, unsigned int inHeight);
    void GameRefresh();
    // Nothing when the flag does not change; else pauses or resumes the effect groups 4 and 3,
    // the reward texts and the entities (PauseEntities).
    void SetPause(bool pause);
    bool IsPaused() const { return paused; }

    // The entity's handle in the list of its kind and collection; -1 when the world keeps
    // none (the world owns it all the same).
    int AddEntityToDim(OEntity* entity) override;
    // Takes an entity of this world out of its list and queues it for destruction, once: it is
    // marked deleted with id -1, and a second removal does nothing.
    void RemoveEntityFromDim(OEntity* entity) override;

    // A new entity from a creation record of the registry; null without a record or prototype.
    OEntity* CreateEntity(std::unique_ptr<OMiniGameEntityDesc> desc);
    // An entity of a ".ent" file from the registry's default record of its class, where the
    // prototype has made it; null without a registry, a file or a prototype of that class.
    OMiniGameBG* MakeBG(const char* file);
    OMiniGameUnit* MakeUnit(const char* file);
    OMiniGameAnimBG* MakeAnimBG(const char* file);
    // A reward text of a localised text, centred on position; null (never showing) when the
    // text is empty or missing.
    OMiniGameRewardTxt* AddRewardText(const char* textId, pos2 position);
    bool RewardTextShowing() const;
    void RenderRewardTexts();

    // The lists in the order they were declared, numbered from 0.
    int ListCount() const { return int(lists.size()); }
    ODim<OEntity*>& List(int list) { return *lists[size_t(list)].entities; }
    // Calls f with every entity of the list, in handle order; f may remove entities and add
    // new ones.
    template <typename F> void ForEach(int list, F f) {
        ODim<OEntity*>& entities = List(list);
        for (int i = 0; i < entities.count; i++)
            if (entities.IsValid(i))
                f(entities[i]);
    }
    // ForEach with the entities as T, the class the list holds.
    template <typename T, typename F> void Each(int list, F f) {
        ForEach(list, [&f](OEntity* entity) { f(static_cast<T*>(entity)); });
    }
    // The first entity of the list, as T, that passes the test; null when none does.
    template <typename T, typename Test> T* First(int list, Test test) {
        ODim<OEntity*>& entities = List(list);
        for (int i = 0; i < entities.count; i++)
            if (entities.IsValid(i) && test(static_cast<T*>(entities[i])))
                return static_cast<T*>(entities[i]);
        return nullptr;
    }

    IMiniGameKingdom& kingdom;
    const sMiniGameInfo& info;
    unsigned int width = 0, height = 0;
    uint64_t StepCount = 0; // refreshes so far
    ODim<OEntity*> deleteQueue;
    OMiniGameEffect effects;
    OMiniGameSound sounds;
    std::vector<std::unique_ptr<OMiniGameRewardTxt>> rewardTexts;

protected:
    // Declares the next list, which takes the entities of kind whose prototype has the
    // collection (or any, with ANY_COLLECTION); returns its number. Each kind and collection
    // goes to the first list declared for it. No list takes COLLECTION_NONE entities by their
    // collection: -1 is refused.
    int AddList(EntityKind kind, int collection = ANY_COLLECTION);
    // Moves and draws the game's lists and effects, in the game's own order.
    virtual void RefreshEntities() = 0;
    // Sets the pause flag of every entity; a game with its own way overrides it.
    virtual void PauseEntities(bool pause);
    // Sets every listed entity's pause but the help picture's (the background of ObjectId
    // helpObjectId), which stays live over a paused game.
    void PauseAllButHelp(bool pause, int helpObjectId);
    // Destroys the entities of every list at once but those of keptList (-1: none), and empties
    // the lists; the game stops their effects first. Entities no list took stay.
    void DeleteListedEntities(int keptList = -1);

private:
    struct sList {
        EntityKind kind;
        int collection;
        std::unique_ptr<ODim<OEntity*>> entities;
    };
    // The list an entity joins; -1 for none.
    int ListOf(const OEntity* entity) const;
    void EmptyDeleteQueue();
    template <typename F> void ForEachOwned(F f);

    std::vector<sList> lists;
    std::vector<OEntity*> unlisted; // owned: entities no list took
    bool paused = false;
};
