/*
 * Sets up the saw mill's entity lists, builds its fixed pictures and units, turns board layers
 * into stone entities and draws everything on each refresh. The constructor registers the lists
 * whose handles the other methods pass to List, ForEach and FindBG. Create empties all of them and
 * rebuilds the fixed entities, so ShowLayer has to run after it for stones to appear. A stone is
 * reached through the index the board keeps in StoneIds, so that array and the stones list must
 * change together. Wood goes through AddResource, which also fills the wood bar and arms the
 * delayed full-bar bonus that RefreshEntities pays.
 */
#include "OSawMillWorld.h"

#include "OEntityProtoRegistry.h"
#include "OMiniGameBG.h"
#include "OMiniGameIni.h"
#include "OMiniGameRewardTxt.h"
#include "OMiniGameStoneBG.h"
#include "OMiniGameUnit.h"
#include "SawMillSounds.h"

namespace {

constexpr eParticleGroup FRONT = PARTICLE_GROUP_MINIGAME_1;  // drawn over everything
constexpr eParticleGroup BEHIND = PARTICLE_GROUP_MINIGAME_2; // drawn behind the statics
// The full wood bar pays its bonus when its effect has run this far along its curve.
constexpr float SET_COMPLETE_AT = 0.55f;
// A falling stone starts fading out at this height.
constexpr float FADE_OUT_Y = 450;

} // namespace

OSawMillWorld::OSawMillWorld(IMiniGameKingdom& kingdom, sSawMillBoard& board)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_SAWMILL), kingdom), board(board) {
    // Each handle kept here is what List, ForEach and FindBG take later; the stones list is also
    // the one whose indexes the board stores in StoneIds.
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    indicators = AddList(ENTITY_MINIGAME_BG, COLLECTION_INDICATE);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    stones = AddList(ENTITY_MINIGAME_STONE_BG, COLLECTION_STONE);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    animBackgrounds = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
}

void OSawMillWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // The reward texts are made only on the first Create; later calls keep the same four pointers.
    if (rewardTexts.empty()) {
        TimeBonusText = AddRewardText("mg_smrw_timebonus", {400, 140});
        SuperBonusText = AddRewardText("mg_smrw_superbonus", {400, 80});
        TimeOutText = AddRewardText("mg_smrw_timeout", {400, 220});
        NoMovesText = AddRewardText("mg_smrw_nomoves", {400, 280});
    }
    MatchingBonusCount = 0;
    FirstLayer = FirstCell = SecondLayer = SecondCell = -1;
    // Removes every entity from every list, so a repeated Create rebuilds the fixed pictures and
    // the stones instead of adding a second set.
    for (int list = 0; list < ListCount(); list++)
        ForEach(list, [this](OEntity* entity) { RemoveEntityFromDim(entity); });
    CreateStandardEntities();
}

void OSawMillWorld::CreateStandardEntities() {
    // Without the registry no entity can be described, so no picture or unit is made.
    if (!gEntityProtoRegistry)
        return;
    OEntityProtoRegistry& registry = *gEntityProtoRegistry;
    auto picture = [&](const char* name) {
        return dynamic_cast<OMiniGameBG*>(CreateEntity(registry.CreateDefaultMiniGameBGDesc(name)));
    };
    // Each unit steps its frames at its prototype's MoveSpeed; behind sets DrawPass, and
    // RefreshEntities draws such units before the statics rather than after them.
    auto unit = [&](const char* name, bool behind = false) {
        auto* made = dynamic_cast<OMiniGameUnit*>(
            CreateEntity(registry.CreateDefaultMiniGameUnitDesc(name)));
        if (made) {
            made->FrameStep = made->proto->MoveSpeed;
            made->DrawPass = behind;
        }
    };
    picture("sawmillbg.ent");
    if (OMiniGameBG* help = picture("help_sawmill.ent")) {
        help->frozen = true; // the frame's help screen shows the help
        help->ObjectId = OBJECT_HELP;
    }
    for (const char* name :
         {"timebarframe.ent", "woodenframeleft.ent", "woodenframeright.ent", "blackbarupper.ent",
          "blackbarlowerleft.ent", "blackbarlowerright.ent"})
        picture(name);
    // CutTop at the full picture height shows the bar empty; AddResource lowers CutTop by each
    // counted payment, so a bar 100 pixels high shows its lowest 30 rows after 30 wood.
    if (OMiniGameBG* bar = picture("10resourcebar.ent")) {
        bar->ObjectId = OBJECT_WOOD_BAR;
        bar->CutLeft = 0;
        bar->CutTop = bar->proto->picture.GetHeight(); // empty
    }
    // Both halves of the time bar share one role, so DecTimeBar cuts them together.
    for (const char* name : {"timebarbody_left.ent", "timebarbody_right.ent"})
        if (OMiniGameBG* bar = picture(name))
            bar->ObjectId = OBJECT_TIME_BAR;
    for (const char* name :
         {"valuestone1.ent", "valuestone3.ent", "valuestone5.ent", "valuestone7.ent",
          "sawmill_chanim_cutter1.ent", "sawmill_chanim_sawtwins.ent"})
        unit(name);
    unit("saw_disc_anim.ent", true);
    picture("saw_disc_hide.ent");
    picture("saw_body.ent");
    // One shadow for each selected stone; both start hidden and frozen until SetIndicateShadow
    // puts one on a stone.
    for (int objectId : {OBJECT_SHADOW_FIRST, OBJECT_SHADOW_SECOND}) {
        if (OMiniGameBG* shadow = picture("shadow.ent")) {
            shadow->ObjectId = objectId;
            shadow->Alpha = 0;
            shadow->frozen = true;
        }
    }
}

// Works row by row, each row from the right column to the left, and places each stone at its
// cell's square, shifted by the layer's offset and raised by its Depth: with Depth -4 per layer,
// layer 2 sits 8 pixels above layer 0. Cells with no stone file are passed over and keep their old
// id.
bool OSawMillWorld::ShowLayer(sLayer* layer) {
    if (!layer || layer->Skip)
        return false;
    for (int row = 0; row < SAWMILL_ROWS; row++) {
        for (int column = SAWMILL_COLUMNS - 1; column >= 0; column--) {
            const int cell = SAWMILL_COLUMNS * row + column;
            const char* file = StoneEntityFile(layer->Cells[cell]);
            if (!file)
                continue;
            // The id is cleared before the entity is made, so a failed creation leaves no index
            // pointing to an old entity.
            layer->StoneIds[cell] = -1;
            auto desc = gEntityProtoRegistry
                            ? gEntityProtoRegistry->CreateDefaultMiniGameStoneBGDesc(file)
                            : nullptr;
            if (desc)
                desc->position = {
                    float(SAWMILL_LEFT + SAWMILL_CELL_SIZE * column + layer->OffsetX),
                    float(SAWMILL_TOP + SAWMILL_CELL_SIZE * row + layer->Depth + layer->OffsetY),
                    0};
            OEntity* made = CreateEntity(std::move(desc));
            auto* stone = dynamic_cast<OMiniGameStoneBG*>(made);
            // StoneAt only follows ids of 0 or more, so a stone with a negative id could never be
            // reached.
            if (!stone || stone->id < 0) {
                // No stone to show: the cell takes no part in the game.
                RemoveEntityFromDim(made);
                layer->Cells[cell] = STONE_NONE;
                continue;
            }
            stone->Alpha = 0;
            stone->BlendSpeed = 0.02f; // fades in over 50 steps
            layer->StoneIds[cell] = stone->id;
        }
    }
    return true;
}

// Scans the list's slots in order and skips the slots that removal made invalid; the first picture
// with the role is returned.
OMiniGameBG* OSawMillWorld::FindBG(int list, int objectId) {
    ODim<OEntity*>& entities = List(list);
    for (int i = 0; i < entities.count; i++)
        if (entities.IsValid(i))
            if (auto* bg = dynamic_cast<OMiniGameBG*>(entities[i]); bg && bg->ObjectId == objectId)
                return bg;
    return nullptr;
}

// The board's StoneIds gives the index in the stones list. A place out of range, an id of -1 or a
// slot emptied since then all give null, so callers may pass an unset selection of -1.
OMiniGameStoneBG* OSawMillWorld::StoneAt(int layer, int cell) {
    if (layer < 0 || layer >= SAWMILL_LAYERS || cell < 0 || cell >= SAWMILL_CELLS)
        return nullptr;
    const int id = board.Layers[layer].StoneIds[cell];
    ODim<OEntity*>& list = List(stones);
    return id >= 0 && list.IsValid(id) ? static_cast<OMiniGameStoneBG*>(list[id]) : nullptr;
}

// The kingdom is always paid; only counted wood moves the bar. Example: a bar 100 high with CutTop
// 10 that gets 15 wood reaches -5, so it is full, starts empty again at 100, and the 5 past full
// are dropped.
void OSawMillWorld::AddResource(int wood, bool counts) {
    kingdom.Pay(RESOURCE_WOOD, wood);
    if (!counts)
        return;
    OMiniGameBG* bar = FindBG(indicators, OBJECT_WOOD_BAR);
    const float height = bar ? bar->proto->picture.GetHeight() : 0;
    if (!(height > 0))
        return; // a bar of no height would complete at every payment
    bar->CutTop -= float(wood);
    if (bar->CutTop > 0)
        return;
    bar->CutTop = height;
    if (SetCompletePending)
        PaySetComplete(); // the bar filled again before the last one paid
    // The bonus is not paid here but by RefreshEntities, once this effect has run far enough or
    // has stopped.
    SetCompleteEffect = effects.StartEffect(7, FRONT);
    SetCompletePending = true;
    sounds.StartSound(SAWMILL_SOUND_REFILL);
    effects.StartEffect(10, FRONT);
    if (SuperBonusText)
        SuperBonusText->Start();
}

// Pays with counts false, so the bonus never moves the bar and cannot set off another full bar.
void OSawMillWorld::PaySetComplete() {
    effects.StartEffect(8, FRONT);
    SetCompletePending = false;
    SetCompleteEffect = -1;
    AddResource(gMiniGameIni.Sawmill.SetComplete, false);
}

// Also paid uncounted: the time bonus leaves the wood bar where it is.
void OSawMillWorld::TimeBonus() {
    if (TimeBonusText)
        TimeBonusText->Start();
    effects.StartEffect(10, FRONT);
    sounds.StartSound(SAWMILL_SOUND_REFILL);
    AddResource(gMiniGameIni.Sawmill.SetClearedInTimeBonus, false);
}

void OSawMillWorld::NoMoreMove() {
    if (NoMovesText)
        NoMovesText->Start();
}

void OSawMillWorld::TimeOut() {
    if (TimeOutText)
        TimeOutText->Start();
}

void OSawMillWorld::StartNewGame() {
    sounds.StartSound(SAWMILL_SOUND_SET_IN);
}

// Stones flying to the saw still count, because only a nonzero Gravity marks a stone as leaving;
// frozen stones are left out.
int OSawMillWorld::SumStones() {
    int count = 0;
    ForEach(stones, [&](OEntity* entity) {
        auto* stone = static_cast<OMiniGameStoneBG*>(entity);
        if (!stone->frozen && stone->Gravity == 0)
            count++;
    });
    return count;
}

bool OSawMillWorld::ExistStone() {
    bool exists = false;
    ForEach(stones, [&](OEntity* entity) { exists = exists || !entity->frozen; });
    return exists;
}

bool OSawMillWorld::IsShowingRewardText() const {
    for (const OMiniGameRewardTxt* text : {TimeBonusText, SuperBonusText, TimeOutText, NoMovesText})
        if (text && text->Active)
            return true;
    return false;
}

// Only the first resting stone in list order decides; an alpha below 1 means it has not yet fully
// faded in.
bool OSawMillWorld::Init() {
    ODim<OEntity*>& list = List(stones);
    for (int i = 0; i < list.count; i++) {
        if (!list.IsValid(i))
            continue;
        auto* stone = static_cast<OMiniGameStoneBG*>(list[i]);
        if (!stone->frozen && !stone->Moving && stone->Gravity == 0)
            return stone->Alpha < 1;
    }
    return true;
}

// Example: a picture 200 high with pixels 50 gets CutTop 150 and shows its lowest 50 rows; pixels
// 0 hides it completely.
void OSawMillWorld::DecTimeBar(int pixels) {
    ForEach(statics, [pixels](OEntity* entity) {
        auto* bar = static_cast<OMiniGameBG*>(entity);
        if (bar->ObjectId != OBJECT_TIME_BAR)
            return;
        bar->CutLeft = 0;
        bar->CutTop = bar->proto->picture.GetHeight() - float(pixels);
    });
}

void OSawMillWorld::PauseEntities(bool pause) {
    PauseAllButHelp(pause, OBJECT_HELP);
}

void OSawMillWorld::RenderList(int list) {
    ForEach(list, [](OEntity* entity) { entity->Render(); });
}

// This is checked before drawing and only while not paused, so a paused game holds the full-bar
// bonus back until play resumes.
void OSawMillWorld::RefreshEntities() {
    if (!IsPaused() && SetCompletePending &&
        (!effects.IsMoving(SetCompleteEffect) ||
         effects.GetPosition(SetCompleteEffect) >= SET_COMPLETE_AT))
        PaySetComplete();
    // The help picture is skipped here and drawn last of all.
    ForEach(backgrounds, [](OEntity* entity) {
        if (static_cast<OMiniGameBG*>(entity)->ObjectId != OBJECT_HELP)
            entity->Render();
    });
    ForEach(units, [](OEntity* entity) {
        if (static_cast<OMiniGameUnit*>(entity)->DrawPass)
            entity->Render();
    });
    effects.RenderEffect(BEHIND);
    RenderList(statics);
    RenderList(animBackgrounds);
    ForEach(units, [](OEntity* entity) {
        if (!static_cast<OMiniGameUnit*>(entity)->DrawPass)
            entity->Render();
    });
    // Only resting stones are drawn here; RefreshStones draws the flying ones on top of them.
    ForEach(stones, [](OEntity* entity) {
        if (!static_cast<OMiniGameStoneBG*>(entity)->Moving)
            entity->Render();
    });
    RefreshStones();
    RenderList(indicators);
    RenderList(logos);
    RenderList(logoFades);
    RenderRewardTexts();
    effects.RenderEffect(FRONT);
    if (OMiniGameBG* help = FindBG(backgrounds, OBJECT_HELP))
        help->Render(); // frozen: shows nothing
}

// Each finished stone leaves the list. A stone without Gravity has finished its flight to the saw
// and plays the saw's effects first; a falling stone simply goes.
void OSawMillWorld::RefreshStones() {
    ForEach(stones, [this](OEntity* entity) {
        auto* stone = static_cast<OMiniGameStoneBG*>(entity);
        if (stone->Moving)
            stone->Render();
        if (stone->Gravity != 0 && stone->position.y >= FADE_OUT_Y)
            stone->BlendSpeed = -0.02f;
        if (!stone->Finished)
            return;
        if (stone->Gravity == 0)
            StartEffectStoneOnDisc(stone); // its curve ended on the saw
        RemoveEntityFromDim(stone);
    });
}
