#include "OUnit.h"

#include "KGraphicHeadless.h"
#include "PeopleKit.h"
#include "PictureFiles.h"
#include "WidgetHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The people's sprites on one sheet: the walk as strips of 8 frames (row = direction), the
// standing pose as two single frames, and the shadow at (0, 400).
class Drawing : public PeopleTest {
protected:
    Drawing() {
        folders.WriteData("spritefonts/people.png",
                          encodePNG(solidPicture(256, 512, 9, 9, 9, 255)));
        model.Strip(ANIM_STAND_MOVE, 8, {12, 38}, ModelFiles::ALL, "people.png");
        model.Singles(ANIM_STAND_STOP, 2, {10, 30}, ModelFiles::ALL, "people.png");
        model.Shadow("people.png");
        model.Write(folders);
    }

    // The blits drawn since the last call, as {source rectangle, destination}.
    std::vector<std::vector<float>> Drawn(OUnitProto* proto) {
        std::vector<std::vector<float>> blits;
        for (const KDrawCall& call : WidgetHarness::TakeDraws(proto->shadow)) {
            EXPECT_EQ(call.op, "blitAlphaRectF");
            blits.push_back({call.args.begin(), call.args.begin() + 6});
        }
        return blits;
    }
};

using Blits = std::vector<std::vector<float>>;

} // namespace

TEST_F(Drawing, TheShadowFirstThenTheFrameWithItsPivotOnThePosition) {
    OUnitProto* man = Proto("man.ent");
    WidgetHarness::TakeDraws(man->shadow); // loading the sheet
    OUnit* person = Unit(man, {200, 300}, 2);
    person->SetAnimationState(ANIM_STAND_MOVE);
    person->animFrame = 3.7f;
    person->Render();
    EXPECT_EQ(Drawn(man), (Blits{{0, 400, 16, 406, 192, 296}, {72, 80, 96, 120, 188, 262}}));

    // A child's shadow is smaller and sits closer; single frames are sprites of their own.
    OUnitProto* boy = Proto("boy.ent");
    OUnit* child = Unit(boy, {200, 300}, 0);
    child->animFrame = 1.2f;
    child->Render();
    EXPECT_EQ(Drawn(boy), (Blits{{0, 400, 16, 406, 196, 298}, {24, 0, 48, 40, 190, 270}}));

    child->shadow = false;
    child->animFrame = -3;
    child->Render();
    EXPECT_EQ(Drawn(boy), (Blits{{0, 0, 24, 40, 190, 270}})) << "a frame below 0 counts as 0";
}

TEST_F(Drawing, NothingIsDrawnFrozenHiddenOffTheRenderStepOrPastTheFrames) {
    OUnitProto* man = Proto("man.ent");
    WidgetHarness::TakeDraws(man->shadow); // loading the sheet
    OUnit* person = Unit(man, {200, 300}, 2);
    person->frozen = true;
    person->Render();
    person->frozen = false;
    person->visible = false;
    person->Render();
    person->visible = true;
    gProfile.RenderThisStep = false;
    person->Render();
    gProfile.RenderThisStep = true;
    EXPECT_TRUE(Drawn(man).empty());

    // Two standing frames: a frame set past them draws the shadow only.
    person->animFrame = 2;
    person->Render();
    EXPECT_EQ(Drawn(man), (Blits{{0, 400, 16, 406, 192, 296}}));

    // Without sprites for the animation nothing at all.
    person->currentSprites = nullptr;
    person->Render();
    EXPECT_TRUE(Drawn(man).empty());
}
