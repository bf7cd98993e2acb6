/*
 * Keeps the links of the gismo tree and walks it. Add puts a child at the front of a doubly linked
 * sibling list, and Remove unlinks it and repairs the key-focus chain. The destructor detaches the
 * gismo from its parent and its children before telling the window. Update and PostUpdate walk the
 * children from lastChild through prevSibling, oldest first, and stop when a child returns false.
 * Fades start from request flags read at the next Update, and the end of a fade-out is delivered
 * by the following PostUpdate.
 */
#include "OGismo.h"

#include "OWin.h"

OGismo::~OGismo() {
    // Leaving the parent first keeps its sibling and key-focus links from reaching this gismo
    // after it is freed.
    if (parent)
        parent->Remove(this);
    // Children whose owners left them attached must not point at freed memory.
    for (OGismo* child = firstChild; child;) {
        OGismo* older = child->nextSibling;
        child->parent = nullptr;
        child->nextSibling = nullptr;
        child->prevSibling = nullptr;
        child->prevKeyFocus = nullptr;
        child = older;
    }
    if (window)
        window->OnGismoDestruction(this);
}

// The window's size is only a first size. Callers set their own through SetPosition or SetSize.
void OGismo::Create(OGismo* parent) {
    visible = true;
    parent->Add(this);
    window = MainWin();
    if (window) {
        width = window->width;
        height = window->height;
    }
}

// Only the first child sets lastChild, so it stays the oldest. For example, adding A and then B
// gives firstChild B, lastChild A, B.nextSibling A and A.prevSibling B.
void OGismo::Add(OGismo* child) {
    child->parent = this;
    if (!lastChild)
        lastChild = child;
    child->nextSibling = firstChild;
    if (firstChild)
        firstChild->prevSibling = child;
    firstChild = child;
}

void OGismo::Remove(OGismo* child) {
    // A sibling whose earlier focus was child takes child's own earlier focus. For example, with
    // focus passed A, then B, then C, removing B leaves C.prevKeyFocus at A.
    for (OGismo* c = firstChild; c; c = c->nextSibling) {
        if (c->prevKeyFocus == child)
            c->prevKeyFocus = child->prevKeyFocus;
    }
    if (keyFocusChild == child)
        keyFocusChild = child->prevKeyFocus;
    if (lastChild == child)
        lastChild = child->prevSibling;
    if (child->prevSibling)
        child->prevSibling->nextSibling = child->nextSibling;
    else
        firstChild = child->nextSibling;
    if (child->nextSibling)
        child->nextSibling->prevSibling = child->prevSibling;
    child->parent = nullptr;
    child->nextSibling = nullptr;
    child->prevSibling = nullptr;
}

// Only the direct children get the alpha. Deeper gismos get it only when their own parent fades.
void OGismo::SetChildrenAlpha() {
    for (OGismo* c = lastChild; c; c = c->prevSibling)
        c->alpha = alpha;
}

bool OGismo::Update() {
    if (!visible)
        return true;
    // A fade-in restarts from alpha 0, while a fade-out starts from the current alpha. When both
    // are requested in one step, the fade-out wins because it is set later.
    if (fadeInRequest) {
        fadeState = 1;
        alpha = 0;
        fadeInRequest = false;
    }
    if (fadeOutRequest) {
        fadeState = 2;
        fadeOutRequest = false;
    }
    if (fadeState == 1) {
        // The fade ends on the first step that goes past 1 (or below 0) and clamps alpha there.
        alpha += fadeStep;
        if (alpha > 1.0f) {
            alpha = 1.0f;
            fadeState = 0;
        }
        SetChildrenAlpha();
    } else if (fadeState == 2) {
        alpha -= fadeStep;
        if (alpha < 0) {
            alpha = 0;
            fadeState = 0;
            // Delivered by the next PostUpdate, so the handler runs after the whole Update pass
            // rather than in the middle of it.
            fadeOutDone = true;
        }
        SetChildrenAlpha();
    }
    Render();
    // A child that returns false may have been deleted: its links are not read again.
    for (OGismo* c = lastChild; c; c = c->prevSibling) {
        if (!c->Update())
            break;
    }
    Render2();
    return true;
}

bool OGismo::PostUpdate() {
    if (!visible)
        return true;
    if (fadeOutDone) {
        fadeOutDone = false;
        // The handler may delete this gismo: nothing of it is touched afterwards.
        CallGismo(MSG_FADE_OUT_DONE, 0);
        return false;
    }
    for (OGismo* c = lastChild; c; c = c->prevSibling) {
        if (!c->PostUpdate())
            break;
    }
    return true;
}

// The box is half-open and in the parent's coordinates. For example, with x 10 and width 20, 10 to
// 29 hit and 30 does not.
bool OGismo::IsMouseTarget(int x, int y) {
    float fx = float(x);
    float fy = float(y);
    return mouseEnabled && visible && fx >= this->x && fx < this->x + float(width) &&
           fy >= this->y && fy < this->y + float(height);
}

// The width is halved with integer division. For example, centred at 400 with width 101 gives x
// 350.
void OGismo::Place(float x, float y, int width) {
    this->x = x;
    this->y = y;
    if (align == GISMO_ALIGN_CENTER)
        this->x -= float(width / 2);
    else if (align == GISMO_ALIGN_RIGHT)
        this->x -= float(width);
}

void OGismo::SetPosition(float x, float y) {
    Place(x, y, width);
    if (window)
        window->UpdateMouse();
}

void OGismo::SetPosition(pos2 pos) {
    SetPosition(pos.x, pos.y);
}

void OGismo::SetPosition(float x, float y, int width, int height) {
    Place(x, y, width);
    this->width = width;
    this->height = height;
    if (window)
        window->UpdateMouse();
}

// Recovers the anchor from the current width before resizing. For example, a centred gismo at x
// 350 with width 100 has its anchor at 400; with the new width 60 it lands at x 370.
void OGismo::SetSize(int width, int height) {
    float anchorX = x;
    if (align == GISMO_ALIGN_CENTER)
        anchorX += float(this->width / 2);
    else if (align == GISMO_ALIGN_RIGHT)
        anchorX += float(this->width);
    SetPosition(anchorX, y, width, height);
}

void OGismo::SetVisible(bool visible) {
    if (this->visible == visible)
        return;
    this->visible = visible;
    // Hiding releases the mouse capture and gives the parent's key focus back to the gismo that
    // held it before.
    if (!visible) {
        if (window && window->GetCaptureGismo() == this)
            window->ReleaseCaptureGismo();
        if (parent && parent->keyFocusChild == this)
            parent->keyFocusChild = prevKeyFocus;
    }
    if (window)
        window->UpdateMouse();
}

void OGismo::CallGismo(int message, int value) {
    // The first gismo stays the sender at every level of the climb.
    OGismo* sender = this;
    // A handler that deletes its gismo or an ancestor returns true, so no freed parent link
    // is read.
    for (OGismo* g = this; g; g = g->parent) {
        if (g->OnGismoCalling(sender, message, value))
            return;
    }
}

void OGismo::SetKeyFocus() {
    // At each level the previous holder is recorded. Any sibling that named g as its earlier focus
    // is cleared, so the chain cannot loop back to g. The climb stops after setting a hidden
    // parent, and it sets nothing when g itself is hidden.
    for (OGismo* g = this; g->visible && g->parent; g = g->parent) {
        OGismo* p = g->parent;
        if (p->keyFocusChild != g) {
            for (OGismo* c = p->firstChild; c; c = c->nextSibling) {
                if (c->prevKeyFocus == g)
                    c->prevKeyFocus = nullptr;
            }
            g->prevKeyFocus = p->keyFocusChild;
            p->keyFocusChild = g;
        }
        if (!p->visible)
            return;
    }
}

OGismo* OGismo::GetKeyEventGismo() {
    OGismo* g = this;
    while (g->keyFocusChild)
        g = g->keyFocusChild;
    return g;
}

// Adds the positions of this gismo and all its ancestors, the window's included when it is one.
void OGismo::GetRenderPosition(float& x, float& y) const {
    x = 0;
    y = 0;
    for (const OGismo* g = this; g; g = g->parent) {
        x += g->x;
        y += g->y;
    }
}
