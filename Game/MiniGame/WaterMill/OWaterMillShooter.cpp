// The water mill's shooter: the arrow, the next ball kicked by the frog onto the catapult, and
// the shot's flight, walls and landing.

#include "OWaterMillWorld.h"

#include "OEntityProtoRegistry.h"
#include "WaterMillShot.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double PI = 3.14159265358979323846;
constexpr double RADIANS_PER_DEGREE = 0.017453292;
// The arctangent's rational approximation.
constexpr double ATAN_FACTOR = 0.280872;

// The next ball waits here, less its pivot, beside the frog.
constexpr pos2 WAITING_PLACE{213, 507};
// Its way from the frog to the catapult.
constexpr int CURVE_START_X = 238, CURVE_START_Y = 532;
constexpr int CURVE_END_X = 400, CURVE_END_Y = 572;
constexpr int CURVE_CTRL1_X = 258, CURVE_CTRL1_Y = 512;
constexpr int CURVE_CTRL2_X = 278, CURVE_CTRL2_Y = 512;
constexpr float CURVE_STEP = 0.05f;
// A waiting ball fades in over 40 steps.
constexpr float WAITING_BLEND = 0.025f;
// The catapult's push, and the extra upward push.
constexpr double SHOT_SPEED = 35;
constexpr double SHOT_LIFT = 5;
// A flying ball touches a resting one when their centres are nearer than its width less this.
constexpr float TOUCH_MARGIN = 5;
// A touched ball flashes.
constexpr float TOUCH_ALPHA = 0.6f;

pos2 Pivot(const OMiniGameBG* ball) {
    return ball->proto ? ball->proto->Pivot : pos2{};
}
} // namespace

void OWaterMillWorld::SetArrowAngle(pos2 p) {
    auto* arrow = First<OMiniGameAnimBG>(
        arrows, [p](OMiniGameAnimBG* a) { return !a->frozen && a->position.y > p.y; });
    if (!arrow)
        return;
    const double w = arrow->proto->picture.GetWidth(), h = arrow->proto->picture.GetHeight();
    const double dx = w / 2 + arrow->position.x - p.x;
    const double dy = h / 2 + arrow->position.y - p.y;
    const double z = arrow->position.z;
    const double length = std::sqrt(dx * dx + dy * dy + z * z);
    if (!(length > 0))
        return;
    const double nx = dx / length, ny = dy / length;
    double angle;
    if (std::fabs(nx) > std::fabs(ny)) {
        const double r = ny / nx;
        const double side = dx * dy < 0 ? -1 : 1;
        angle = side * PI / 2 - r / (1 + ATAN_FACTOR * r * r);
    } else {
        const double r = nx / ny;
        angle = r / (1 + ATAN_FACTOR * r * r);
    }
    const float degrees = float(angle / RADIANS_PER_DEGREE);
    arrow->Angle =
        ArrowAngleWithin(degrees, float(arrow->proto->LimitLeft), float(arrow->proto->LimitRight));
}

float OWaterMillWorld::GetArrowAngle() {
    auto* arrow = First<OMiniGameAnimBG>(arrows, [](OMiniGameAnimBG* a) { return !a->frozen; });
    return arrow ? arrow->Angle : 0;
}

void OWaterMillWorld::CreateBall(const char* name) {
    auto* ball = MakeBG(name);
    if (!ball)
        return;
    ball->SpeedX = ball->SpeedY = 0;
    ball->Alpha = 0;
    ball->BlendSpeed = WAITING_BLEND;
    ball->TravelState = BALL_WAITING;
    const pos2 pivot = Pivot(ball);
    ball->SetPos({pivot.x + WAITING_PLACE.x, pivot.y + WAITING_PLACE.y});
}

void OWaterMillWorld::FrogKick() {
    auto waits = [](OMiniGameBG* ball) { return ball->TravelState == BALL_WAITING; };
    OMiniGameBG* waiting = First<OMiniGameBG>(balls, waits);
    const bool talking = First<OMiniGameBG>(balls, [&waits](OMiniGameBG* ball) {
                             return waits(ball) && ball->proto->Score > 0;
                         }) != nullptr;
    Each<OMiniGameUnit>(frogs, [](OMiniGameUnit* frog) { frog->Freeze(true); });
    const int role = talking ? OBJECT_TALKING_FROG : OBJECT_FROG;
    if (auto* frog =
            First<OMiniGameUnit>(frogs, [role](OMiniGameUnit* f) { return f->ObjectId == role; })) {
        frog->Freeze(false);
        frog->NextAnimationFrame();
        frog->StartAnimation();
    }
    // The ball kicked is the one waiting now, whatever slot the next one takes.
    KickedBall = waiting ? waiting->id : -1;
    InitBallSpline();
}

void OWaterMillWorld::InitBallSpline() {
    BallSpline.startX = CURVE_START_X;
    BallSpline.startY = CURVE_START_Y;
    BallSpline.endX = CURVE_END_X;
    BallSpline.endY = CURVE_END_Y;
    BallSpline.ctrl1X = CURVE_CTRL1_X;
    BallSpline.ctrl1Y = CURVE_CTRL1_Y;
    BallSpline.ctrl2X = CURVE_CTRL2_X;
    BallSpline.ctrl2Y = CURVE_CTRL2_Y;
    BallSpline.currentX = CURVE_START_X;
    BallSpline.currentY = CURVE_START_Y;
    BallSpline.t = 0;
    BallSpline.step = CURVE_STEP;
}

void OWaterMillWorld::NextBallSplinePos() {
    if (BallSpline.t >= 1)
        return;
    // The curve runs its course also without a ball (none could be made): the game goes on.
    OMiniGameBG* ball = Ball(KickedBall);
    if (ball && ball->TravelState != BALL_WAITING)
        ball = nullptr;
    BallSpline.t += BallSpline.step;
    if (BallSpline.t >= 1) {
        BallSpline.t = 1;
        KickedBall = -1;
        if (ball)
            ball->TravelState = BALL_READY;
    }
    const pos2 point = BallSpline.Advance(BallSpline.t);
    if (ball)
        ball->SetPos(point);
}

bool OWaterMillWorld::BallStateArrive() const {
    return BallSpline.t < 1;
}

bool OWaterMillWorld::Catapult() {
    OMiniGameBG* ball = First<OMiniGameBG>(
        balls, [](OMiniGameBG* b) { return !b->frozen && b->TravelState == BALL_READY; });
    if (!ball)
        return false;
    const double theta = double(GetArrowAngle()) * RADIANS_PER_DEGREE;
    // A speed of 0 in the file counts as 1.
    const double scrollX = ball->proto->ScrollSpeedX != 0 ? ball->proto->ScrollSpeedX : 1;
    const double scrollY = ball->proto->ScrollSpeedY != 0 ? ball->proto->ScrollSpeedY : 1;
    ball->SpeedX = float(-(std::sin(theta) * SHOT_SPEED) / scrollX);
    ball->SpeedY = float(-(std::cos(theta) * SHOT_SPEED + SHOT_LIFT) / scrollY);
    ball->TravelState = BALL_FLYING;
    sounds.StartSound(WATERMILL_SOUND_SHOT);
    return true;
}

bool OWaterMillWorld::CollisionDetection() {
    if (IsPaused())
        return false;
    OMiniGameBG* ball = First<OMiniGameBG>(
        balls, [](OMiniGameBG* b) { return !b->frozen && b->TravelState == BALL_FLYING; });
    if (!ball)
        return true;
    const pos3 at = ball->position;
    const pos2 pivot = Pivot(ball);
    const float top = at.y - pivot.y;
    const float reach = float(ball->proto->picture.GetWidth()) - TOUCH_MARGIN;
    OMiniGameBG* touched = First<OMiniGameBG>(balls, [&](OMiniGameBG* c) {
        if (c->frozen || c->TravelState != BALL_RESTING || top > c->position.y + Pivot(c).y)
            return false;
        const float dx = at.x - c->position.x, dy = at.y - c->position.y, dz = at.z - c->position.z;
        return dx * dx + dy * dy + dz * dz < reach * reach;
    });
    if (touched)
        touched->Alpha = TOUCH_ALPHA;
    if (!touched && ShotLine(at.y) != 0) {
        if (ShotHitsWall(BallLines, at.x, at.y, pivot.x))
            ball->SpeedX = -ball->SpeedX;
        return false;
    }
    Land(ball, touched);
    return true;
}

void OWaterMillWorld::Land(OMiniGameBG* ball, OMiniGameBG* touched) {
    const pos2 pivot = Pivot(ball);
    const sShotBall shot{ball->position.x, ball->position.y, pivot.x, pivot.y};
    // Untouched, at the top: the ball's own place stands for the touched ball.
    const pos3 c = touched ? touched->position : ball->position;
    const auto cell = LandingCell(BallLines, shot, touched != nullptr, c.x, c.y);
    ball->SpeedX = ball->SpeedY = 0;
    if (!cell) {
        // No free cell near it: it drops like a loose ball.
        ball->TravelState = BALL_RESTING;
        DropBall(ball);
        return;
    }
    const int colour = ball->proto->MatchID;
    sBallCell& landed = BallLines[size_t(cell->Line)].Cells[size_t(cell->Cell)];
    landed.Colour = colour;
    landed.Ball = ball->id;
    ball->SetPos({CellBallX(BallLines, *cell, pivot.x), CellBallY(*cell, pivot.y)});
    ball->TravelState = BALL_RESTING;
    Matching(cell->Cell, cell->Line, eWaterBallType(colour));
    Fallen();
}
