/*
 * Builds and draws the water mill's world. The constructor registers one entity list per
 * collection. Create clears the lists and rebuilds the scenery, the two notices and the water
 * level. Each refresh first advances the water and the kicked ball, then draws every list in a
 * fixed back-to-front order. The spouts hold particle effect handles in Tag6, so RemoveAllEntities
 * kills those effects before the entities are deleted. The frog's eyelids run their own blink
 * countdown in Tag4.
 */
#include "OWaterMillWorld.h"

#include "KRandom.h"
#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OEntityProtoRegistry.h"
#include "OMiniGameRewardTxt.h"

#include <utility>

namespace {
// Where the two notices of a full well are centred.
constexpr pos2 FIRST_NOTICE_POSITION{400, 235};
constexpr pos2 SECOND_NOTICE_POSITION{400, 285};

// The scenery, in the order it is made.
const char* const BACKGROUNDS[] = {"watermillbg_01.ent", "well.ent"};
const char* const HELP_PICTURE = "help_watermill.ent";
const char* const SPOUT_BACKINGS[] = {"waterback_left_top.ent", "waterback_left_bottom.ent",
                                      "waterback_right_top.ent", "waterback_right_bottom.ent"};
const char* const WATER = "water.ent";
const char* const EYELIDS = "frog_eyelids.ent";
// The spouts and the effect each runs while it flows.
struct sSpout {
    const char* file;
    int effect;
};
const sSpout SPOUTS[] = {{"water_left_top.ent", 2},
                         {"water_left_bottom.ent", 3},
                         {"water_right_top.ent", 4},
                         {"water_right_bottom.ent", 5}};
const char* const FROG = "frog.ent";
const char* const TALKING_FROG = "frog_talk.ent";
const char* const ARROW = "watermill_arrow.ent";

// The talking frog's frame on which it speaks.
constexpr int TALK_FRAME = 2;
// The eyelids stay open for 100 to 299 steps, then close for 8.
constexpr int BLINK_STEPS = 8;
// KRandom::next() % 200 gives 0 to 199, so the wait is 100 to 299 steps.
int NextBlink() {
    return 100 + KRandom::next() % 200;
}
} // namespace

OWaterMillWorld::OWaterMillWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_WATERMILL), kingdom) {
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    units = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    frogs = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_TRANSPORT);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    animBackgrounds = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
    balls = AddList(ENTITY_MINIGAME_BG, COLLECTION_BALL);
    water = AddList(ENTITY_MINIGAME_BG, COLLECTION_WATER);
    arrows = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ARROW);
    InitBallSpline();
    BallSpline.t = 1;
}

// Kills the spouts' effects through their Tag6 handles while the entities still exist, then
// deletes them.
OWaterMillWorld::~OWaterMillWorld() {
    RemoveAllEntities();
}

void OWaterMillWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // SetWaterLevelInit never sets WellFull. A well already above FULL_WELL_Y at creation
    // therefore starts the reward on the first refresh, provided the first notice is not active.
    WellFull = false;
    RemoveAllEntities();
    CreateStandardEntities();
    // The notices outlive repeated Create calls. Only a null pointer is filled again, so a notice
    // that came back null is tried again on each Create.
    if (!firstNotice)
        firstNotice = AddRewardText("mg_wmrw_allfarms1", FIRST_NOTICE_POSITION);
    if (!secondNotice)
        secondNotice = AddRewardText("mg_wmrw_allfarms2", SECOND_NOTICE_POSITION);
    WaterLevel = ClampWaterLevel(kingdom.Stock(RESOURCE_WATER));
    SetWaterLevelInit();
}

void OWaterMillWorld::CreateStandardEntities() {
    for (const char* file : BACKGROUNDS)
        MakeBG(file);
    if (OMiniGameBG* help = MakeBG(HELP_PICTURE)) {
        help->Freeze(true);
        help->ObjectId = OBJECT_HELP_PICTURE;
    }
    for (const char* file : SPOUT_BACKINGS)
        if (OMiniGameBG* backing = MakeBG(file)) {
            backing->TagFlag = true;
            backing->ObjectId = OBJECT_DRY_SPOUT;
        }
    MakeBG(WATER);
    if (OMiniGameBG* eyelids = MakeBG(EYELIDS)) {
        eyelids->ObjectId = OBJECT_EYELIDS;
        eyelids->Tag4 = NextBlink();
    }
    for (const sSpout& spout : SPOUTS)
        if (OMiniGameBG* piece = MakeBG(spout.file)) {
            piece->TagFlag = true;
            // A spout starts fully covered, at its picture height in tenths of a pixel: a 60-pixel
            // picture gives 600.
            piece->Tag8 = piece->proto->picture.GetHeight() * 10;
            // The effect is started and stopped at once so that its handle is kept in Tag6. A
            // handle of -1 makes the spout code skip every effect call for this piece.
            piece->Tag6 = effects.StartEffect(spout.effect, PARTICLE_GROUP_MINIGAME_1);
            if (piece->Tag6 != -1)
                effects.StopEffect(piece->Tag6);
        }
    const std::pair<const char*, int> frogFiles[] = {{FROG, OBJECT_FROG},
                                                     {TALKING_FROG, OBJECT_TALKING_FROG}};
    for (const auto& [file, role] : frogFiles)
        if (auto* frog = MakeUnit(file)) {
            frog->ObjectId = role;
            frog->StopAnimation();
            // Both frogs start with their animation stopped, and the talking frog also starts
            // frozen, which keeps it silent.
            frog->Freeze(role == OBJECT_TALKING_FROG);
        }
    MakeAnimBG(ARROW);
}

void OWaterMillWorld::RemoveAllEntities() {
    Each<OMiniGameBG>(water, [this](OMiniGameBG* piece) {
        if (piece->Tag6 != -1)
            effects.KillEffect(piece->Tag6);
    });
    DeleteListedEntities();
    // The deleted balls' handles are gone, so any kicked-ball handle would point at nothing.
    KickedBall = -1;
}

// The water level and the kicked ball are updated before anything is drawn, so this step's picture
// shows the new state. The order of the lists below is the layering, from back to front.
void OWaterMillWorld::RefreshEntities() {
    SetWaterLevel();
    NextBallSplinePos();

    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId != OBJECT_HELP_PICTURE)
            bg->Render();
    });
    // Side pieces come before the other statics and the water surface, so those draw over them.
    Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        if (bg->TagFlag)
            bg->Render();
    });
    Each<OMiniGameBG>(water, [](OMiniGameBG* piece) {
        if (piece->TagFlag)
            piece->Render();
    });
    Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        if (!bg->TagFlag && bg->ObjectId != OBJECT_EYELIDS)
            bg->Render();
    });
    Each<OMiniGameBG>(water, [](OMiniGameBG* piece) {
        if (!piece->TagFlag)
            piece->Render();
    });
    Each<OMiniGameAnimBG>(animBackgrounds, [](OMiniGameAnimBG* bg) { bg->Render(); });
    Each<OMiniGameUnit>(units, [](OMiniGameUnit* unit) { unit->Render(); });
    Each<OMiniGameAnimBG>(arrows, [](OMiniGameAnimBG* arrow) { arrow->Render(); });

    // A ball is drawn once more in the step it finishes or, while it falls with gravity, reaches
    // BOTTOM_Y, and is then deleted.
    Each<OMiniGameBG>(balls, [](OMiniGameBG* ball) {
        ball->Render();
        if (ball->Finished || (ball->Gravity != 0 && ball->position.y >= BOTTOM_Y))
            ball->Delete();
    });
    Each<OMiniGameUnit>(frogs, [this](OMiniGameUnit* frog) {
        // A hidden frog keeps its frame but says nothing.
        if (!frog->frozen && frog->ObjectId == OBJECT_TALKING_FROG &&
            int(frog->Frame) == TALK_FRAME)
            sounds.StartSound(WATERMILL_SOUND_FROG);
        frog->Render();
    });
    // Drawn after the frogs so the closed eyelids cover the frog's eyes.
    RenderEyelids();

    RenderRewardTexts();
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    for (int list : {logos, logoFades})
        Each<OMiniGameBG>(list, [](OMiniGameBG* logo) { logo->Render(); });
    // The help picture is skipped in the background pass and drawn here last, above the logos and
    // effects.
    if (auto* help = First<OMiniGameBG>(
            backgrounds, [](OMiniGameBG* bg) { return bg->ObjectId == OBJECT_HELP_PICTURE; }))
        help->Render();
}

void OWaterMillWorld::RenderEyelids() {
    OMiniGameBG* eyelids =
        First<OMiniGameBG>(statics, [](OMiniGameBG* bg) { return bg->ObjectId == OBJECT_EYELIDS; });
    if (!eyelids)
        return;
    // Tag4 counts down each step. The lids are drawn while it is 0 to -7, which is 8 steps, and at
    // -8 a new wait is drawn before any render. For example, from 1 the lids show for the next
    // eight steps.
    eyelids->Tag4--;
    if (eyelids->Tag4 <= -BLINK_STEPS)
        eyelids->Tag4 = NextBlink();
    else if (eyelids->Tag4 <= 0)
        eyelids->Render();
}

void OWaterMillWorld::PauseEntities(bool pause) {
    PauseAllButHelp(pause, OBJECT_HELP_PICTURE);
}
