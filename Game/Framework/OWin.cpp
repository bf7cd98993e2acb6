#include "OWin.h"

#include "KEvent.h"

OWin* gMainWindow = nullptr;

OWin::~OWin() = default;

bool OWin::KEventCallBack(KEvent* event) {
    switch (event->type) {
    case EVENT_MOUSEMOVE:
        mouseX = float(event->mouseX);
        mouseY = float(event->mouseY);
        FindMEGismo(event->mouseX, event->mouseY);
        if (MEGismo)
            MEGismo->OnMouseMove(pos2{float(meX), float(meY)});
        break;
    // Any button presses and releases like the left one.
    case EVENT_MOUSEDOWN:
        FindMEGismo(event->mouseX, event->mouseY);
        if (MEGismo)
            MEGismo->OnMouseDown(pos2{float(meX), float(meY)});
        break;
    case EVENT_MOUSEUP:
        FindMEGismo(event->mouseX, event->mouseY);
        if (MEGismo)
            MEGismo->OnMouseUp(pos2{float(meX), float(meY)});
        break;
    // A handler that deletes its gismo or an ancestor returns true, so no freed parent link
    // is read.
    case EVENT_CHAR:
        for (OGismo* g = GetKeyEventGismo(); g; g = g->parent) {
            if (g->OnChar(char(event->charCode)))
                break;
        }
        break;
    case EVENT_KEYDOWN:
        for (OGismo* g = GetKeyEventGismo(); g; g = g->parent) {
            if (g->OnKeyDown(EKeyboardLayout(event->engineKey)))
                break;
        }
        break;
    case EVENT_KEYUP:
        for (OGismo* g = GetKeyEventGismo(); g; g = g->parent) {
            if (g->OnKeyUp(EKeyboardLayout(event->engineKey)))
                break;
        }
        break;
    default: // the wheel and everything else
        break;
    }
    return true;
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
    FindMEGismo(int(mouseX), int(mouseY));
    if (MEGismo)
        MEGismo->OnMouseMove(pos2{float(meX), float(meY)});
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
