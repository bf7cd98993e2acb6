/*
 * A build menu entry that draws its own looks each frame in place of the base button's effects. A
 * pulse value, the overlay's opacity, climbs and falls by PULSE_STEP while the entry is hovered
 * and sinks to zero once it is not.
 */
#include "OBuildMenuButton.h"

#include "OFHelper.h"
#include "OModelFolder.h"
#include "OWin.h"

#include <algorithm>

void OBuildMenuButton::SetModel(const char* dir, const char* name) {
    if (!dir || !name)
        return;
    // The other looks fall back to the normal one: a button may go without them.
    OModelFolder folder(dir);
    // Example: name "bm_build_tavern" reads "bm_build_tavern_normal", "bm_build_tavern_mouseover"
    // and "bm_build_tavern_color".
    folder.CreateSprite(spriteNormal, Format("%s_normal", name).c_str(), "png");
    folder.CreateSprite(spriteMouseOver, Format("%s_mouseover", name).c_str(), "png",
                        KFileNeed::Optional);
    folder.CreateSprite(spritePressed, Format("%s_color", name).c_str(), "png",
                        KFileNeed::Optional);
}

namespace {

void Draw(OSprite& sprite, pos2 at, float alpha) {
    // At full opacity the plain blit is used; any other alpha goes through the faded blit.
    if (alpha == 1.0f)
        sprite.BlitAlphaRectF(at, false, false);
    else
        sprite.BlitAlphaRectFxF(at, 0, 1, alpha, false, false, 0, 0);
}

} // namespace

void OBuildMenuButton::DrawOverlay(pos2 at, float a) {
    OSprite& overlay = spritePressed.IsValid() ? spritePressed : spriteNormal;
    // The gismo's own alpha wins whenever it is not 1, so a fade governs the overlay as well as
    // the looks.
    overlay.BlitAlphaRectFxF(at, 0, 1, alpha != 1.0f ? alpha : a, false, false, 0, 0);
}

void OBuildMenuButton::Render() {
    // Called every frame, so the base button's hover and press effects never show on an entry.
    StopButtonEffects();
    float x, y;
    GetRenderPosition(x, y);
    const pos2 at{x, y};
    if (mouseOver) {
        pulse += pulseStep;
        // Example: pulse 0.99 plus 0.02 is 1.01, which is clamped to 1 and turns the step
        // negative; at 0 it turns positive again.
        if (pulse > 1) {
            pulse = 1;
            pulseStep = -PULSE_STEP;
        } else if (pulse < 0) {
            pulse = 0;
            pulseStep = PULSE_STEP;
        }
        Draw(spriteMouseOver, at, alpha);
        DrawOverlay(at, pulse);
        return;
    }
    Draw(spriteNormal, at, alpha);
    // Off hover the pulse falls by PULSE_STEP whatever pulseStep holds. pulseStep keeps its sign,
    // so hovering again resumes in the direction it last had.
    if (pulse > 0) {
        pulse = std::max(0.0f, pulse - PULSE_STEP);
        DrawOverlay(at, pulse);
    }
}

void OBuildMenuButton::OnMouseDown(pos2) {
    if (!enabled)
        return;
    // With a window, the mouse is captured to this button from the press onwards.
    if (window)
        window->SetCaptureGismo(this);
    pressed = true;
    // The receiver may delete this button.
    CallGismo(MSG_BUTTON_DOWN, 0);
}
