#include "OSlider.h"

#include "OWin.h"

#include <algorithm>

void OSlider::Create(OGismo* parent, const char* dir, const char* name, pos2 trackStart,
                     pos2 trackEnd) {
    OGismo::Create(parent);
    knob.Create(this, dir, name, nullptr, false, GISMO_ALIGN_LEFT);
    knob.mouseEnabled = false;
    this->trackStart = trackStart;
    this->trackEnd = trackEnd;
    SetPosition(trackStart.x - float(knob.width / 2), trackStart.y - float(knob.height / 2),
                knob.width + int(TrackLength()), knob.height);
}

void OSlider::SetSliderPercent(unsigned percent) {
    knobOffset = int(double(TrackLength()) * percent * 0.01);
}

unsigned OSlider::GetSliderPercent() const {
    const float length = TrackLength();
    if (length == 0)
        return 0;
    const float percent = float(knobOffset) * 100 / length;
    return percent > 0 ? unsigned(percent) : 0;
}

void OSlider::Render() {
    // Placing re-evaluates the mouse target, which sends the captured slider a move: only a
    // knob that moved is placed again, so a still mouse does not drag.
    if (knob.x != float(knobOffset) || knob.y != 0)
        knob.SetPosition(float(knobOffset), 0);
}

void OSlider::OnMouseMove(pos2 pos) {
    if (!dragging)
        return;
    const int offset = int(pos.x - float(knob.width / 2));
    knobOffset = std::clamp(offset, 0, std::max(int(TrackLength()), 0));
    CallGismo(MSG_SLIDER_MOVED, 0); // the receiver may delete this slider
}

void OSlider::OnMouseDown(pos2) {
    // Capturing sends a move at the press position, which must not move the knob yet.
    if (window)
        window->SetCaptureGismo(this);
    dragging = true;
}

void OSlider::OnMouseUp(pos2) {
    if (!dragging)
        return;
    dragging = false;
    if (window)
        window->ReleaseCaptureGismo();
    CallGismo(MSG_BUTTON_CLICKED, 0); // the receiver may delete this slider
}
