// A building's state, its tick, construction and completion, orbs, pirates and positions.

#include "OBuilding.h"

#include "IRunningGame.h"
#include "IWorld.h"
#include "KMiscTools.h"
#include "KRandom.h"
#include "OBuildingProto.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OParticleFrame.h"
#include "OProfile.h"
#include "OSound.h"
#include "OTavernQueue.h"
#include "OUnit.h"

namespace {

// Where the palace's firework goes up.
constexpr pos2 kFireworkAt{404, 219};
// Ticks after which a finished vortex building goes out.
constexpr int kWortexLifetime = 1000;
// The frame rate of the animations, in frames per tick.
constexpr float kAnimationStep = 0.24f;

// A negative effect index means the prototype has no such effect; the handle then stays -1, so
// callers that test for -1 try again on the next tick.
int StartEffect(int effect, pos2 at) {
    if (effect < 0)
        return -1;
    return gParticleFrame.StartParticle(unsigned(effect), at, PARTICLE_GROUP_WORLD);
}

void PlaySlot(eSoundSlot slot) {
    gSound.Play(gSound.slots[slot], false);
}

// With no running game, no script event is sent.
void CallEvent(const std::string& name) {
    if (gRunningGame)
        gRunningGame->CallEventFunction(name.c_str());
}

// Advances a frame counter; back to 0 once it reaches count.
void Advance(float& frame, float step, size_t count) {
    // For example, with 4 frames and a step of 0.24, frame 3.84 becomes 4.08 and wraps to 0; the
    // fraction past the end is dropped.
    frame += step;
    if (frame >= float(count))
        frame = 0;
}

// Swings a blink value between 0 and 1, turning at either end.
void Swing(float& value, float& speed) {
    // For example, with speed 0.02, value 0.99 becomes 1.01, is clamped to 1, and the speed
    // becomes -0.02, so the value falls on the next call.
    value += speed;
    if (value >= 1) {
        value = 1;
        speed = -speed;
    } else if (value <= 0) {
        value = 0;
        speed = -speed;
    }
}

// The message a mini-game view shows when a building of the type completes; null for none.
const char* CompletedMessage(int type, bool farm) {
    // Type 3 serves both houses and farms; the caller passes hasTrees as `farm`.
    switch (type) {
    case 1:
        return "mg_building_completed_sawmill";
    case 2:
        return "mg_building_completed_goldmine";
    case 3:
        return farm ? "mg_building_completed_farm" : "mg_building_completed_house";
    case 4:
        return "mg_building_completed_watermill";
    case 5:
        return "mg_building_completed_tavern";
    case 6:
        return "mg_building_completed_quarry";
    case 7:
        return "mg_building_completed_windmill";
    default:
        return nullptr;
    }
}

} // namespace

// --- The curve

pos2 OBuilding::sSplineData::PointAt(float u) const {
    // The spline helper takes the end points first and the two control points after them; its
    // result is converted to floats.
    KPoint out{};
    KSpline().getPoint(&out, start.x, start.y, end.x, end.y, control1.x, control1.y, control2.x,
                       control2.y, u);
    return {float(out.x), float(out.y)};
}

// --- Life

OBuilding::OBuilding() : growthJitter(float(KRandom::next() % 25)) {
    kind = ENTITY_BUILDING;
}

OBuilding::~OBuilding() {
    for (int* handle : {&chimneyParticle, &splineParticle, &pirateParticle, &buildStartParticle,
                        &dustParticle1, &dustParticle2})
        gParticleFrame.KillParticle(*handle);
}

void OBuilding::Create(const OEntityDesc* desc, IWorld* inWorld) {
    proto = static_cast<OBuildingProto*>(desc->proto);
    const pos3& at = desc->position;
    // An all-zero position means the description gives none, so the pivot is placed at the window
    // position plus the prototype's pivot offset, which makes Base() equal WindowPos.
    if (at.x == 0 && at.y == 0 && at.z == 0) {
        const pos2 pivot = proto ? proto->Positions[BPOS_PIVOT] : pos2{};
        position = {desc->WindowPos.x + pivot.x, desc->WindowPos.y + pivot.y, 0};
    } else {
        position = at;
    }
    const bool special = proto && (proto->SpecialBuilding || proto->SpecialWortex);
    frozen = !special;
    if (proto && proto->SpecialWortex)
        gProfile.SpecialWortexPresent = true;
    // Only a building description carries a script name and number; any other description leaves
    // both at their defaults.
    if (const auto* building = dynamic_cast<const OBuildingDesc*>(desc)) {
        ScriptName = building->ScriptName;
        BuildingNumber = int(building->BuildingNumber);
    }
    // Without a world the building gets no slot and its id is -1.
    id = inWorld ? inWorld->AddEntityToDim(this) : -1;
    world = inWorld;
}

void OBuilding::KillParticles() {
    for (int* handle : {&chimneyParticle, &splineParticle, &pirateParticle, &buildStartParticle,
                        &dustParticle1, &dustParticle2, &wortexParticle, &completedParticle})
        gParticleFrame.KillParticle(*handle);
}

// --- Positions

pos2 OBuilding::Base() const {
    const pos2 pivot = proto ? proto->Positions[BPOS_PIVOT] : pos2{};
    return {position.x - pivot.x, position.y - pivot.y};
}

// An index out of range, or a missing prototype, returns the base without marking anything. Every
// valid call marks the position occupied, including the calls the tick makes for the chimney and
// the pivot.
pos2 OBuilding::GetPos(unsigned int index) {
    const pos2 base = Base();
    if (index >= unsigned(POS_COUNT) || !proto)
        return base;
    occupied[index] = true;
    return {base.x + proto->Positions[index].x, base.y + proto->Positions[index].y};
}

// A start at or past 50 finds nothing and returns -1.
int OBuilding::GetFirstFreePosIdx(unsigned int start) const {
    for (unsigned i = start; i < unsigned(POS_COUNT); i++) {
        if (!occupied[i])
            return int(i);
    }
    return -1;
}

void OBuilding::ReleasePosByIdx(unsigned int index) {
    if (index < unsigned(POS_COUNT))
        occupied[index] = false;
}

// --- The tick

void OBuilding::GameRefresh() {
    if (!proto)
        return;
    // A frozen ordinary building is reset to 0 percent and its effects are killed on every tick,
    // so it shows nothing until an order un-freezes it. Special and vortex buildings keep their
    // percent.
    if (frozen) {
        if (!proto->SpecialBuilding && !proto->SpecialWortex)
            percent = 0;
        KillParticles();
        return;
    }
    RefreshEffects();
    RefreshPalaceDust();
    Grow();
    // Construction stops while the screen saver runs. For example, 2 workers of 4 Builders with
    // ConstructionTime 100 give 0.5 × 1 / 50 = 0.01 per tick, which is 0.5 percent a second at 50
    // ticks a second.
    if (percent < 100 && !gProfile.ScreenSaverActive) {
        // `started` makes the start event go out only once, even though the percent stays at 0
        // until a builder works.
        if (percent == 0 && !started) {
            started = true;
            CallEvent(Format("OnBuildingStarted_%s", ScriptName.c_str()));
        }
        const float rate = float(workers) / float(proto->Builders) *
                           (100.0f / float(proto->ConstructionTime)) / 50.0f;
        SetConstructionPercent(percent + rate);
    }
    RefreshSpecial();
    // The animation holds still while the pirates' effect runs or water is short.
    if (!proto->animSprites.sprites.empty() && !pirateEffectOn && !warnWater)
        Advance(animFrame, kAnimationStep, proto->animSprites.sprites.size());
    if (proto->isPalace && !proto->palaceFrames.sprites.empty())
        Advance(animFrame, kAnimationStep, proto->palaceFrames.sprites.size());
    RefreshPirates();
    if (warnWater || warnPirates || warnMeal || warnFlour)
        Swing(warningBlink, warningBlinkSpeed);
    RefreshOrb();
}

void OBuilding::RefreshEffects() {
    const bool special = proto->SpecialBuilding || proto->SpecialWortex;
    // The chimney effect starts only once the building is complete, and only while no chimney
    // handle runs.
    if (proto->HasPosition(BPOS_CHIMNEY) && chimneyParticle == -1 && percent == 100)
        chimneyParticle = StartEffect(proto->chimneyEffect, GetPos(BPOS_CHIMNEY));
    if (!special && buildStartParticle == -1 && percent == 0) {
        buildStartParticle = StartEffect(proto->buildStartEffect, GetPos(BPOS_PIVOT));
        // The sound goes with the effect: without it the start would sound on every tick.
        if (buildStartParticle != -1)
            PlaySlot(SOUND_BUILD_START);
    }
    if (percent == 100) {
        // On the first complete tick, a vortex building starts its effect; after 1000 complete
        // ticks it freezes, and the next tick kills its effects.
        if (proto->SpecialWortex) {
            if (wortexTicks == 0)
                wortexParticle = StartEffect(proto->wortexEffect, GetPos(BPOS_PIVOT));
            if (++wortexTicks >= kWortexLifetime)
                Freeze(true);
        }
        // The build-start effect is removed once it has played out after completion.
        if (buildStartParticle != -1 && gParticleFrame.IsParticleFinished(buildStartParticle))
            gParticleFrame.KillParticle(buildStartParticle);
    }
}

void OBuilding::RefreshPalaceDust() {
    if (!proto->isPalace)
        return;
    // Finished dust effects are killed, so that their handles become free and new dust can start.
    for (int* dust : {&dustParticle1, &dustParticle2}) {
        if (*dust != -1 && gParticleFrame.IsParticleFinished(*dust))
            gParticleFrame.KillParticle(*dust);
    }
    if (!(percent > 1 && percent < 100))
        return;
    if (dustParticle1 == -1) {
        // Two of the five random values pick the left spot and three pick the right one.
        const int spot = KRandom::next() % 5;
        dustParticle1 =
            StartEffect(proto->palaceDustEffect, spot < 2 ? pos2{263, 412} : pos2{545, 414});
    }
    // The second dust cloud starts only from palace phase 2 on, or past 30 percent. It is spread
    // over three spots, in shares of 2, 1 and 2 out of 5.
    if (dustParticle2 == -1 && (gProfile.Buildings.PalacePhase >= 2 || percent > 30)) {
        const int spot = KRandom::next() % 5;
        const pos2 at = spot < 2 ? pos2{334, 442} : spot == 2 ? pos2{405, 449} : pos2{490, 434};
        dustParticle2 = StartEffect(proto->palaceDustEffect, at);
    }
}

void OBuilding::Grow() {
    // Gardens and trees grow only on a complete building or one with trees, and pause while
    // pirates or water shortage hold it.
    if (!(percent == 100 || proto->hasTrees) || pirateEffectOn || warnWater)
        return;
    const size_t gardens = proto->gardenSprites.sprites.size();
    if (gardens > 0 && percent == 100) {
        // The windmill's garden turns a frame every 750 ticks. Other gardens turn one every 2500
        // ticks with jitter 0 (0.02 / 50 = 0.0004 a tick), and up to 3700 ticks with jitter 24.
        const float step = proto->miniGameType == 7 ? 1.0f / 750 : 0.02f / (growthJitter + 50);
        Advance(gardenFrame, step, gardens);
    }
    const size_t trees = proto->treeSprites.sprites.size();
    if (trees > 0)
        Advance(treeFrame, 0.02f / (growthJitter + 75), trees);
}

// A special building shows one stage per third of construction and freezes at 100. It also
// freezes, back at stage 0, when the prototype has fewer stage sprites than the stage reached.
void OBuilding::RefreshSpecial() {
    if (!proto->SpecialBuilding)
        return;
    if (percent <= 33)
        specialPhase = 0;
    else if (percent <= 66)
        specialPhase = 1;
    else if (percent < 100)
        specialPhase = 2;
    else
        Freeze(true);
    if (specialPhase >= float(proto->specialSprites.sprites.size())) {
        specialPhase = 0;
        Freeze(true);
    }
}

void OBuilding::RefreshPirates() {
    if (!pirated)
        return;
    // At 0.004 a tick the flight takes 250 ticks. The flying effect follows the curve's point, and
    // the pending flag starts the building's effect once the flight ends.
    if (spline.t < 1) {
        spline.t += SPLINE_STEP;
        spline.point = spline.PointAt(spline.t);
        gParticleFrame.SetPosition(splineParticle, spline.point);
    }
    if (spline.t >= 1 && pirateEffectPending) {
        pirateEffectPending = false;
        StartBuildingParticle();
    }
}

void OBuilding::RefreshOrb() {
    if (productionTicks <= 0 || gProfile.ScreenSaverActive)
        return;
    // The blink speed doubles when 750, 500 and 250 ticks are left, so the orb flashes faster as
    // its time runs out.
    if (productionTicks == 750 || productionTicks == 500 || productionTicks == 250)
        productionBlinkSpeed *= 2;
    Swing(productionBlink, productionBlinkSpeed);
    // The countdown goes on without a running game, but yields need the game's clock.
    productionTicks--;
    if (!gRunningGame)
        return;
    const uint64_t tick = gRunningGame->GetTick();
    sResources& stock = gProfile.Resources;
    // Yields come every 50th tick of the game clock, not of the orb, so the first yield may come
    // up to 49 ticks after the orb starts. The resource depends on the building's mini-game type,
    // not on the orb's type.
    if (tick % 50 == 0) {
        const int yield = gProfile.OrbYield;
        switch (proto->miniGameType) {
        case 1:
            stock.Add(RESOURCE_WOOD, yield);
            break;
        case 2:
            stock.Add(RESOURCE_GOLD, yield);
            break;
        case 3:
            // A farm short of water yields 3 meal instead of the orb's yield.
            stock.Add(RESOURCE_MEAL, warnWater ? 3 : yield);
            break;
        case 4:
            stock.Add(RESOURCE_WATER, yield);
            break;
        case 6:
            stock.Add(RESOURCE_STONE, yield);
            break;
        case 7:
            stock.Add(RESOURCE_FLOUR, yield);
            break;
        default:
            break;
        }
    }
    // Every 250 ticks a working tavern feeds one queued guest, but only when the stock covers both
    // the meal and the flour price.
    if (tick % 250 == 0 && proto->miniGameType == 5 && gProfile.People.TavernQueueCount > 0) {
        // One guest fed at the tavern's price.
        const sResourceCost meal = sResourceCost{}
                                       .With(RESOURCE_MEAL, gProfile.TavernMealCost)
                                       .With(RESOURCE_FLOUR, gProfile.TavernFlourCost);
        if (stock.CanAfford(meal)) {
            FeedTavernQueue(gProfile, world);
            stock.Pay(meal);
        }
    }
}

// --- Construction

void OBuilding::SetConstructionPercent(float value) {
    if (!proto)
        return;
    // The completion sound plays only when the percent crosses 100 from between 0 and 100. An
    // order that starts at 0 and jumps to 100, or one that starts at 100, completes silently.
    const bool sound = value >= 100 && percent < 100 && percent != 0;
    percent = value;
    if (value < 100)
        return;
    OProfile::sBuildings& built = gProfile.Buildings;
    // The counter rises only for the palace. On its first four completions the percent starts over
    // at 0 for the next phase; the fifth goes to the else branch, which clamps the percent to 100
    // (for example 100.3 becomes 100) and sends the builders away.
    if (proto->isPalace && ++built.PalacePhasesBuilt <= 4) {
        // The next phase starts at once with the same builders.
        if (++built.PalacePhase >= 5)
            built.PalaceFinished = true;
        percent = 0;
    } else {
        workers = 0;
        percent = 100;
    }
    Complete(sound);
}

void OBuilding::BringInhabitants(int manJob) {
    if (!world)
        return;
    const pos2 entrance = GetPos(BPOS_ENTRANCE);
    const sEntityIdentifier self{ENTITY_BUILDING, id};
    OProfile::sPeople& people = gProfile.People;
    // The counters rise only for the people actually made. Both start hidden at the entrance, with
    // this building as their home.
    if (OUnit* man = world->CreateUnit("man.ent", {entrance.x, entrance.y, 0})) {
        man->home = self;
        man->SetJob(eJobState(manJob), self);
        man->visible = false;
        people.Males++;
        people.Adults++;
        // In the first mission the man starts with a satiety of 20 to 34.
        if (gProfile.Mission == 1)
            man->satiety = float(20 + KRandom::next() % 15);
    }
    if (OUnit* woman = world->CreateUnit("woman.ent", {entrance.x, entrance.y, 0})) {
        woman->home = self;
        woman->SetJob(JOB_HOUSE_INSIDE_WELCOME, self);
        woman->visible = false;
        people.Females++;
        people.Adults++;
    }
}

void OBuilding::Complete(bool sound) {
    OProfile::sBuildings& built = gProfile.Buildings;
    // A palace phase is silent except the fifth, whose completion plays the palace's own sound.
    if (sound && !proto->isPalace)
        PlaySlot(SOUND_BUILD_FINISHED);
    else if (sound && built.PalacePhasesBuilt == 5)
        PlaySlot(SOUND_PALACE_FINISHED);

    const sEntityIdentifier self{ENTITY_BUILDING, id};
    // Only the first matching case applies: houses by prototype name, then farms (hasTrees), then
    // the script name "Special", the tavern, the windmill (two jobs) and the sawmill (one job).
    if (proto->name == "house.ent") {
        BringInhabitants(JOB_HOUSE_GARDEN_WELCOME);
        bool* completed[] = {&built.House01Completed, &built.House02Completed,
                             &built.House03Completed, &built.House04Completed};
        // Only numbers 1 to 4 set a house flag.
        if (BuildingNumber >= 1 && BuildingNumber <= 4)
            *completed[BuildingNumber - 1] = true;
    } else if (proto->hasTrees) {
        BringInhabitants(JOB_UNEMPLOYED_WELCOME);
    } else if (ScriptName == "Special") {
        built.SpecialBuildingCompleted = true;
    } else if (proto->miniGameType == 5) {
        built.TavernCompleted = true;
    } else if (proto->miniGameType == 7) {
        built.WindMillCompleted = true;
        if (world) {
            world->AddNewJob(JOB_WINDMILL, self, false);
            world->AddNewJob(JOB_WINDMILL, self, false);
        }
    } else if (proto->miniGameType == 1 && world) {
        world->AddNewJob(JOB_SAWMILL, self, false);
    }

    if (proto->isPalace) {
        // For example, script name X after its third phase sends "OnBuildingCompleted_XPhase03".
        // The palace shows no message strip.
        CallEvent(Format("OnBuildingCompleted_%sPhase%02u", ScriptName.c_str(),
                         unsigned(built.PalacePhasesBuilt)));
        return;
    }
    CallEvent(Format("OnBuildingCompleted_%s", ScriptName.c_str()));
    const char* message = CompletedMessage(proto->miniGameType, proto->hasTrees);
    if (message && gRunningGame)
        gRunningGame->ShowMiniGameMessageStrip(message);
}

// --- Orbs

bool OBuilding::IsLocked() const {
    // Types outside 1 to 7 are never locked; without a running game every type from 1 to 7 is
    // locked.
    const int type = proto ? int(proto->miniGameType) : 0;
    if (type < 1 || type > 7)
        return false;
    return !(gRunningGame && gRunningGame->IsMiniGameActive(type));
}

bool OBuilding::StartOrb(unsigned int type) {
    if (!proto || type < 1 || type > unsigned(OBuildingProto::ORB_COUNT))
        return false;
    const bool secondMission = gProfile.Mission == 2;
    // In the second mission only sawmills (type 1) accept an orb, whether or not they are locked.
    // Otherwise a locked building refuses. A pirated or unfinished building, one without a
    // mini-game, or one whose orb still works refuses too.
    if ((secondMission && proto->miniGameType != 1) || (IsLocked() && !secondMission) || pirated ||
        percent < 100 || proto->miniGameType == 0 || orbType > 0)
        return false;
    // For example, an OrbDuration of 20 gives 1000 ticks. The orb type is only stored here; the
    // building's mini-game type decides what it yields.
    productionTicks = gProfile.OrbDuration * 50;
    orbType = int(type);
    gProfile.MerchantItem.ActiveOrbCount++;
    productionBlink = 0;
    productionBlinkSpeed = 0.02f;
    CallEvent("OnOrbUsed");
    return true;
}

// --- Pirates

void OBuilding::StartPirating(pos2 from, unsigned int pirateNumber) {
    if (pirateNumber < 1 || pirateNumber > unsigned(OBuildingProto::PIRATE_EFFECT_COUNT))
        return;
    pirated = true;
    pirateId = int(pirateNumber);
    spline.start = from;
    spline.end = {position.x, position.y};
    // The control points lie 250 above start's y and 250 below end's y, and the curve ends at the
    // building's pivot.
    spline.control1 = {from.x, from.y + 250};
    spline.control2 = {spline.end.x, spline.end.y - 250};
    spline.t = 0;
    spline.point = spline.PointAt(0);
    StartSplineParticle();
    pirateEffectPending = true;
}

void OBuilding::StartSplineParticle() {
    // An existing handle is moved and restarted, not replaced, so repeated flights reuse one
    // effect.
    if (splineParticle == -1) {
        splineParticle = StartEffect(proto ? proto->pirateSplineEffect : -1, spline.point);
        return;
    }
    gParticleFrame.SetPosition(splineParticle, spline.point);
    gParticleFrame.RestartParticle(splineParticle);
}

void OBuilding::StartBuildingParticle() {
    gParticleFrame.StopParticle(splineParticle);
    // Any earlier pirate effect is killed before the new one, chosen by pirate number (1 to 6),
    // starts at the curve's end.
    gParticleFrame.KillParticle(pirateParticle);
    if (proto && pirateId >= 1 && pirateId <= OBuildingProto::PIRATE_EFFECT_COUNT)
        pirateParticle = StartEffect(proto->pirateBuildingEffects[pirateId - 1], spline.point);
    pirateEffectOn = true;
    PlaySlot(SOUND_PIRATE_REACH_BUILDING);
}

bool OBuilding::StopPirating(int pirateNumber) {
    // A potion whose number is not the pirates' one leaves the building as it is.
    if (pirateNumber != pirateId)
        return false;
    pirated = false;
    spline.t = 0;
    // The effects are stopped, not killed, so their handles stay set for the next flight.
    gParticleFrame.StopParticle(splineParticle);
    gParticleFrame.StopParticle(pirateParticle);
    pirateEffectOn = false;
    PlaySlot(SOUND_PIRATE_CURE_WITH_POTION);
    return true;
}

void OBuilding::PlayPalaceCompletedParticle() {
    // Any earlier firework is killed first. The flag is set even when the effect could not start.
    gParticleFrame.KillParticle(completedParticle);
    completedParticle =
        StartEffect(gParticleFrame.LoadParticlePrototype("palace_completed"), kFireworkAt);
    PlaySlot(SOUND_FIREWORK);
    fireworkStarted = true;
}
