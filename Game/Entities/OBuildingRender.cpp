// A building's three drawing passes, and the rules the third carries: the four warnings, the
// end of an orb, the pirates' cure when the palace starts and the script's arrow.
//
// "Base" is the picture's top-left corner (the position minus the pivot). A sprite drawn "with
// its offset" lands at base plus its own in-game offset from the glyph file. Frame indices are
// the float counters truncated (negative counts as 0), and every index is checked against its
// list: a missing picture draws nothing.

#include "OBuilding.h"

#include "IRunningGame.h"
#include "KGraphic.h"
#include "OBuildingProto.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Where the special buildings' empty site shows until the vortex or the palace comes.
constexpr pos2 kSpecialSite{248, 359};
// The palace's ground base, on the layout.
constexpr pos2 kPalaceGroundBase{228, 404};
constexpr float kPi = 3.14159265358979f;

pos2 Plus(pos2 a, pos2 b) {
    return {a.x + b.x, a.y + b.y};
}

size_t FrameIndex(float frame) {
    // Truncates toward zero: 2.7 gives 2, while a negative value or NaN gives 0 because the
    // comparison fails.
    return frame > 0 ? size_t(frame) : 0;
}

// The sprite of a list at a frame counter; null past its end.
OSprite* Frame(const OSprites& list, float frame) {
    const size_t index = FrameIndex(frame);
    return index < list.sprites.size() ? list.sprites[index] : nullptr;
}

void Draw(OSprite& sprite, pos2 at) {
    sprite.BlitAlphaRectF(at, false, false);
}
void Draw(OSprite* sprite, pos2 at) {
    if (sprite)
        Draw(*sprite, at);
}
// With the sprite's own in-game offset.
void DrawWithOffset(OSprite& sprite, pos2 base) {
    Draw(sprite, Plus(base, sprite.ingame));
}
void DrawFaded(OSprite& sprite, pos2 at, float alpha) {
    sprite.BlitAlphaRectFxF(at, 0, 1, alpha, false, false, 0, 0);
}

// Frame 0 of a construction stage; null for a missing or empty stage.
OSprite* StageFrame(const std::vector<std::unique_ptr<OSprites>>& stages, size_t stage) {
    // Covers a stage index past the vector, a null entry, and a stage that found no frames.
    if (stage >= stages.size() || !stages[stage] || stages[stage]->sprites.empty())
        return nullptr;
    return stages[stage]->sprites[0];
}

// The stage a percent shows; the stage count (none) from 100 on.
size_t StageOf(float percent) {
    // Each 20 percent is one stage: 45 gives 2, 99.9 gives 4, and 100 gives 5, which is past the
    // five stages.
    return size_t(unsigned(std::max(percent, 0.0f)) / 20);
}

} // namespace

// --- First pass

void OBuilding::Render() {
    if (!proto)
        return;
    const int palacePhase = gProfile.Buildings.PalacePhase;
    // The empty site shows for a special building while no vortex is present, and for the vortex
    // itself, but only before the palace begins. It is drawn even when the building is frozen.
    if (((proto->SpecialBuilding && !gProfile.SpecialWortexPresent) || proto->SpecialWortex) &&
        palacePhase == 0)
        Draw(proto->brownfieldSprite, kSpecialSite);
    if (frozen)
        return;
    const pos2 base = Base();
    // True means a special building or the vortex has drawn itself completely. The palace returns
    // false, so the ordinary pass still runs for it.
    if (RenderPalace(base))
        return;
    RenderOrdinary(base);
}

bool OBuilding::RenderPalace(pos2 base) {
    const OProfile::sBuildings& built = gProfile.Buildings;
    if (proto->isPalace) {
        DrawWithOffset(
            built.PalacePhasesBuilt < 5 ? proto->brownfieldSprite : proto->greenfieldSprite, base);
        // Each phase under way slides down into place as its percent grows; the offsets add
        // up from step to step.
        struct sPhaseStep {
            int fromPhase;
            eBuildingPos offset;
            OSprite* sprite;
            int slidingUpTo; // slides while PalacePhasesBuilt is at most this
        };
        // Steps run in the listed order, and every step reached adds its own offset to y, so a
        // later step slides by the sum. At percent 50 with PalacePhase 3 and PalacePhasesBuilt 2,
        // phase02b is drawn at base, phase04 is skipped, and phase03 lands at base.y plus half of
        // the Phase01 and Phase03 offsets.
        const sPhaseStep steps[] = {
            {2, BPOS_PHASE01, &proto->phase02bSprite, 1},
            {4, eBuildingPos(BPOS_PHASE01 + 3), &proto->phase04Sprite, 3},
            {3, eBuildingPos(BPOS_PHASE01 + 2), &proto->phase03Sprite, 2},
            {2, eBuildingPos(BPOS_PHASE01 + 1), &proto->phase02aSprite, 1},
            {1, BPOS_PHASE01, &proto->phase01Sprite, 0},
        };
        float y = base.y;
        for (const sPhaseStep& step : steps) {
            if (built.PalacePhase < step.fromPhase)
                continue;
            y += proto->Positions[step.offset].y * (1 - percent / 100);
            Draw(*step.sprite,
                 built.PalacePhasesBuilt <= step.slidingUpTo ? pos2{base.x, y} : base);
        }
        if (built.PalacePhase == 5) {
            // Phase five fades in with the percent until all five phases are built.
            const float alpha = percent / 100;
            if (built.PalacePhasesBuilt < 5)
                DrawFaded(proto->phase05Sprite, base, alpha);
            else
                Draw(proto->phase05Sprite, base);
            const size_t frames = proto->palaceFrames.sprites.size();
            // The first flag shows animFrame's frame, and each later flag present advances by 3,
            // wrapping. With 8 frames and frame 6, the flags show 6, 1 and 4. Without the first
            // flag point, the count starts at 0 and the first flag present already shows 3.
            size_t frame = proto->HasPosition(BPOS_FLAG01) ? FrameIndex(animFrame) : 0;
            for (uint32_t flag = BPOS_FLAG01; frames > 0 && flag < BPOS_FLAG01 + 6; flag++) {
                if (!proto->HasPosition(eBuildingPos(flag)))
                    continue;
                if (flag != BPOS_FLAG01)
                    frame = (frame + 3) % frames;
                // This is reachable only for the first flag, when animFrame runs past the frame
                // list.
                if (frame >= frames)
                    continue;
                const pos2 at = GetPos(flag);
                DrawFaded(*proto->palaceFrames.sprites[frame], {at.x - 51, at.y - 10}, alpha);
            }
        }
        if (built.PalacePhasesBuilt < 5)
            Draw(proto->groundBaseSprite, kPalaceGroundBase);
        return false;
    }
    if (proto->SpecialBuilding) {
        // specialPhase picks the frame, and the ordinary pass is skipped for special buildings.
        if (OSprite* picture = Frame(proto->specialSprites, specialPhase))
            DrawWithOffset(*picture, base);
        return true;
    }
    if (proto->SpecialWortex) {
        // After 99 ticks, the vortex draws nothing more in this pass.
        if (wortexTicks > 99)
            return true;
        DrawWithOffset(proto->shadowSprite, base);
        Draw(Frame(proto->animSprites, animFrame), base);
        return true;
    }
    return false;
}

void OBuilding::RenderOrdinary(pos2 base) {
    if (percent > 60)
        Draw(proto->shadowSprite, base);
    // Farms draw their garden and trees during construction too; other buildings draw them only
    // once complete.
    if (percent == 100 || proto->hasTrees) {
        // The garden and tree points of building numbers 1 to 4, taken as layout points.
        auto layoutPoint = [&](int index, pos2& at) {
            if (index < 0 || index >= POS_COUNT)
                return false;
            at = proto->Positions[size_t(index)];
            return true;
        };
        pos2 at;
        // Building number 1 uses point 3 (GardenSprite01) for its garden and point 7
        // (TreeSprite01) for its trees. Both draw at the point itself, not relative to base.
        if (OSprite* garden = Frame(proto->gardenSprites, gardenFrame);
            garden && layoutPoint(BuildingNumber + 2, at))
            Draw(*garden, at);
        if (OSprite* tree = Frame(proto->treeSprites, treeFrame);
            tree && layoutPoint(BuildingNumber + 6, at))
            Draw(*tree, at);
    }
    // While building, stage 0's low frame is drawn first and the current stage over it, so at
    // stage 0 the same frame draws twice. When complete, or with no construction pictures, the
    // finished low picture shows instead.
    if (percent < 100 && StageFrame(proto->constructionLow, 0)) {
        const size_t stage = StageOf(percent);
        if (stage < proto->constructionLow.size()) {
            Draw(StageFrame(proto->constructionLow, 0), base);
            Draw(StageFrame(proto->constructionLow, stage), base);
        }
    } else {
        Draw(proto->lowSprite, base);
    }
    // Pipes follow the water stock in steps of 20, so with 50 water pipes 0 to 2 show. Pipes 3 and
    // 4 draw before the wheel, and 0 to 2 after it, on top.
    if (proto->miniGameType == MINIGAME_WATERMILL && percent == 100) {
        const int water = gProfile.Resources.Water;
        OSprite* pipes = proto->pipeSprites;
        if (water >= 60)
            DrawWithOffset(pipes[3], base);
        if (water >= 80)
            DrawWithOffset(pipes[4], base);
        if (OSprite* wheel = Frame(proto->animSprites, animFrame))
            Draw(*wheel, Plus(base, proto->animSprites.sprites[0]->ingame));
        if (water >= 0)
            DrawWithOffset(pipes[0], base);
        if (water >= 20)
            DrawWithOffset(pipes[1], base);
        if (water >= 40)
            DrawWithOffset(pipes[2], base);
    }
    RenderProgressBar();
}

OBuilding::sBar OBuilding::ProgressBar(pos2 at, float percent) {
    // The bar is 40 pixels wide, centred on the position, between y + 32 and y + 35. The filled
    // part is int(percent * 0.4) wide, so 55 percent fills 22 pixels.
    const float left = at.x - 20;
    sBar bar;
    bar.back = {left, at.y + 35, at.x + 20, at.y + 32};
    bar.done = {left, at.y + 35, left + float(int(percent * 0.4f)), at.y + 32};
    return bar;
}

void OBuilding::RenderProgressBar() const {
    // Nothing is drawn for finished buildings, the palace, the screensaver, or a step that is not
    // rendered.
    if (gProfile.ScreenSaverActive || percent >= 100 || proto->isPalace || !gProfile.RenderThisStep)
        return;
    const sBar bar = ProgressBar({position.x, position.y}, percent);
    // A graphic object is made on each call and freed at scope end. The back rectangle is drawn
    // first, so the filled part lies over it.
    std::unique_ptr<KGraphic> picture(ZADA::createKGraphic());
    picture->drawRect(bar.back.x1, bar.back.y1, bar.back.x2, bar.back.y2, 0, 0, 0, 1);
    picture->drawRect(bar.done.x1, bar.done.y1, bar.done.x2, bar.done.y2, 0, 1, 0, 1);
}

// --- Second pass

void OBuilding::Render2() {
    if (frozen || !proto)
        return;
    const pos2 base = Base();
    // Only the current stage's high frame is drawn, without the stage-0 layer of the first pass; a
    // stage past the vector draws nothing.
    if (percent < 100 && StageFrame(proto->constructionHigh, 0))
        Draw(StageFrame(proto->constructionHigh, StageOf(percent)), base);
    else
        Draw(proto->highSprite, base);
    if (proto->miniGameType == MINIGAME_WINDMILL && percent == 100) {
        // The windmill's sails draw in this pass over the high picture, anchored at frame 0's
        // offset.
        if (OSprite* sails = Frame(proto->animSprites, animFrame))
            Draw(*sails, Plus(base, proto->animSprites.sprites[0]->ingame));
    }
}

// --- Third pass

void OBuilding::Render3() {
    if (!proto)
        return;
    const pos2 base = Base();
    if (frozen) {
        // A frozen building loses its orb. Resetting orbType to 0 keeps the active orb count from
        // dropping again on later calls.
        if (orbType >= 1) {
            orbType = 0;
            productionTicks = 0;
            gProfile.MerchantItem.ActiveOrbCount--;
        }
    } else if (percent == 100 && !gProfile.ScreenSaverActive) {
        UpdateWarnings();
        if (gProfile.Buildings.PalacePhase == 0) {
            DrawWarnings(base);
            DrawOrbIcon(base);
        } else {
            // Starting the palace ends every pirate occupation.
            warnWater = warnPirates = warnMeal = warnFlour = false;
            if (pirated)
                StopPirating(pirateId);
        }
    }
    // The arrow is updated even when the building is frozen or unfinished, so it still fades out
    // on its own.
    DrawArrow(base);
}

void OBuilding::UpdateWarnings() {
    const OProfile::sBuildings& built = gProfile.Buildings;
    const OProfile::sResources& stock = gProfile.Resources;
    // Each 20 points of water supply one farm, in the order of the farms' numbers.
    warnWater = false;
    // A farm's rank is 1 plus its built farms with lower numbers. Farm 3, with farm 1 built and
    // farm 2 not, has rank 2 and warns at 39 water or less. Three flags suffice, because lower
    // stays below BuildingNumber, which is at most 4.
    if (proto->hasTrees && BuildingNumber >= 1 && BuildingNumber <= 4) {
        const bool lowerBuilt[] = {built.Farm01Built, built.Farm02Built, built.Farm03Built};
        int rank = 1;
        for (int lower = 1; lower < BuildingNumber; lower++)
            rank += lowerBuilt[lower - 1] ? 1 : 0;
        warnWater = stock.Water <= 20 * rank - 1;
    }
    warnPirates = pirateEffectOn;
    warnMeal = warnFlour = false;
    if (proto->miniGameType == MINIGAME_TAVERN) {
        warnMeal = stock.Meal == 0;
        warnFlour = stock.Flour == 0;
    }
}

void OBuilding::DrawWarnings(pos2 base) {
    OSprite* shown[4];
    int count = 0;
    const std::pair<bool, OSprite*> warnings[] = {
        {warnWater, &proto->waterWarningIcon},
        {warnPirates, &proto->commonWarningIcon},
        {warnMeal, &proto->foodWarningIcon},
        {warnFlour, &proto->flourWarningIcon},
    };
    for (const auto& [set, icon] : warnings) {
        if (set)
            shown[count++] = icon;
    }
    // shifts has rows only for one to three icons, so zero or four set warnings draw nothing.
    if (count == 0 || count == 4)
        return;
    // Every icon is placed by the common icon's width, centred on the Icon point.
    const float width = proto->commonWarningIcon.GetWidth();
    const pos2 icon = proto->Positions[BPOS_ICON];
    const pos2 at{base.x + icon.x - width / 2, base.y + icon.y};
    // Row count - 1 gives each icon's shift. With a width of 30, two icons sit at -17 and +17, and
    // three at -32, 0 and +32.
    const float shifts[3][3] = {
        {0, 0, 0},
        {-(width / 2 + 2), width / 2 + 2, 0},
        {-(width + 2), 0, width + 2},
    };
    for (int i = 0; i < count; i++)
        DrawFaded(*shown[i], {at.x + shifts[count - 1][i], at.y}, warningBlink);
}

void OBuilding::DrawOrbIcon(pos2 base) {
    const pos2 icon = proto->Positions[BPOS_ICON];
    // The orb row sits 3 pixels below the height of the warning row.
    const pos2 at{base.x + icon.x - proto->orbIcons[0].GetWidth() / 2,
                  base.y + icon.y + proto->commonWarningIcon.GetHeight() + 3};
    if (IsLocked()) {
        Draw(proto->lockedIcon, at);
        return;
    }
    if (orbType <= 0)
        return;
    // An orb whose production ticks have run out is dropped here and taken off the active orb
    // count.
    if (productionTicks < 1) {
        orbType = 0;
        gProfile.MerchantItem.ActiveOrbCount--;
        return;
    }
    // orbType 1 to 5 selects orbIcons[0] to orbIcons[4].
    if (orbType <= OBuildingProto::ORB_COUNT)
        DrawFaded(proto->orbIcons[orbType - 1], at, productionBlink);
}

void OBuilding::DrawArrow(pos2 base) {
    // Alpha moves by 0.05 per call, so a full fade in or out takes 20 calls.
    if (arrowShown && !gProfile.ScreenSaverActive)
        arrowAlpha = std::min(arrowAlpha + 0.05f, 1.0f);
    else
        arrowAlpha = std::max(arrowAlpha - 0.05f, 0.0f);
    if (arrowAlpha <= 0)
        return;
    // The angle moves in steps of 8 degrees and wraps to 0 once the next step would reach 361: 352
    // goes to 360, then 360 goes to 0.
    arrowAngle = arrowAngle + 8 >= 361 ? 0 : arrowAngle + 8;
    const float width = proto->arrowSprite.GetWidth();
    const pos2 arrow = proto->Positions[BPOS_ARROW];
    const float bob = 7 * std::sin(float(arrowAngle) * kPi / 180);
    // The arrow is centred horizontally on the Arrow point, raised by its width, and bobs up to 7
    // pixels either way.
    DrawFaded(proto->arrowSprite, {base.x + arrow.x - width / 2, base.y + bob + arrow.y - width},
              arrowAlpha);
}
