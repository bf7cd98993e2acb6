#pragma once
// The root gismo: turns the engine's events into calls on gismos.
//
// Mouse events go to exactly one gismo and are never bubbled: the capture gismo while one is
// set, else the topmost visible, mouse-enabled gismo under the mouse (searched newest child
// first, only inside the modal gismo while one is set). Key and character events go to the end
// of the key-focus chain and bubble up through the parents until one handles them.

#include "OGismo.h"

struct KEvent;

class OWin : public OGismo {
public:
    ~OWin() override;

    // Routes one event; always true, so the engine lets the platform handle it too.
    bool KEventCallBack(KEvent* event);
    // Finds the mouse target for window coordinates and makes it MEGismo.
    void FindMEGismo(int x, int y);
    // Changes the target, telling the old one OnMouseOut and the new one OnMouseOver.
    void SetMEGismo(OGismo* gismo, int localX, int localY);
    // Finds the target again for the remembered mouse position and sends it a move.
    void UpdateMouse();

    void SetCaptureGismo(OGismo* gismo);
    void ReleaseCaptureGismo();
    OGismo* GetCaptureGismo() const { return CaptureGismo; }
    // Setting a modal gismo drops the capture. Unsetting clears it whatever gismo is given.
    void SetModalGismo(OGismo* gismo);
    void UnsetModalGismo(OGismo* gismo);

    // Every gismo's destructor reports here (after leaving its parent).
    void OnGismoDestruction(OGismo* gismo);

    OGismo* MEGismo = nullptr; // the gismo under the mouse
    int meX = 0;               // the mouse in MEGismo's own coordinates
    int meY = 0;
    float mouseX = 0; // the last mouse position from a move, in window pixels
    float mouseY = 0;
    int MouseTrailParticle = -1;
    OGismo* CaptureGismo = nullptr;
    OGismo* ModalGismo = nullptr;

private:
    // Finds the target for window coordinates and hands it the event in its own coordinates.
    void SendMouse(int x, int y, void (OGismo::*handler)(pos2));
    // x, y in window coordinates become coordinates inside gismo.
    void ToLocal(const OGismo* gismo, int& x, int& y) const;
};

// The main window that new gismos belong to (gMainWindow); null while there is none.
OWin* MainWin();
