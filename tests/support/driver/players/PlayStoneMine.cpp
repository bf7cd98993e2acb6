// The stone mine's player: in play, with the cart standing, it moves the mouse so that the cart
// stands under the falling stone worth catching that comes down first (white rocks, gems and
// bonuses; heavy rocks it neither seeks nor shuns), else under the ball coming down; with the
// ball lying on the cart and nothing worth catching on its way down, it clicks under the lowest
// stone still lodged, which shoots the ball up that column. A move is made every frame, so the
// cart's last move is its move of that frame (a ball that bounces off a still cart goes back the
// way it came). Readings: `level` (the level file drawn last), `damage` (the cart body's damage
// frame, `none` without a standing cart), `ball` (0 on the cart, 1 flying, 2 gone) and `stones`
// (the stones of the level still shown).

#include "MiniGamePlayers.h"
#include "OStoneMineGame.h"
#include "StoneMineCart.h"
#include "StoneMineRules.h"

#include <optional>
#include <string>

namespace {

// The height of the mouse for the cart's moves and the launch: far from the buttons' circles.
constexpr float MOUSE_Y = 300;

bool Wanted(int kind) {
    switch (StoneCatchOf(kind)) {
    case CATCH_PASSES:
    case CATCH_DAMAGES:
        return false;
    default:
        return true;
    }
}

sMineFalling Moving(const OMiniGameBG& entity) {
    return sMineFalling{{entity.position.x, entity.position.y},
                        {entity.SpeedX, entity.SpeedY},
                        entity.Gravity,
                        entity.proto ? entity.proto->Pivot.x : 0,
                        entity.proto ? entity.proto->picture.GetWidth() : 0};
}

OStoneMineGameLogic* Logic(OMiniGame& game) {
    auto* mine = dynamic_cast<OStoneMineGame*>(&game);
    return mine && mine->logic ? &mine->GameLogic() : nullptr;
}

} // namespace

std::optional<PlayerGesture> PlayStoneMine(OMiniGame& game) {
    OStoneMineGameLogic* logic = Logic(game);
    OStoneMineWorld* world = logic ? logic->world.get() : nullptr;
    if (!world || logic->state != OMiniGameLogic::STATE_PLAY || world->IsPaused())
        return std::nullopt;
    const OMiniGameUnit* body = world->CoachPart(OStoneMineWorld::PART_BODY);
    if (!body || !body->proto || body->Tag1 == OStoneMineWorld::MARK_FALLING_APART)
        return std::nullopt;
    sMineScene scene;
    scene.cartX = body->position.x;
    scene.cartLeft = float(world->CalcNewPosX(0));
    scene.cartRight = float(world->CalcNewPosX(float(STONEMINE_WIDTH)));
    scene.cartTop = body->position.y - body->proto->Pivot.y;
    scene.screenWidth = float(STONEMINE_WIDTH);
    scene.leftWall = BALL_LEFT_WALL;
    scene.rightWall = BALL_RIGHT_WALL;
    if (const OMiniGameBG* ball = world->Ball(); ball && ball->proto) {
        scene.ballOnCart = logic->BallState == OStoneMineGameLogic::BALL_ON_CART;
        if (logic->BallState == OStoneMineGameLogic::BALL_FLYING)
            scene.ballFlying = Moving(*ball);
        scene.ballMeetY = scene.cartTop - ball->proto->Pivot.y;
    }
    world->Each<OMiniGameBG>(world->stones, [&scene](OMiniGameBG* stone) {
        if (stone->frozen || !stone->proto)
            return;
        if (stone->TravelState == OStoneMineWorld::STONE_LODGED)
            scene.lodged.push_back({stone->position.x, stone->position.y});
        else if (stone->TravelState == OStoneMineWorld::STONE_FALLING &&
                 Wanted(stone->proto->MatchID))
            scene.wanted.push_back(Moving(*stone));
    });
    const sCartChoice choice = StoneMineCart(scene);
    return PlayerGesture{choice.launch ? PlayerGesture::Click : PlayerGesture::Move,
                         OnWindow(game, pos2{choice.x, MOUSE_Y}),
                         {}};
}

std::optional<std::string> ReadStoneMine(OMiniGame& game, std::string_view name) {
    OStoneMineGameLogic* logic = Logic(game);
    OStoneMineWorld* world = logic ? logic->world.get() : nullptr;
    if (!world)
        return std::nullopt;
    if (name == "level")
        return std::to_string(logic->LastLevel);
    if (name == "ball")
        return std::to_string(logic->BallState);
    if (name == "damage") {
        const OMiniGameUnit* body = world->CoachPart(OStoneMineWorld::PART_BODY);
        if (!body || body->Tag1 == OStoneMineWorld::MARK_FALLING_APART)
            return std::string("none");
        return std::to_string(int(body->Frame));
    }
    if (name == "stones") {
        int total = 0, landedBonuses = 0, lodged = 0;
        world->SumStone(total, landedBonuses, lodged);
        return std::to_string(total);
    }
    return std::nullopt;
}
