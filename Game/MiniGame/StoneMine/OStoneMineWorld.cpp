/*
 * Builds and draws the stone mine's world. The constructor registers its entity lists; Create and
 * Restart fill them with the background, help picture, cart, miners, counter bar and ball, and
 * CreateStone adds a level's stones and bricks. Effect handles live in entity tags: Tag3 on the
 * cart body holds its lamp, Tag6 on a gem its glow. RemoveAllEntities stops both before the lists
 * are emptied. RefreshEntities draws in a fixed back-to-front order, with the help picture drawn
 * last.
 */
#include "OStoneMineWorld.h"

#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "StoneMineLevels.h"

namespace {

const char* const BACKGROUND = "stoneminebg.ent";
const char* const HELP_PICTURE = "help_stonemine.ent";
const char* const MINERS[] = {"charanim_picaxeguy_01.ent", "charanim_picaxeguy_02.ent",
                              "charanim_picaxeguy_03.ent"};
const char* const COUNTER_BAR = "stonemine_resourcebar.ent";
const char* const BODY = "coach_body_damage.ent";
const char* const WHEEL = "coach_wheel_damage.ent";
const char* const BALL = "ball.ent";

constexpr int EFFECT_LAMP = 0; // on the cart's body, in group 4
constexpr int EFFECT_GLOW = 1; // on a gem
// The lamp's place from the body's top-left corner.
constexpr float LAMP_X = 86, LAMP_Y = 56;
// Where the stone counter is centred.
constexpr pos2 COUNTER_POSITION{401, 47};
// How often the stones forget the glows that have ended, in steps.
constexpr uint64_t GLOW_CHECK_STEPS = 250;

} // namespace

// The ids that AddList returns are what Each and First walk later. The counter text starts at "0".
OStoneMineWorld::OStoneMineWorld(IMiniGameKingdom& kingdom)
    : OMiniGameWorld(MiniGameInfo(MINIGAME_STONEMINE), kingdom) {
    backgrounds = AddList(ENTITY_MINIGAME_BG, COLLECTION_BACKGROUND);
    statics = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
    figures = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_STATIC_ANIM);
    stones = AddList(ENTITY_MINIGAME_BG, COLLECTION_PRODUCTION);
    bricks = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_PRODUCTION);
    logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO);
    logoFades = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
    balls = AddList(ENTITY_MINIGAME_BG, COLLECTION_BALL);
    animBackgrounds = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ANIM_BACKGROUND);
    arrows = AddList(ENTITY_MINIGAME_ANIM_BG, COLLECTION_ARROW);
    coach = AddList(ENTITY_MINIGAME_UNIT, COLLECTION_TRANSPORT);
    StoneText.Create("0", kCol{1, 1, 1, 1}, "japan", 14);
}

OStoneMineWorld::~OStoneMineWorld() {
    RemoveAllEntities();
}

void OStoneMineWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    // The lists are emptied, with their effects stopped, so a repeated Create does not double the
    // entities.
    RemoveAllEntities();
    CreateStandardEntities();
}

void OStoneMineWorld::CreateStandardEntities() {
    MakeBG(BACKGROUND);
    // The help picture starts frozen and carries its object id, so drawing and pausing can tell it
    // apart.
    if (OMiniGameBG* help = MakeBG(HELP_PICTURE)) {
        help->Freeze(true);
        help->ObjectId = OBJECT_HELP_PICTURE;
    }
    // The cart is built before the ball, so CreateBall finds the body and puts the ball at its x.
    CreateCoach();
    for (const char* miner : MINERS)
        MakeUnit(miner);
    MakeBG(COUNTER_BAR);
    CreateBall();
}

// StoneBuildOf decides what a level element becomes: a picture stone lodged in place (with a glow
// when it is a gem), a brick whose animation only hits advance, or nothing.
void OStoneMineWorld::CreateStone(int kind, int x, int y) {
    switch (StoneBuildOf(kind)) {
    case STONE_BUILD_PICTURE:
        if (OMiniGameBG* stone = MakeBG(StoneName(kind))) {
            stone->SetPos({float(x), float(y)});
            stone->position.z = 0;
            stone->TravelState = STONE_LODGED;
            // The glow's handle is kept in Tag6, so DropStone and RemoveAllEntities can stop it
            // and the render keeps it on the stone.
            if (stone->proto && IsGem(stone->proto->MatchID))
                stone->Tag6 = effects.StartEffect(EFFECT_GLOW, PARTICLE_GROUP_MINIGAME_1,
                                                  {float(x), float(y)});
        }
        break;
    case STONE_BUILD_BRICK:
        if (OMiniGameUnit* brick = MakeUnit(StoneName(kind))) {
            brick->SetPos({float(x), float(y)});
            brick->StopAnimation();
        }
        break;
    case STONE_BUILD_NONE:
        break;
    }
}

// A body at (400, 500) with pivot (80, 40) puts its lamp at (406, 516).
pos2 OStoneMineWorld::LampPosition(const OMiniGameUnit& body) const {
    const pos2 pivot = body.proto ? body.proto->Pivot : pos2{};
    return {body.position.x - pivot.x + LAMP_X, body.position.y - pivot.y + LAMP_Y};
}

// Tag2 tells body and wheels apart. The wheels start WHEEL_OFFSET either side of the body, not
// spinning.
void OStoneMineWorld::CreateCoach() {
    if (OMiniGameUnit* body = MakeUnit(BODY)) {
        body->SetPos({BODY_X, BODY_Y});
        body->Tag2 = PART_BODY;
        body->StopAnimation();
        body->Tag3 =
            effects.StartEffect(EFFECT_LAMP, PARTICLE_GROUP_MINIGAME_2, LampPosition(*body));
    }
    const std::pair<int, float> wheels[] = {{PART_LEFT_WHEEL, BODY_X - WHEEL_OFFSET},
                                            {PART_RIGHT_WHEEL, BODY_X + WHEEL_OFFSET}};
    for (const auto& [part, x] : wheels)
        if (OMiniGameUnit* wheel = MakeUnit(WHEEL)) {
            wheel->SetPos({x, WHEEL_Y});
            wheel->Tag2 = part;
            wheel->SpinSpeed = 0;
            wheel->StopAnimation();
        }
}

// The ball rests over the body's current x, or over BODY_X without a body, so Catapult can pick
// it.
void OStoneMineWorld::CreateBall() {
    const OMiniGameUnit* body = CoachPart(PART_BODY);
    if (OMiniGameBG* ball = MakeBG(BALL)) {
        ball->SetPos({body ? body->position.x : BODY_X, BALL_Y});
        ball->SpeedX = ball->SpeedY = 0;
    }
}

OMiniGameUnit* OStoneMineWorld::CoachPart(int part) {
    return First<OMiniGameUnit>(coach, [part](OMiniGameUnit* unit) { return unit->Tag2 == part; });
}

// The live ball is the first unfrozen one; a ball frozen by CoachDie is skipped.
OMiniGameBG* OStoneMineWorld::Ball() {
    return First<OMiniGameBG>(balls, [](OMiniGameBG* ball) { return !ball->frozen; });
}

void OStoneMineWorld::Restart() {
    const OMiniGameUnit* body = CoachPart(PART_BODY);
    // The damage and x are kept only when a body exists and is not falling apart.
    const bool keep = body && body->Tag1 != MARK_FALLING_APART;
    const float damage = keep ? body->Frame : 0;
    const float x = keep ? body->position.x : BODY_X;
    RemoveAllEntities();
    CreateStandardEntities();
    if (!keep)
        return;
    if (OMiniGameUnit* newBody = CoachPart(PART_BODY))
        newBody->Frame = damage;
    // Moving the new cart also carries the resting ball and the arrows, and sets PreviousCoachPos.
    SetCoachPos(int(x));
}

// Effects held in Tag6 and Tag3 are stopped first; then every listed entity is deleted.
void OStoneMineWorld::RemoveAllEntities() {
    Each<OMiniGameBG>(stones, [this](OMiniGameBG* stone) {
        if (stone->Tag6 != -1)
            effects.StopEffect(stone->Tag6);
    });
    Each<OMiniGameUnit>(coach, [this](OMiniGameUnit* part) {
        if (part->Tag3 != -1)
            effects.StopEffect(part->Tag3);
    });
    DeleteListedEntities();
}

void OStoneMineWorld::RefreshEntities() {
    // Back to front: backgrounds other than help, animated backgrounds, miners, group 2 effects
    // (lamp and trails), stones, bricks, statics, cart, arrows, ball, logos, group 1 effects,
    // counter, help.
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* bg) {
        if (bg->ObjectId != OBJECT_HELP_PICTURE)
            bg->Render();
    });
    Each<OMiniGameAnimBG>(animBackgrounds, [](OMiniGameAnimBG* bg) { bg->Render(); });
    Each<OMiniGameUnit>(figures, [](OMiniGameUnit* figure) { figure->Render(); });
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    Each<OMiniGameBG>(stones, [this](OMiniGameBG* stone) {
        stone->Render();
        if (stone->Tag6 != -1)
            effects.SetEffectPosition(stone->Tag6, {stone->position.x, stone->position.y});
    });
    Each<OMiniGameUnit>(bricks, [](OMiniGameUnit* brick) { brick->Render(); });
    Each<OMiniGameBG>(statics, [](OMiniGameBG* bg) {
        bg->Render();
        // A finished static is deleted after its last draw.
        if (bg->Finished)
            bg->Delete();
    });
    RenderCoach();
    Each<OMiniGameAnimBG>(arrows, [](OMiniGameAnimBG* arrow) { arrow->Render(); });
    Each<OMiniGameBG>(balls, [](OMiniGameBG* ball) { ball->Render(); });
    for (int list : {logos, logoFades})
        Each<OMiniGameBG>(list, [](OMiniGameBG* logo) { logo->Render(); });
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);

    StoneText.SetText(Format("%d", kingdom.Stock(RESOURCE_STONE)).c_str());
    StoneText.DrawCenter(COUNTER_POSITION, 1);
    Each<OMiniGameBG>(backgrounds, [](OMiniGameBG* help) {
        if (help->ObjectId != OBJECT_HELP_PICTURE)
            return;
        help->Render();
        // A fading help picture is frozen once it is finished or its alpha reaches 0.
        if (help->BlendSpeed < 0 && (help->Finished || help->Alpha <= 0))
            help->Freeze(true);
    });
    // At step 0 and on every 250th step after it, stones drop glow handles whose particles have
    // ended.
    if (StepCount % GLOW_CHECK_STEPS == 0)
        Each<OMiniGameBG>(stones, [this](OMiniGameBG* stone) {
            if (stone->Tag6 != -1 && effects.IsMiniGameParticleFinished(stone->Tag6))
                stone->Tag6 = -1;
        });
}

// Finished parts are deleted with their lamp stopped; once none is left, IsCoachDie reports the
// coach gone.
void OStoneMineWorld::RenderCoach() {
    Each<OMiniGameUnit>(coach, [this](OMiniGameUnit* part) {
        if (part->Finished) {
            if (part->Tag3 != -1)
                effects.StopEffect(part->Tag3);
            part->Delete();
            return;
        }
        // A whole body that is not swinging from a hit is kept upright.
        if (part->Tag2 == PART_BODY && part->Tag1 != MARK_FALLING_APART && !part->SpinOnce)
            part->Angle = 0;
        part->Render();
    });
}

void OStoneMineWorld::PauseEntities(bool pause) {
    // The help picture's object id is what is left out of the pause.
    PauseAllButHelp(pause, OBJECT_HELP_PICTURE);
}
