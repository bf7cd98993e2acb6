// The stone mine's cart and ball: moving the cart, the launch, the ball's step against the
// walls, the ceiling, the cart and the bricks, and the cart falling apart.

#include "OStoneMineWorld.h"
#include "SafeInt.h"
#include "StoneMineRules.h"

namespace {

constexpr int EFFECT_BRICK_HIT = 8;
// The wheels turn by this many degrees per pixel the cart moves.
constexpr float WHEEL_TURN = 1.5f;
// A falling-apart cart: the wheels roll off on curves to the ground, the body drops and spins.
constexpr float WHEEL_ROLL_X = 160, WHEEL_ROLL_GROUND = 610, WHEEL_ROLL_STEP = 0.035f;
constexpr float WHEEL_ROLL_SPIN = 5, BODY_DROP = 1.4f, BODY_SPIN = 11;

// The first sprite frame's width is used as the cart picture's width; 0 without a prototype or
// frames.
float FirstFrameWidth(const OMiniGameUnit& unit) {
    if (!unit.proto || unit.proto->frames.sprites.empty())
        return 0;
    return unit.proto->frames.sprites[0]->GetWidth();
}

// The prototype's pivot x serves as the ball's radius; 0 without a prototype.
float Radius(const OMiniGameBG& ball) {
    return ball.proto ? ball.proto->Pivot.x : 0;
}

// The launch speed is BallSpeed of the prototype's ScrollSpeedY, or of 0 without a prototype.
float Speed(const OMiniGameBG& ball) {
    return BallSpeed(ball.proto ? ball.proto->ScrollSpeedY : 0);
}

} // namespace

// Without a body the mouse x is used as it is, made an int by SafeInt. Otherwise CartXForMouse
// fits it from the body's pivot and picture width.
int OStoneMineWorld::CalcNewPosX(float mouseX) {
    const OMiniGameUnit* body = CoachPart(PART_BODY);
    if (!body || !body->proto)
        return SafeInt(mouseX);
    return CartXForMouse(mouseX, body->proto->Pivot.x, FirstFrameWidth(*body));
}

void OStoneMineWorld::SetCoachPos(int x) {
    // Only a ball with no vertical speed, the one resting on the cart, rides along; a flying ball
    // keeps its x.
    Each<OMiniGameBG>(balls, [x](OMiniGameBG* ball) {
        if (ball->SpeedY == 0)
            ball->position.x = float(x);
    });
    Each<OMiniGameAnimBG>(arrows, [x](OMiniGameAnimBG* arrow) { arrow->position.x = float(x); });
    // Parts already falling apart stay on their own curves.
    Each<OMiniGameUnit>(coach, [this, x](OMiniGameUnit* part) {
        if (part->Tag1 == MARK_FALLING_APART)
            return;
        if (part->Tag2 == PART_BODY) {
            // The old position is saved before the move; CoachBallCollision reads the difference
            // to bounce the ball.
            PreviousCoachPos = part->position;
            part->position.x = float(x);
            // Tag3 holds the lamp effect's handle, or -1 when there is none.
            if (part->Tag3 != -1)
                effects.SetEffectPosition(part->Tag3, LampPosition(*part));
            return;
        }
        const float newX =
            part->Tag2 == PART_LEFT_WHEEL ? float(x) - WHEEL_OFFSET : float(x) + WHEEL_OFFSET;
        // Spin follows the distance moved: a wheel moving 10 pixels right gets (old - new) x 1.5 =
        // -15.
        part->SpinSpeed = (part->position.x - newX) * WHEEL_TURN;
        part->position.x = newX;
    });
}

bool OStoneMineWorld::Catapult() {
    // The ball to launch is the first unfrozen one standing still on both axes.
    OMiniGameBG* ball = First<OMiniGameBG>(
        balls, [](OMiniGameBG* b) { return !b->frozen && b->SpeedX == 0 && b->SpeedY == 0; });
    if (!ball)
        return false;
    // A negative y speed sends the ball up, toward the ceiling at y 0.
    ball->SpeedY = -Speed(*ball);
    sounds.StartSound(STONEMINE_SOUND_BOUNCE);
    return true;
}

bool OStoneMineWorld::BallCollisionDetection() {
    OMiniGameBG* ball = Ball();
    if (!ball)
        return false;
    const float r = Radius(*ball);
    // Walls and ceiling only flip a speed component; the position is left as it is.
    if (BallHitsWall(ball->position.x, ball->SpeedX)) {
        ball->SpeedX = -ball->SpeedX;
        sounds.StartSound(STONEMINE_SOUND_BOUNCE);
    }
    if (ball->position.y - r <= 0) {
        ball->SpeedY = -ball->SpeedY;
        sounds.StartSound(STONEMINE_SOUND_BOUNCE);
    }
    // Below BALL_CART_ZONE_Y, bricks and stones are not tested. Past BALL_LOST_Y the ball is
    // deleted and true tells the logic a new ball is needed.
    if (ball->position.y > BALL_CART_ZONE_Y) {
        if (ball->position.y >= BALL_LOST_Y) {
            ball->Delete();
            return true;
        }
        // Only a falling ball bounces off the cart, so one already turned upward is not turned
        // back down while it still overlaps.
        if (ball->SpeedY > 0)
            CoachBallCollision(ball);
        return false;
    }
    // At most one brick is hit per step. First stops at the first brick that BrickCollision
    // reports, and that call has already bounced the ball and damaged or deleted the brick.
    if (OMiniGameUnit* brick = First<OMiniGameUnit>(bricks, [this, ball](OMiniGameUnit* b) {
            return !b->frozen && BrickCollision(b, ball);
        })) {
        effects.StartEffect(EFFECT_BRICK_HIT, PARTICLE_GROUP_MINIGAME_1,
                            {brick->position.x, brick->position.y});
        return false;
    }
    // Only resting stones, with no vertical speed, set the ball off; falling ones let it pass.
    const OMiniGameBG* touched = First<OMiniGameBG>(stones, [ball, r](OMiniGameBG* stone) {
        return !stone->frozen && stone->SpeedY == 0 && stone->proto &&
               Touches(stone->position, stone->proto->Pivot.x, ball->position, r);
    });
    if (!touched)
        return false;
    // The position is copied before Delete so the blast can still be placed there.
    const pos3 blast = ball->position;
    ball->Delete();
    Explosion(blast);
    sounds.StartSound(STONEMINE_SOUND_BLAST);
    return true;
}

bool OStoneMineWorld::CoachBallCollision(OMiniGameBG* ball) {
    const OMiniGameUnit* body = CoachPart(PART_BODY);
    // A cart falling apart, or one missing its body or a prototype, never bounces the ball.
    if (!ball || !ball->proto || !body || !body->proto || body->Tag1 == MARK_FALLING_APART)
        return false;
    const sRect ballRect = BallRect(ball->position.x, ball->position.y, Radius(*ball));
    const sRect bodyRect =
        PivotRect(body->position.x, body->position.y, body->proto->Pivot.x, body->proto->Pivot.y);
    if (!CartMeetsBall(ballRect, bodyRect, Speed(*ball)))
        return false;
    // CartBounceSpeedX works the new horizontal speed out from the body's last move and the old
    // speed; the vertical speed simply flips.
    ball->SpeedX = CartBounceSpeedX(body->position.x - PreviousCoachPos.x, ball->SpeedX);
    ball->SpeedY = -ball->SpeedY;
    sounds.StartSound(STONEMINE_SOUND_BOUNCE);
    return true;
}

bool OStoneMineWorld::BrickCollision(OMiniGameUnit* brick, OMiniGameBG* ball) {
    if (!brick || !brick->proto || !ball)
        return false;
    const sRect ballRect = BallRect(ball->position.x, ball->position.y, Radius(*ball));
    const sRect brickRect = PivotRect(brick->position.x, brick->position.y, brick->proto->Pivot.x,
                                      brick->proto->Pivot.y);
    switch (BrickBounce(ballRect, brickRect, ball->position.x, ball->SpeedX, ball->SpeedY)) {
    case BRICK_NO_HIT:
        return false;
    case BRICK_TURN_Y:
        ball->SpeedY = -ball->SpeedY;
        break;
    case BRICK_TURN_X:
        ball->SpeedX = -ball->SpeedX;
        break;
    }
    // A brick takes hits while it still has a next frame; the hit that finds none deletes it with
    // a blast sound.
    if (brick->NextAnimationFrame()) {
        sounds.StartSound(STONEMINE_SOUND_KNOCK);
    } else {
        brick->Delete();
        sounds.StartSound(STONEMINE_SOUND_BLAST);
    }
    return true;
}

// Sets v on the first arrow whose factor differs. Returns false when there is no arrow or every
// arrow already has v; the speed reset uses that to leave its stone in play.
bool OStoneMineWorld::SetSpeedBonus(float v) {
    OMiniGameAnimBG* arrow =
        First<OMiniGameAnimBG>(arrows, [v](OMiniGameAnimBG* a) { return a->TurnFactor != v; });
    if (!arrow)
        return false;
    arrow->TurnFactor = v;
    return true;
}

void OStoneMineWorld::CoachDie(float stoneX, float cartX) {
    Each<OMiniGameBG>(balls, [](OMiniGameBG* ball) {
        // Only the ball resting on the cart is frozen; a flying ball keeps going and CartBroken
        // waits for it.
        if (!ball->frozen && ball->SpeedY == 0)
            ball->Freeze(true);
    });
    Each<OMiniGameAnimBG>(arrows, [](OMiniGameAnimBG* arrow) { arrow->Delete(); });
    Each<OMiniGameUnit>(coach, [&](OMiniGameUnit* part) {
        if (part->Tag1 == MARK_FALLING_APART)
            return;
        part->Tag1 = MARK_FALLING_APART;
        sSplineMove move;
        const int x = SafeInt(part->position.x), y = SafeInt(part->position.y);
        if (part->Tag2 == PART_BODY) {
            part->ExtraSpeedY = BODY_DROP;
            // A stone left of the cart spins the body by +11; a stone at or right of the cart
            // spins it by -11.
            part->SpinSpeed = stoneX < cartX ? BODY_SPIN : -BODY_SPIN;
            move.step = 0; // only keeps it spinning
            part->StartSpline(&move);
            if (part->Tag3 != -1)
                effects.StopEffect(part->Tag3);
            sounds.StartSound(STONEMINE_SOUND_KILLED);
            return;
        }
        // A left wheel at x 300 ends at x 140, with control points at x 220 and 180.
        const int side = part->Tag2 == PART_LEFT_WHEEL ? -1 : 1;
        move.endX = x + side * int(WHEEL_ROLL_X);
        move.endY = int(WHEEL_ROLL_GROUND);
        move.ctrl1X = x + side * int(WHEEL_ROLL_X / 2);
        move.ctrl1Y = y - int(WHEEL_ROLL_X / 2);
        move.ctrl2X = x + side * int(WHEEL_ROLL_X * 3 / 4);
        move.ctrl2Y = y - int(WHEEL_ROLL_X / 4);
        move.step = WHEEL_ROLL_STEP;
        part->SpinSpeed = WHEEL_ROLL_SPIN;
        part->StartSpline(&move);
    });
}

// Returns COACH_GONE once the coach list holds no unit, clearing the list. Otherwise the first
// part's mark decides; CoachDie marks every part in the same pass.
int OStoneMineWorld::IsCoachDie() {
    OMiniGameUnit* first = First<OMiniGameUnit>(coach, [](OMiniGameUnit*) { return true; });
    if (!first) {
        List(coach).Clear();
        return COACH_GONE;
    }
    return first->Tag1 == MARK_FALLING_APART ? COACH_FALLING_APART : COACH_WHOLE;
}
