#pragma once
// A horizontal slider: a knob button dragged along a track. It sends MSG_SLIDER_MOVED on every
// move while dragged and MSG_BUTTON_CLICKED on the release, with the slider as sender.

#include "OButton.h"
#include "pos2.h"

class OSlider : public OGismo {
public:
    OSlider() = default;
    ~OSlider() override = default;

    // The knob from "models/<dir>" section name, with the default hover particle; the slider's
    // box spans the track plus half a knob on either side.
    void Create(OGismo* parent, const char* dir, const char* name, pos2 trackStart, pos2 trackEnd);
    using OGismo::Create;
    // Not clamped: callers pass 0 to 100.
    void SetSliderPercent(unsigned percent);
    // 0 for a track of length 0.
    unsigned GetSliderPercent() const;

    // Places the knob at knobOffset.
    void Render() override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseDown(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;
    // Ends a drag whose capture someone else took away.
    void OnMouseOut() override { dragging = false; }

    pos2 trackEnd;   // the knob's centre at 100 percent (x only)
    pos2 trackStart; // the knob's centre at 0 percent
    bool dragging = false;
    int knobOffset = 0; // the knob's left edge from the slider's, 0 to the track length
    OButton knob;       // a child of the slider that never takes the mouse itself

private:
    float TrackLength() const { return trackEnd.x - trackStart.x; }
};
