#include "OWin.h"

#include "KEvent.h"

OWin::~OWin() = default;

namespace {

// Offers a key event to the end of the key-focus chain and then up through its parents until
// one takes it. A handler that deletes its gismo or an ancestor returns true, so no freed parent
// link is read.
template <typename Handler> void bubble(OGismo* leaf, Handler handled) {
    for (OGismo* g = leaf; g; g = g->parent) {
        if (handled(g))
            return;
    }
}

} // namespace

bool OWin::KEventCallBack(KEvent* event) {
    EKeyboardLayout key = EKeyboardLayout(event->engineKey);
    switch (event->type) {
    case EVENT_MOUSEMOVE:
        mouseX = float(event->mouseX);
        mouseY = float(event->mouseY);
        SendMouse(event->mouseX, event->mouseY, &OGismo::OnMouseMove);
        break;
    // Any button presses and releases like the left one.
    case EVENT_MOUSEDOWN:
        SendMouse(event->mouseX, event->mouseY, &OGismo::OnMouseDown);
        break;
    case EVENT_MOUSEUP:
        SendMouse(event->mouseX, event->mouseY, &OGismo::OnMouseUp);
        break;
    case EVENT_CHAR:
        bubble(GetKeyEventGismo(), [&](OGismo* g) { return g->OnChar(char(event->charCode)); });
        break;
    case EVENT_KEYDOWN:
        bubble(GetKeyEventGismo(), [&](OGismo* g) { return g->OnKeyDown(key); });
        break;
    case EVENT_KEYUP:
        bubble(GetKeyEventGismo(), [&](OGismo* g) { return g->OnKeyUp(key); });
        break;
    default: // the wheel and everything else
        break;
    }
    return true;
}

void OWin::SendMouse(int x, int y, void (OGismo::*handler)(pos2)) {
    FindMEGismo(x, y);
    if (MEGismo)
        (MEGismo->*handler)(pos2{float(meX), float(meY)});
}

void OWin::ToLocal(const OGismo* gismo, int& x, int& y) const {
    for (const OGismo* g = gismo; g && g != this; g = g->parent) {
        x = int(float(x) - g->x);
        y = int(float(y) - g->y);
    }
}

void OWin::FindMEGismo(int x, int y) {
    if (CaptureGismo) {
        ToLocal(CaptureGismo, x, y);
        SetMEGismo(CaptureGismo, x, y);
        return;
    }
    OGismo* current = this;
    if (ModalGismo) {
        current = ModalGismo;
        ToLocal(current, x, y);
    }
    // Newest child first: the gismo drawn on top is found first.
    for (OGismo* c = current->firstChild; c;) {
        if (c->IsMouseTarget(x, y)) {
            current = c;
            x = int(float(x) - c->x);
            y = int(float(y) - c->y);
            c = c->firstChild;
        } else {
            c = c->nextSibling;
        }
    }
    SetMEGismo(current, x, y);
}

void OWin::SetMEGismo(OGismo* gismo, int localX, int localY) {
    if (gismo != MEGismo) {
        if (MEGismo)
            MEGismo->OnMouseOut();
        MEGismo = gismo;
        if (gismo)
            gismo->OnMouseOver();
    }
    meX = localX;
    meY = localY;
}

void OWin::UpdateMouse() {
    SendMouse(int(mouseX), int(mouseY), &OGismo::OnMouseMove);
}

void OWin::SetCaptureGismo(OGismo* gismo) {
    CaptureGismo = gismo;
    UpdateMouse();
}

void OWin::ReleaseCaptureGismo() {
    CaptureGismo = nullptr;
    UpdateMouse();
}

void OWin::SetModalGismo(OGismo* gismo) {
    CaptureGismo = nullptr;
    ModalGismo = gismo;
    UpdateMouse();
}

void OWin::UnsetModalGismo(OGismo*) {
    ModalGismo = nullptr;
    UpdateMouse();
}

void OWin::OnGismoDestruction(OGismo* gismo) {
    if (gismo == CaptureGismo)
        CaptureGismo = nullptr;
    // A modal gismo normally unsets itself before it goes; never search from a freed one.
    if (gismo == ModalGismo)
        ModalGismo = nullptr;
    if (gismo == MEGismo) {
        MEGismo = nullptr;
        UpdateMouse();
    }
}
