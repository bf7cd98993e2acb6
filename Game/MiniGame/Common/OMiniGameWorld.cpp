/*
 * Keeps track of the entities a mini-game world owns and of its reward texts. AddEntityToDim files
 * a new entity in the first declared list whose kind and collection fit, or else in the unlisted
 * vector. RemoveEntityFromDim moves an entity from there to deleteQueue, which GameRefresh empties
 * after the game's RefreshEntities. ForEachOwned walks the lists and then unlisted, and both
 * PauseEntities and the destructor use it to reach the owned entities. New entities come from
 * registry records through CreateEntity and the Make helper. The constructor starts sounds 0 and
 * 1, and the destructor stops them after freeing entities and textures.
 */
#include "OMiniGameWorld.h"

#include "ODataHandler.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameEntity.h"
#include "OMiniGameParticles.h"
#include "OMiniGameProto.h"
#include "OMiniGameRewardTxt.h"
#include "OMiniGameUnit.h"
#include "OProfile.h"

#include <algorithm>

namespace {
using DescMaker =
    std::unique_ptr<OMiniGameEntityDesc> (OEntityProtoRegistry::*)(const char* protoName);

// Builds the registry's default record for file through the given member function and turns it
// into an entity of this world. Returns null when the registry or file is absent, when the record
// is null, or when the entity made is not a T.
template <typename T> T* Make(OMiniGameWorld& world, DescMaker make, const char* file) {
    if (!gEntityProtoRegistry || !file)
        return nullptr;
    return dynamic_cast<T*>(world.CreateEntity((gEntityProtoRegistry->*make)(file)));
}

// How often the finished particles of the mini-game groups are cleared, in refreshes.
constexpr uint64_t CLEAN_UP_STEPS = 250;
} // namespace

// Visits each list in declaration order, then the unlisted entities. Queued entities are in
// neither, so they are not visited.
template <typename F> void OMiniGameWorld::ForEachOwned(F f) {
    for (size_t list = 0; list < lists.size(); list++)
        ForEach(int(list), f);
    for (OEntity* entity : unlisted)
        f(entity);
}

OMiniGameWorld::OMiniGameWorld(const sMiniGameInfo& info, IMiniGameKingdom& kingdom)
    : kingdom(kingdom), info(info) {
    effects.Init(info.folder);
    sounds.Init(info.type);
    sounds.StartSound(0);
    sounds.StartSound(1);
}

OMiniGameWorld::~OMiniGameWorld() {
    // Deletes every listed and unlisted entity first; the lists are emptied next so they hold no
    // dangling pointers.
    ForEachOwned([](OEntity* entity) { delete entity; });
    for (sList& list : lists)
        list.entities->Clear();
    unlisted.clear();
    // Entities already queued by RemoveEntityFromDim had left the lists and unlisted, so they are
    // freed here.
    EmptyDeleteQueue();
    if (gEntityProtoRegistry)
        gEntityProtoRegistry->UnloadMiniGameBGResources();
    // The kingdom shows none of the mini-games' pictures.
    gDataHandler.ReleaseTexturesOnDemand();
    rewardTexts.clear();
    // The sounds stop in the reverse of the order the constructor started them.
    sounds.StopSound(1);
    sounds.StopSound(0);
}

void OMiniGameWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    width = inWidth;
    height = inHeight;
}

void OMiniGameWorld::GameRefresh() {
    // StepCount rises before anything else, so the first refresh is step 1 and the particle
    // clean-up runs at steps 250, 500 and so on.
    StepCount++;
    RefreshEntities();
    // Frees what RefreshEntities removed during this refresh, plus anything removed since the
    // previous one.
    EmptyDeleteQueue();
    if (StepCount % CLEAN_UP_STEPS == 0) {
        gMiniGameParticles->KillFinishedParticlesFromParticleGroup(PARTICLE_GROUP_MINIGAME_1);
        gMiniGameParticles->KillFinishedParticlesFromParticleGroup(PARTICLE_GROUP_MINIGAME_2);
    }
}

void OMiniGameWorld::SetPause(bool pause) {
    // A repeated call with the same flag leaves effects, texts and entities alone.
    if (pause == paused)
        return;
    paused = pause;
    if (pause) {
        effects.Pause(PARTICLE_GROUP_MINIGAME_2);
        effects.Pause(PARTICLE_GROUP_MINIGAME_1);
    } else {
        effects.UnPause(PARTICLE_GROUP_MINIGAME_2);
        effects.UnPause(PARTICLE_GROUP_MINIGAME_1);
    }
    // Texts added later pick up the flag in AddRewardText.
    for (auto& text : rewardTexts)
        text->Paused = pause;
    PauseEntities(pause);
}

void OMiniGameWorld::PauseEntities(bool pause) {
    ForEachOwned([pause](OEntity* entity) {
        // Owned entities that are not OMiniGameEntity objects are skipped.
        if (auto* miniGameEntity = dynamic_cast<OMiniGameEntity*>(entity))
            miniGameEntity->Paused = pause;
    });
}

void OMiniGameWorld::PauseAllButHelp(bool pause, int helpObjectId) {
    // Only listed entities change; unlisted ones keep their pause.
    for (int list = 0; list < ListCount(); list++)
        ForEach(list, [pause, helpObjectId](OEntity* entity) {
            const auto* bg = dynamic_cast<const OMiniGameBG*>(entity);
            // An entity that is not a background, or a background with another ObjectId, takes the
            // new pause; the help picture keeps its own.
            if (!bg || bg->ObjectId != helpObjectId)
                static_cast<OMiniGameEntity*>(entity)->Paused = pause;
        });
}

void OMiniGameWorld::DeleteListedEntities(int keptList) {
    for (int list = 0; list < ListCount(); list++) {
        // A keptList of -1 matches no list index, so every list goes.
        if (list == keptList)
            continue;
        ForEach(list, [](OEntity* entity) { delete entity; });
        // Clears the slots after the deletes so the list keeps no dangling pointers. Unlisted and
        // queued entities are untouched.
        List(list).Clear();
    }
}

int OMiniGameWorld::AddList(EntityKind kind, int collection) {
    // A refused list adds nothing, so lists declared later keep their numbers.
    if (collection == COLLECTION_NONE)
        return -1;
    lists.push_back({kind, collection, std::make_unique<ODim<OEntity*>>()});
    // The new list's number is its index: the third list declared gets 2.
    return int(lists.size()) - 1;
}

int OMiniGameWorld::ListOf(const OEntity* entity) const {
    const auto* miniGameEntity = dynamic_cast<const OMiniGameEntity*>(entity);
    // An entity that is not an OMiniGameEntity counts as COLLECTION_NONE, so only an
    // ANY_COLLECTION list of its kind can take it.
    const int collection = miniGameEntity ? miniGameEntity->Collection() : COLLECTION_NONE;
    // The first match in declaration order wins. After lists (kind A, any) and (kind A, collection
    // 3), an entity of kind A and collection 3 goes to list 0.
    for (size_t i = 0; i < lists.size(); i++) {
        const sList& list = lists[i];
        if (list.kind == entity->kind &&
            (list.collection == ANY_COLLECTION || list.collection == collection))
            return int(i);
    }
    return -1;
}

int OMiniGameWorld::AddEntityToDim(OEntity* entity) {
    if (!entity)
        return -1;
    const int list = ListOf(entity);
    // A negative handle from Add, like having no list at all, leaves the entity in unlisted, still
    // owned by the world.
    const int handle = list < 0 ? -1 : List(list).Add();
    if (handle < 0) {
        unlisted.push_back(entity);
        return -1;
    }
    List(list)[handle] = entity;
    return handle;
}

void OMiniGameWorld::RemoveEntityFromDim(OEntity* entity) {
    if (!entity)
        return;
    const int list = ListOf(entity);
    // The slot must hold this very entity, so a stale id cannot take another entity out of its
    // list.
    if (list >= 0 && List(list).IsValid(entity->id) && List(list)[entity->id] == entity) {
        List(list).Remove(entity->id);
    } else {
        auto found = std::find(unlisted.begin(), unlisted.end(), entity);
        // Not this world's, or queued already.
        if (found == unlisted.end())
            return;
        unlisted.erase(found);
    }
    // With id -1, a second call fails the list test and finds nothing in unlisted, so it returns
    // before queuing twice.
    entity->deleted = true;
    entity->id = -1;
    const int slot = deleteQueue.Add();
    if (slot < 0) {
        // No room in the queue: it dies with the world instead.
        unlisted.push_back(entity);
        return;
    }
    deleteQueue[slot] = entity;
}

void OMiniGameWorld::EmptyDeleteQueue() {
    // Scans every slot up to count and skips free ones. Remove frees each slot after its entity is
    // deleted.
    for (int i = 0; i < deleteQueue.count; i++) {
        if (!deleteQueue.IsValid(i))
            continue;
        delete deleteQueue[i];
        deleteQueue.Remove(i);
    }
}

OEntity* OMiniGameWorld::CreateEntity(std::unique_ptr<OMiniGameEntityDesc> desc) {
    // desc is owned by this call and destroyed on return, whatever CreateEntity gives back.
    return desc ? desc->CreateEntity(this) : nullptr;
}

OMiniGameBG* OMiniGameWorld::MakeBG(const char* file) {
    return Make<OMiniGameBG>(*this, &OEntityProtoRegistry::CreateDefaultMiniGameBGDesc, file);
}

OMiniGameUnit* OMiniGameWorld::MakeUnit(const char* file) {
    return Make<OMiniGameUnit>(*this, &OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc, file);
}

OMiniGameAnimBG* OMiniGameWorld::MakeAnimBG(const char* file) {
    return Make<OMiniGameAnimBG>(*this, &OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc,
                                 file);
}

OMiniGameRewardTxt* OMiniGameWorld::AddRewardText(const char* textId, pos2 position) {
    const auto found = gProfile.Messages.find(textId ? textId : "");
    // A missing or empty message adds no text and returns null.
    if (found == gProfile.Messages.end() || found->second.empty())
        return nullptr;
    rewardTexts.push_back(std::make_unique<OMiniGameRewardTxt>(found->second, position));
    // A text added while the world is paused starts paused too.
    rewardTexts.back()->Paused = paused;
    return rewardTexts.back().get();
}

bool OMiniGameWorld::RewardTextShowing() const {
    // False with no texts; true as soon as one is Active.
    return std::any_of(rewardTexts.begin(), rewardTexts.end(),
                       [](const auto& text) { return text->Active; });
}

void OMiniGameWorld::RenderRewardTexts() {
    // Calls Render on every text in the order the texts were added.
    for (auto& text : rewardTexts)
        text->Render();
}
