/*
 * Builds and draws the wind mill's world. The constructor registers nine entity lists. Create and
 * Restart clear them and rebuild the standard entities from prototype files, giving the pictures
 * with a role their ObjectId or Tag2. RefreshEntities runs once per step: it draws the lists in a
 * fixed order, back to front. On the way it applies the lift rule to each sack, the conveyor rule
 * to each grain, the big stone's speed and the recycler's slide, and deletes sacks and grains that
 * have left the screen.
 */
#include "OWindMillWorld.h"

#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameRewardTxt.h"

namespace {
// Where the sack bonus text is centred.
constexpr pos2 REWARD_TEXT_POSITION{458, 230};

// The standard entities, in the order they are made.
const char* const BACKGROUND = "windmillbg.ent";
const char* const HELP_PICTURE = "help_windmill.ent";
const char* const RECYCLER = "recycler.ent";
const char* const AXES[] = {"axis_low.ent", "axis_top.ent"};
const char* const LIFT_STAGE = "stage_vertical.ent";
const char* const LIFT_SHADOW = "stage_vertical_sh.ent";
const char* const CONVEYOR_STAGE = "stage_horizontal.ent";
const char* const CONVEYOR_SHADOW = "stage_horizontal_sh.ent";
const char* const BIG_STONE = "bigstone.ent";
const char* const SLOTS[] = {"barley_sh.ent", "corn_sh.ent", "rice_sh.ent", "rye_sh.ent",
                             "wheat_sh.ent"};
} // namespace

OWindMillWorld::OWindMillWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_WINDMILL), kingdom) {
    // The other files reach their entities only through these list handles.
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    grains = AddList(ENTITY_MINIGAME_BG, COLLECTION_PRODUCTION);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    stages = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
    sacks = AddList(ENTITY_MINIGAME_BAG_BG, COLLECTION_BAG);
    millstones = AddList(ENTITY_MINIGAME_MILL_STONE, COLLECTION_MILLSTONE);
}

OWindMillWorld::~OWindMillWorld() {
    RemoveAllEntities();
}

void OWindMillWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // Cleared before building, so a second Create does not double the standard entities.
    RemoveAllEntities();
    CreateStandardEntities();
    rewardText = AddRewardText("mg_windmrw_master", REWARD_TEXT_POSITION);
}

// Unlike Create, this keeps the size and the reward text already made.
void OWindMillWorld::Restart() {
    RemoveAllEntities();
    CreateStandardEntities();
}

OEntity* OWindMillWorld::CreateStandard(DescMaker make, const char* file, pos3 position) {
    // Without a registry nothing is made and every CreateStandard helper answers null.
    if (!gEntityProtoRegistry)
        return nullptr;
    // The member pointer picks which of the registry's default record makers runs. The position is
    // set only when a record came back.
    auto desc = (gEntityProtoRegistry->*make)(file);
    if (desc)
        desc->position = position;
    return CreateEntity(std::move(desc));
}

OMiniGameUnit* OWindMillWorld::CreateStandardUnit(const char* file, pos3 position) {
    // The cast relies on the maker building this entity class.
    return static_cast<OMiniGameUnit*>(
        CreateStandard(&OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc, file, position));
}

OMiniGameBG* OWindMillWorld::CreateStandardBG(const char* file, pos3 position) {
    return static_cast<OMiniGameBG*>(
        CreateStandard(&OEntityProtoRegistry::CreateDefaultMiniGameBGDesc, file, position));
}

OMiniGameAnimBG* OWindMillWorld::CreateStandardAnimBG(const char* file, pos3 position) {
    return static_cast<OMiniGameAnimBG*>(
        CreateStandard(&OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc, file, position));
}

OMiniGameMillStone* OWindMillWorld::CreateStandardMillStone(const char* file, bool hidden) {
    auto* stone = static_cast<OMiniGameMillStone*>(
        CreateStandard(&OEntityProtoRegistry::CreateDefaultMiniGameMillStoneDesc, file, {}));
    if (!stone)
        return nullptr;
    stone->Zoom = 1;
    stone->Alpha = 1;
    if (hidden) {
        // Slots start frozen. SetMillStoneAmount shows them once a sack reaches the top.
        stone->Freeze(true);
        stone->TurnSpeed = 0;
        stone->SpinCounter = 0;
    }
    return stone;
}

void OWindMillWorld::CreateStandardEntities() {
    CreateStandardBG(BACKGROUND, {});
    if (OMiniGameBG* help = CreateStandardBG(HELP_PICTURE, {})) {
        // Frozen at once. RefreshEntities draws it last, above everything, and PauseEntities
        // leaves it out.
        help->Freeze(true);
        help->ObjectId = OBJECT_HELP_PICTURE;
    }
    if (OMiniGameBG* recycler = CreateStandardBG(RECYCLER, {})) {
        recycler->ObjectId = OBJECT_RECYCLER_READY;
        recycler->Alpha = 1;
    }
    for (const char* axis : AXES)
        CreateStandardUnit(axis, {});
    if (OMiniGameAnimBG* lift = CreateStandardAnimBG(LIFT_STAGE, {}))
        lift->Tag2 = STAGE_LIFT;
    if (OMiniGameBG* shadow = CreateStandardBG(LIFT_SHADOW, {}))
        shadow->ObjectId = OBJECT_LIFT_SHADOW;
    if (OMiniGameAnimBG* conveyor = CreateStandardAnimBG(CONVEYOR_STAGE, {}))
        conveyor->Tag2 = STAGE_CONVEYOR;
    CreateStandardBG(CONVEYOR_SHADOW, {});
    CreateStandardMillStone(BIG_STONE, false);
    // The five grain slots, each hidden until a sack hands out its number.
    for (const char* slot : SLOTS)
        CreateStandardMillStone(slot, true);
}

void OWindMillWorld::RemoveAllEntities() {
    DeleteListedEntities();
}

void OWindMillWorld::RefreshEntities() {
    // Backgrounds go first, but the help picture is held back to be drawn last.
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId != OBJECT_HELP_PICTURE)
            bg->Render();
    });
    // Only the lift's stage here; the conveyor is drawn after the sacks, over them.
    Each<OMiniGameAnimBG>(stages, [](OMiniGameAnimBG* stage) {
        if (stage->Tag2 == STAGE_LIFT)
            stage->Render();
    });
    if (auto* shadow = First<OMiniGameBG>(
            statics, [](OMiniGameBG* bg) { return bg->ObjectId == OBJECT_LIFT_SHADOW; }))
        shadow->Render();
    // The flour particles are drawn under the sacks.
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    Each<OMiniGameBagBG>(sacks, [this](OMiniGameBagBG* sack) {
        // A leaving sack is deleted once its position passes the window's right edge, before it is
        // moved or drawn again.
        if (sack->TravelState == SACK_LEAVING && sack->position.x > WINDOWSIZE.x) {
            sack->Delete();
            return;
        }
        // The lift rule runs before the draw, so the speed set here applies from this step.
        SetBagSpeedY(sack->id);
        sack->Render();
    });
    if (OMiniGameAnimBG* conveyor = Stage(STAGE_CONVEYOR))
        conveyor->Render();
    Each<OMiniGameUnit>(units, [](OMiniGameUnit* unit) { unit->Render(); });
    // The travelling recycler slides before it is drawn. The lift's shadow was drawn earlier,
    // behind the sacks, and is skipped here.
    Each<OMiniGameBG>(statics, [this](OMiniGameBG* bg) {
        if (bg->ObjectId == OBJECT_RECYCLER_TRAVELLING)
            MoveRecycler(bg);
        if (bg->ObjectId != OBJECT_LIFT_SHADOW)
            bg->Render();
    });
    // The speed is set before the millstones are drawn, and the big stone and its slots share it.
    SetMillStoneRotateSpeed();
    Each<OMiniGameMillStone>(millstones, [](OMiniGameMillStone* stone) { stone->Render(); });
    Each<OMiniGameBG>(grains, [this](OMiniGameBG* grain) {
        // The held grain is skipped here and drawn after the others, above them.
        if (grain->Dragged)
            return;
        // Only falling grains are deleted, once below the window's bottom.
        if (grain->FallSpeed != 0 && grain->position.y > WINDOWSIZE.y) {
            grain->Delete();
            return;
        }
        SetProductionSpeedX(grain->id);
        grain->Render();
    });
    if (auto* held = First<OMiniGameBG>(grains, [](OMiniGameBG* grain) { return grain->Dragged; }))
        held->Render();
    for (int list : {logos, logoFades})
        Each<OMiniGameBG>(list, [](OMiniGameBG* logo) { logo->Render(); });
    if (rewardText)
        rewardText->Render();
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    if (auto* help = First<OMiniGameBG>(
            backgrounds, [](OMiniGameBG* bg) { return bg->ObjectId == OBJECT_HELP_PICTURE; }))
        help->Render();
    // Clearing the handle once its particles finish lets Play send a full sack away.
    if (FlourEffect != -1 && effects.IsMiniGameParticleFinished(FlourEffect))
        FlourEffect = -1;
}

// The recycler slides left until x -60, then right until its left edge reaches 0. There it is set
// to x = pivot, stopped and made ready again. The speed is read before the turn, so the step that
// turns it cannot also end the slide.
void OWindMillWorld::MoveRecycler(OMiniGameBG* recycler) {
    const float speed = recycler->SpeedX;
    if (recycler->position.x <= RECYCLER_TURN_X && speed < 0)
        recycler->SpeedX = -speed;
    const float pivotX = recycler->proto ? recycler->proto->Pivot.x : 0;
    if (recycler->position.x - pivotX >= 0 && speed > 0) {
        recycler->position.x = pivotX;
        recycler->SpeedX = 0;
        recycler->ObjectId = OBJECT_RECYCLER_READY;
    }
}

void OWindMillWorld::PauseEntities(bool pause) {
    PauseAllButHelp(pause, OBJECT_HELP_PICTURE);
}
