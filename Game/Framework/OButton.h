#pragma once
// Sprite buttons: four looks from a model folder's "_glyphs.ini" (sections "<name>_normal",
// "<name>_mouseover", "<name>_pressed" and "<name>_disabled"), hover particles in the buttons'
// particle group, a blink mode, and the check box that toggles a ticked look.
//
// A press sends MSG_BUTTON_DOWN and captures the mouse; the release inside the button sends
// MSG_BUTTON_CLICKED. Both are sent as the very last act: the receiver may delete the button.

#include "OGismo.h"
#include "OSprite.h"

#include <cstdint>
#include <string>
#include <vector>

class OButton : public OGismo {
public:
    OButton() = default;
    // Gives the sheets back and kills the hover particles.
    ~OButton() override;

    // Loads the looks, sets the alignment and places the button at its normal sprite's in-game
    // position with its size ((0, 0), 50 x 50 without one). particle: null for the default hover
    // particle "button_mouse_over", "no_particle" (any letter case) for none.
    void Create(OGismo* parent, const char* dir, const char* name, const char* particle,
                bool wideParticles, int align);
    using OGismo::Create;
    // The four looks from "models/<dir>"; nothing when dir or name is null.
    virtual void SetModel(const char* dir, const char* name);
    // Disabling drops the hover, the press and the mouse capture.
    virtual void SetEnabled(bool enabled);
    void SetStuck(bool stuck) { this->stuck = stuck; }
    // A change drops the hover and the press; hiding stops the hover particles.
    void SetVisible(bool visible) override;
    // Switches the emission of every hover particle off.
    void StopButtonEffects();

    // Advances the blink phase, moves the hover particles and draws the look of the state.
    void Render() override;
    void OnMouseMove(pos2 pos) override;
    void OnMouseDown(pos2 pos) override;
    void OnMouseUp(pos2 pos) override;
    void OnMouseOver() override;
    void OnMouseOut() override;

    std::string model; // the name the looks were made from; empty without one
    OSprite spriteNormal;
    OSprite spriteMouseOver;
    OSprite spritePressed;
    OSprite spriteDisabled; // also the off phase of blinking
    bool pressed = false;   // went down on the enabled button, not up yet
    bool stuck = false;     // drawn pressed whatever the mouse does
    bool enabled = true;
    bool blinking = false;     // set directly by the owner
    uint64_t blinkStartMs = 0; // start of the blink phase; 0: not started
    bool blinkOn = true;       // the shown phase of blinking
    std::vector<int> hoverParticles;
    int particleProto = -1;     // -1: no hover particles
    bool wideParticles = false; // width / 20 + 1 particles along the width
    bool mouseOver = false;

protected:
    // Create with the placement taken from the given sprite, once SetModel has filled it.
    void Build(OGismo* parent, const char* dir, const char* name, const char* particle,
               bool wideParticles, int align, const OSprite& placement);
    // Plays the click sample.
    static void PlayClick();

private:
    bool Inside(pos2 pos) const;
    // Where hover particle i of n stands for a button drawn at (x, y).
    pos2 ParticlePosition(float x, float y, unsigned i, unsigned n) const;
    void UpdateHoverParticles(float x, float y);
    // The sprite of the state, falling back to the normal look; null when neither is valid.
    OSprite* Look();
};

// A button that toggles its ticked look (spritePressed, from the section named by the model
// name) on every press. It never captures the mouse and never sends MSG_BUTTON_CLICKED; the
// ticked state is stuck.
class OCheckBox : public OButton {
public:
    ~OCheckBox() override = default;

    // As OButton::Create, placed by the ticked sprite.
    void Create(OGismo* parent, const char* dir, const char* name, const char* particle,
                bool wideParticles, int align);
    using OGismo::Create;
    void SetModel(const char* dir, const char* name) override;
    void Render() override { OButton::Render(); }
    // Plays the click, toggles stuck and sends MSG_BUTTON_DOWN with the new state already set.
    void OnMouseDown(pos2 pos) override;
};
