/*
 * Builds the gold mine's world: its entity lists, the two reward notices, the scenery from the
 * GoldMineScenery table, and the order in which each frame draws them. Create resets the furnace
 * and rebuilds every entity. RefreshEntities first pays a pending furnace bonus, then renders the
 * lists back to front, deleting resting stones that have finished or faded. The help picture is
 * rendered after everything else and is kept out of pausing.
 */
#include "OGoldMineWorld.h"

#include "GoldMineScenery.h"
#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"

#include <memory>

namespace {
constexpr pos2 FILLED_BONUS_POSITION{400, 525};
constexpr pos2 NO_MOVES_POSITION{400, 280};

using DescMaker =
    std::unique_ptr<OMiniGameEntityDesc> (OEntityProtoRegistry::*)(const char* protoName);

// Units and animated backgrounds have their own makers; plain backgrounds, and any value outside
// the switch, fall through to the default background maker.
DescMaker MakerOf(eGoldMineSceneryKind kind) {
    switch (kind) {
    case GM_SCENERY_UNIT:
        return &OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc;
    case GM_SCENERY_ANIM_BACKGROUND:
        return &OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc;
    case GM_SCENERY_BACKGROUND:
        break;
    }
    return &OEntityProtoRegistry::CreateDefaultMiniGameBGDesc;
}
} // namespace

OGoldMineWorld::OGoldMineWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_GOLDMINE), kingdom) {
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    indicators = AddList(ENTITY_MINIGAME_BG, COLLECTION_INDICATE);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    stones = AddList(ENTITY_MINIGAME_GOLD_STONE, COLLECTION_GOLDSTONE);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    animBackgrounds = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
}

OGoldMineWorld::~OGoldMineWorld() {
    RemoveAllEntities();
}

void OGoldMineWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // The data is made anew on every Create, replacing any earlier one.
    data = std::make_unique<OGoldMineGameData>();
    // Each notice is added only while its pointer is null, so a repeated Create keeps the existing
    // ones; a null result is tried again on the next Create.
    if (!filledBonus)
        filledBonus = AddRewardText("mg_gmrw_filledbonus", FILLED_BONUS_POSITION);
    if (!noMoves)
        noMoves = AddRewardText("mg_gmrw_nomoves", NO_MOVES_POSITION);
    FurnaceFill = 0;
    BonusPending = false;
    BonusEffect = -1;
    RemoveAllEntities();
    CreateStandardEntities();
}

void OGoldMineWorld::CreateStandardEntities() {
    // Without a registry no scenery is built and the lists stay empty.
    if (!gEntityProtoRegistry)
        return;
    for (const sGoldMineScenery& piece : GoldMineScenery) {
        // The kind picks the maker through a member pointer; only plain backgrounds get a role
        // below, and other kinds or failed creations are left as made.
        OEntity* entity = CreateEntity((gEntityProtoRegistry->*MakerOf(piece.kind))(piece.file));
        if (!entity || piece.kind != GM_SCENERY_BACKGROUND)
            continue;
        auto* bg = static_cast<OMiniGameBG*>(entity);
        switch (piece.role) {
        case GM_ROLE_HELP:
            bg->Freeze(true);
            bg->ObjectId = GOLDMINE_HELP_OBJECT;
            break;
        case GM_ROLE_FURNACE_BAR:
            bg->ObjectId = GOLDMINE_FURNACE_BAR_OBJECT;
            bg->CutLeft = 0;
            // CutTop starts at the picture's whole height (0 without a prototype); AddResource
            // later shows the furnace's fill through the bar.
            bg->CutTop = bg->proto ? bg->proto->picture.GetHeight() : 0;
            break;
        case GM_ROLE_HINT_ARROW:
            bg->Freeze(true);
            break;
        case GM_ROLE_NONE:
            break;
        }
    }
}

void OGoldMineWorld::RemoveAllEntities() {
    DeleteListedEntities();
}

OMiniGameGoldStone* OGoldMineWorld::Stone(int handle) {
    ODim<OEntity*>& entities = List(stones);
    return entities.IsValid(handle) ? static_cast<OMiniGameGoldStone*>(entities[handle]) : nullptr;
}

int OGoldMineWorld::Score(const OMiniGameGoldStone* stone) {
    // A stone without a prototype scores 0 and matches as kind 0.
    return stone->proto ? stone->proto->Score : 0;
}

int OGoldMineWorld::Kind(const OMiniGameGoldStone* stone) {
    return stone->proto ? stone->proto->MatchID : 0;
}

// The flag is cleared before paying, and the payment goes through AddResource with furnaceOnly
// false, so the bonus is paid as gold and also adds to the furnace fill.
void OGoldMineWorld::PayBonus() {
    BonusPending = false;
    BonusEffect = -1;
    AddResource(gMiniGameIni.Goldmine.FurnaceBonus, false);
}

void OGoldMineWorld::RefreshEntities() {
    // The bonus is paid once its curve has run most of its way, or when no curve drives it any
    // more (it never started, or was deleted meanwhile).
    if (!IsPaused() && BonusPending &&
        (BonusEffect == -1 || !effects.IsMoving(BonusEffect) ||
         effects.GetPosition(BonusEffect) >= BONUS_AT))
        PayBonus();
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId != GOLDMINE_HELP_OBJECT)
            bg->Render();
    });
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    ForEach(animBackgrounds, [](OEntity* entity) { entity->Render(); });
    ForEach(units, [](OEntity* entity) { entity->Render(); });
    // Moving stones are drawn before the statics and resting ones after them, so a stone in flight
    // passes behind the static scenery.
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        if (stone->Moving)
            stone->Render();
    });
    ForEach(statics, [](OEntity* entity) { entity->Render(); });
    Each<OMiniGameGoldStone>(stones, [](OMiniGameGoldStone* stone) {
        if (stone->Moving)
            return;
        stone->Render();
        // A resting stone is drawn once more in the frame it finishes or its alpha reaches 0, then
        // deleted.
        if (stone->Finished || stone->Alpha <= 0)
            stone->Delete();
    });
    ForEach(indicators, [](OEntity* entity) { entity->Render(); });
    for (int list : {logos, logoFades})
        ForEach(list, [](OEntity* entity) { entity->Render(); });
    for (OMiniGameRewardTxt* notice : {filledBonus, noMoves})
        if (notice)
            notice->Render();
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    // The help picture comes last so that it covers everything drawn before it, the particles
    // included.
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId == GOLDMINE_HELP_OBJECT)
            bg->Render();
    });
}

void OGoldMineWorld::PauseEntities(bool pause) {
    PauseAllButHelp(pause, GOLDMINE_HELP_OBJECT);
}
