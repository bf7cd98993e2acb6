#pragma once
// A build menu entry: a sprite button without hover particles or click sound, whose hover shows
// a colour overlay pulsing between transparent and opaque, one second each way.
//
// Its looks come from the sections "<name>_normal", "<name>_mouseover" and "<name>_color"; the
// overlay takes the place of the pressed look (an entry has no pressed or disabled look).

#include "OButton.h"

class OBuildMenuButton : public OButton {
public:
    static constexpr float PULSE_STEP = 0.02f;

    OBuildMenuButton() = default;
    ~OBuildMenuButton() override = default;

    // The three looks from "models/<dir>"; nothing when dir or name is null.
    void SetModel(const char* dir, const char* name) override;
    // Hovered: the mouse-over look under the pulsing overlay. Otherwise the normal look, with
    // the overlay fading out at the same rate.
    void Render() override;
    // As a button's press, without the click sound.
    void OnMouseDown(pos2 pos) override;

    float pulse = 0; // the overlay's opacity
    float pulseStep = PULSE_STEP;

private:
    // The overlay at opacity a (the gismo's alpha instead during a fade); the normal look stands
    // in for a missing overlay.
    void DrawOverlay(pos2 at, float a);
};
