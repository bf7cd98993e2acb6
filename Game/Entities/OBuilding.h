#pragma once
// A building of the kingdom (EntityKind 2). Placement puts every building of a mission on the
// map frozen (special buildings excepted); an order un-freezes one and sets its construction
// percent going. Builders raise the percent (workers / Builders × 100 / ConstructionTime per
// second); at 100 the building completes: houses and farms bring a man and a woman, mills ask
// for workers, the script hears of it and the palace goes on to its next phase. A finished
// production building yields its resource by itself while an orb works in it; pirates may take
// a finished building until a potion of their number cures it.
//
// Drawing takes three passes so that people walk in front of the lower part and behind the
// upper part: Render (ground, lower part, gardens, trees, stages, the palace, the progress
// bar), Render2 after the people (upper part, wind-mill sails) and Render3 after the world's
// particles (warning, orb and locked icons, the script's arrow). Render3 also works out the
// four warnings and ends orbs whose time has run out, so it carries game rules: it runs on
// every step the kingdom is shown, whether or not the step is drawn.
//
// Every effect runs in the kingdom world's particle group; callbacks, the clock's tick and the
// mini-game flags come through gRunningGame, and without a running game none of them happens
// (no callback, no yield, every mini-game locked).

#include "OEntity.h"
#include "OSaveReader.h"
#include "OSaveWriter.h"
#include "pos2.h"
#include "pos3.h"
#include "sEntityIdentifier.h"

#include <cstdint>
#include <string>

class OBuildingProto;

class OBuilding : public OEntity {
public:
    static constexpr int POS_COUNT = 50;
    // Ticks of the pirates' flight from the ship to the building: t grows by 1/250 a tick.
    static constexpr float SPLINE_STEP = 0.004f;

    // The curve of the flying pirate effect: a cubic Bézier curve from start to end.
    struct sSplineData {
        pos2 start, end, control1, control2;
        float t = 0;
        pos2 point; // the curve at t

        // The curve at u.
        pos2 PointAt(float u) const;
        // The eleven values in file order; reading stops at the first that does not read.
        bool SaveMissionDuring(OSaveWriter& out) const;
        bool LoadMissionDuring(OSaveReader& in);
    };

    // The progress bar under a building site: a black bar 40 px wide and 3 px high below the
    // pivot, and its done part in green from the left, a whole number of pixels.
    struct sRect {
        float x1, y1, x2, y2;
    };
    struct sBar {
        sRect back, done;
    };
    static sBar ProgressBar(pos2 pivot, float percent);

    // growthJitter is drawn from KRandom (0 to 24).
    OBuilding();
    // Kills the running effects.
    ~OBuilding() override;

    // From an OBuildingDesc: frozen unless special (whatever the description says), the
    // script name and number; a vortex building marks the profile's SpecialWortexPresent.
    void Create(const OEntityDesc* desc, IWorld* world) override;
    void Render() override;
    void GameRefresh() override;
    // The block: the entity's flags, then the building's values (see OBuildingSave.cpp). A
    // block that does not read as written, or whose values are out of range, sets the
    // profile's LoadError.
    void LoadMissionDuring(FILE* file) override;
    void SaveMissionDuring(FILE* file) override;
    virtual void Render2();
    virtual void Render3();

    // Stores the percent; at 100 or more the building completes (see OBuilding.cpp). Called
    // by the tick while below 100 and once by an order with its start percent.
    void SetConstructionPercent(float value);
    // Starts orb-driven production of an orb type (1 to 5); false, with nothing changed, when
    // the building refuses it.
    bool StartOrb(unsigned int type);
    // The building's mini-game (1 to 7) has not been allowed by the script yet.
    bool IsLocked() const;
    // Pirates fly from `from` and take the building; id 1 to 6 names their effect and the
    // potion that cures it.
    void StartPirating(pos2 from, unsigned int pirateNumber);
    // Cures the building when the potion's id is the pirates' one.
    bool StopPirating(int pirateNumber);
    // The flying effect at the curve's present point (restarted when it runs).
    void StartSplineParticle();
    // The pirates' effect on the building, with its sound; the flying one stops.
    void StartBuildingParticle();
    // The palace's firework, once the outro's wizard reaches the palace.
    void PlayPalaceCompletedParticle();
    // The layout point of a named position, which is marked occupied; index below 50.
    pos2 GetPos(unsigned int index);
    // The first position from `start` on that nobody holds; -1 when none.
    int GetFirstFreePosIdx(unsigned int start) const;
    void ReleasePosByIdx(unsigned int index);

    // The picture's top-left corner: the position minus the prototype's pivot.
    pos2 Base() const;

    OBuildingProto* proto = nullptr; // not owned
    pos3 position;                   // the pivot point on the layout
    float animFrame = 0;             // of the animation or the palace's flag frames
    // Given by Create, before the building takes its slot, and by a load, which the world
    // follows with its lookups by name; nothing else changes it.
    std::string ScriptName;
    int chimneyParticle = -1;
    bool canUnfreeze = true; // cleared for good when a farm replaces the house
    float gardenFrame = 0;
    float treeFrame = 0;
    float growthJitter; // lengthens the garden and tree periods
    float specialPhase = 0;
    float percent = 0; // construction, 0 to 100
    int workers = 0;   // builders at work
    bool occupied[POS_COUNT] = {};
    bool started = false; // "OnBuildingStarted_" was sent
    bool pirated = false;
    int pirateId = 0; // 1 to 6 while pirated
    bool pirateEffectPending = false;
    int orbType = 0; // 1 to 5 while an orb works; 0 none
    float productionBlink = 0;
    float warningBlink = 0;
    float productionBlinkSpeed = 0.02f;
    float warningBlinkSpeed = 0.02f;
    int productionTicks = 0; // of orb-driven production left
    float arrowAlpha = 0;
    sSplineData spline;
    int splineParticle = -1;
    int completedParticle = -1;
    int pirateParticle = -1;
    bool pirateEffectOn = false;
    int buildStartParticle = -1;
    int dustParticle1 = -1;
    int dustParticle2 = -1;
    int wortexParticle = -1;
    int wortexTicks = 0;
    int BuildingNumber = 0; // 1 to 4 for houses and farms
    sEntityIdentifier partner;
    int arrowAngle = 0; // degrees
    bool arrowShown = false;
    bool warnWater = false;
    bool warnPirates = false;
    bool warnMeal = false;
    bool warnFlour = false;
    // The palace's firework has started: the happy end begins, whether or not the effect
    // could be shown. Not saved.
    bool fireworkStarted = false;

private:
    // Kills every running effect; each handle becomes -1.
    void KillParticles();
    // Completion: the new people and jobs, the profile's flags, the script and the message.
    void Complete(bool sound);
    void BringInhabitants(int manJob);
    // The tick's steps.
    void RefreshEffects();
    void Grow();
    void RefreshPalaceDust();
    void RefreshSpecial();
    void RefreshPirates();
    void RefreshOrb();
    // Render3's rules.
    void UpdateWarnings();
    void DrawWarnings(pos2 base);
    void DrawOrbIcon(pos2 base);
    void DrawArrow(pos2 base);
    // The first pass for the palace, special and vortex buildings; false: go on with the
    // ordinary drawing.
    bool RenderPalace(pos2 base);
    void RenderOrdinary(pos2 base);
    void RenderProgressBar() const;
    bool LoadBlock(OSaveReader& in);
    // The block over a save archive (OSaveFields.h), for both directions.
    template <typename Archive> bool Fields(Archive& ar);
};
