#pragma once
// The base of every widget, screen, overlay, game state and mini-game: one node of the gismo
// tree under the main window.
//
// Children are kept newest first: firstChild is the newest, nextSibling leads to older ones and
// lastChild is the oldest. The list does not own the children; whoever creates a gismo deletes
// it, and deleting a gismo detaches it from its parent.
//
// Messages (CallGismo) go to the sender's own OnGismoCalling and then up through its parents
// until one returns true. A handler may delete the sender and its ancestors, so:
//  - a handler that deletes the gismo it was called on, or one of that gismo's ancestors,
//    returns true;
//  - a sender does nothing with itself after CallGismo returns;
//  - an Update or PostUpdate that may have deleted its own gismo or a sibling returns false,
//    which ends its parent's walk over the children for that step.

#include "eGismoMessage.h"
#include "pos2.h"

#include <cstdint>

class OWin;
// The engine's key index, as in KEvent::engineKey.
enum EKeyboardLayout : uint32_t;

// Horizontal alignment codes for SetAlign; any other value aligns left.
enum {
    GISMO_ALIGN_CENTER = 0,
    GISMO_ALIGN_RIGHT = 4,
    GISMO_ALIGN_LEFT = 10,
};

class OGismo {
public:
    OGismo() = default;
    OGismo(const OGismo&) = delete;
    OGismo& operator=(const OGismo&) = delete;

    // Leaves the parent's child list and tells the window, which forgets the gismo as mouse
    // target, capture or modal gismo. Children still attached lose their parent link; owners
    // delete or detach the gismos they created before this runs.
    virtual ~OGismo();

    // Makes the gismo visible, attaches it as the parent's newest child and takes the main
    // window as its window and the window's size as its own. The parent must not be null.
    virtual void Create(OGismo* parent);
    virtual void Add(OGismo* child);
    // child must be a child of this gismo. Gives the key focus back to whoever held it before.
    virtual void Remove(OGismo* child);

    // Drawing before and after the children.
    virtual void Render() {}
    virtual void Render2() {}
    // One step: the fade, Render, the children oldest first, Render2. Skipped while invisible.
    virtual bool Update();
    // Delivers MSG_FADE_OUT_DONE once a fade-out has ended (then returns false), else walks
    // the children oldest first.
    virtual bool PostUpdate();

    // True when handled: the message goes no further up.
    virtual bool OnGismoCalling(OGismo* /*sender*/, int /*message*/, int /*value*/) {
        return false;
    }

    // Mouse positions are in this gismo's own coordinates.
    virtual void OnMouseMove(pos2 /*pos*/) {}
    virtual void OnMouseDown(pos2 /*pos*/) {}
    virtual void OnMouseUp(pos2 /*pos*/) {}
    virtual void OnMouseOver() {}
    virtual void OnMouseOut() {}
    // x, y in the parent's coordinates: inside the half-open box, visible and mouse-enabled.
    virtual bool IsMouseTarget(int x, int y);

    // Placement applies the alignment once, with the width at that moment.
    virtual void SetPosition(float x, float y);
    virtual void SetPosition(pos2 pos);
    virtual void SetPosition(float x, float y, int width, int height);
    // Resizes keeping the alignment anchor (centre, right edge or left edge) in place.
    virtual void SetSize(int width, int height);
    virtual void SetVisible(bool visible);

    // Key handlers return true when handled; unhandled keys go on to the parent.
    virtual bool OnKeyDown(EKeyboardLayout /*key*/) { return false; }
    virtual bool OnKeyUp(EKeyboardLayout /*key*/) { return false; }
    virtual bool OnChar(char /*c*/) { return false; }
    // Only stores the code: call it before SetPosition.
    virtual void SetAlign(int align) { this->align = align; }

    void CallGismo(int message, int value);
    // Makes this gismo the end of the key-focus chain, through every visible ancestor.
    void SetKeyFocus();
    // The end of the key-focus chain from this gismo down (this gismo when it has none).
    OGismo* GetKeyEventGismo();
    // The absolute position: this gismo's position plus all its ancestors'.
    void GetRenderPosition(float& x, float& y) const;

    OGismo* parent = nullptr;
    OGismo* firstChild = nullptr;  // the newest child
    OGismo* nextSibling = nullptr; // the next older sibling
    OGismo* lastChild = nullptr;   // the oldest child
    OGismo* prevSibling = nullptr; // the next newer sibling
    OGismo* keyFocusChild = nullptr;
    OGismo* prevKeyFocus = nullptr; // the sibling that had the parent's key focus before this one
    float x = 0;                    // top-left corner relative to the parent's
    float y = 0;
    bool visible = false;
    int align = GISMO_ALIGN_LEFT;
    int width = 0;
    int height = 0;
    bool fadeInRequest = false;
    bool fadeOutRequest = false;
    int fadeState = 0; // 0 none, 1 fading in, 2 fading out
    float alpha = 1.0f;
    float fadeStep = 0.1f; // alpha change per step while fading
    int resultCode = 0;    // free for the subclass
    bool mouseEnabled = true;
    bool fadeOutDone = false;
    OWin* window = nullptr;

private:
    void SetChildrenAlpha();
    void Place(float x, float y, int width);
};
