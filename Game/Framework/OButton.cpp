/*
 * Gives sprite buttons their behaviour. Create or Build loads the looks through the virtual
 * SetModel and places the button. The mouse handlers keep pressed and mouseOver current and pass
 * clicks to the owner. Each Render advances the blink, moves the hover particles and draws the
 * look that Look picks from those flags. Hover particles are started on the first Render that has
 * a prototype, are then only stopped or restarted, and are killed by the destructor. OCheckBox
 * reuses all of this with one look and a toggled stuck flag.
 */
#include "OButton.h"

#include "OBlink.h"
#include "OFHelper.h"
#include "OModelFolder.h"
#include "OParticleFrame.h"
#include "OSound.h"
#include "OWin.h"

#include <strings.h>

#include <algorithm>
#include <string>

// Once the button is gone nothing else holds these particle handles, so they are killed, not just
// stopped.
OButton::~OButton() {
    spriteNormal.Release();
    spriteMouseOver.Release();
    spritePressed.Release();
    spriteDisabled.Release();
    for (int& particle : hoverParticles)
        gParticleFrame.KillParticle(particle);
}

// Build reads spriteNormal only after SetModel has filled it, so the button takes the normal
// look's in-game place and size.
void OButton::Create(OGismo* parent, const char* dir, const char* name, const char* particle,
                     bool wideParticles, int align) {
    Build(parent, dir, name, particle, wideParticles, align, spriteNormal);
}

void OButton::Build(OGismo* parent, const char* dir, const char* name, const char* particle,
                    bool wideParticles, int align, const OSprite& placement) {
    OGismo::Create(parent);
    model = name ? name : "";
    // SetModel is virtual, so an OCheckBox loads only its ticked look here. It must run before the
    // placement check, which reads the sprite it fills.
    SetModel(dir, name);
    SetAlign(align);
    if (placement.IsValid())
        SetPosition(placement.ingame.x, placement.ingame.y, int(placement.GetWidth()),
                    int(placement.GetHeight()));
    else
        SetPosition(0, 0, 50, 50);
    // With "no_particle", particleProto stays -1 and Render never touches hover particles.
    if (!particle)
        particleProto = gParticleFrame.LoadParticlePrototype("button_mouse_over");
    else if (strcasecmp(particle, "no_particle") != 0)
        particleProto = gParticleFrame.LoadParticlePrototype(particle);
    this->wideParticles = wideParticles;
}

void OButton::SetModel(const char* dir, const char* name) {
    if (!dir || !name)
        return;
    // The other looks fall back to the normal one: a button may go without them.
    OModelFolder folder(dir);
    folder.CreateSprite(spriteNormal, Format("%s_normal", name).c_str(), "png");
    folder.CreateSprite(spriteMouseOver, Format("%s_mouseover", name).c_str(), "png",
                        KFileNeed::Optional);
    folder.CreateSprite(spritePressed, Format("%s_pressed", name).c_str(), "png",
                        KFileNeed::Optional);
    folder.CreateSprite(spriteDisabled, Format("%s_disabled", name).c_str(), "png",
                        KFileNeed::Optional);
}

void OButton::SetEnabled(bool enabled) {
    this->enabled = enabled;
    if (enabled)
        return;
    mouseOver = false;
    // Only the button's own capture is given up: a disabled button never holds one.
    if (window && window->GetCaptureGismo() == this)
        window->ReleaseCaptureGismo();
    // Clearing pressed keeps a later OnMouseUp on the re-enabled button from sending a click.
    pressed = false;
}

void OButton::SetVisible(bool visible) {
    // Without a change the hover and the press are kept, so a repeated call does not reset them.
    if (visible == this->visible)
        return;
    mouseOver = false;
    pressed = false;
    OGismo::SetVisible(visible);
    if (!visible)
        StopButtonEffects();
}

void OButton::StopButtonEffects() {
    for (int particle : hoverParticles)
        gParticleFrame.StopParticle(particle);
}

// With n of 1 the particle sits at the centre. Otherwise the width is cut into n cells by integer
// division and each particle is centred in its cell. For example, width 100 gives n 6: particle 2
// lands at x + 200 / 6 + 16 * 0.5, which is x + 41.
pos2 OButton::ParticlePosition(float x, float y, unsigned i, unsigned n) const {
    const unsigned w = unsigned(std::max(width, 0));
    const float centreY = y + float(height / 2);
    if (n == 1)
        return {x + float(width / 2), centreY};
    return {x + float(i * w / n) + float(w / n) * 0.5f, centreY};
}

void OButton::UpdateHoverParticles(float x, float y) {
    if (hoverParticles.empty()) {
        // The count is fixed at this first creation. A later change of width moves the particles
        // but never adds or removes any.
        const unsigned count = wideParticles ? unsigned(std::max(width, 0)) / 20 + 1 : 1;
        for (unsigned i = 0; i < count; i++)
            hoverParticles.push_back(gParticleFrame.StartParticle(
                unsigned(particleProto), ParticlePosition(x, y, i, count), PARTICLE_GROUP_BUTTONS));
    }
    const unsigned count = unsigned(hoverParticles.size());
    for (unsigned i = 0; i < count; i++) {
        // While hovered, each step moves every particle to the current render position and
        // restarts it. Once the mouse leaves, the particles are stopped, and the same handles
        // serve the next hover.
        if (mouseOver) {
            gParticleFrame.SetPosition(hoverParticles[i], ParticlePosition(x, y, i, count));
            gParticleFrame.RestartParticle(hoverParticles[i]);
        } else {
            gParticleFrame.StopParticle(hoverParticles[i]);
        }
    }
}

OSprite* OButton::Look() {
    OSprite* first = &spriteNormal;
    // Precedence runs from disabled or the off phase of blinking, to stuck or pressed, to hover. A
    // missing look falls back to normal, so a button without a disabled sprite neither blinks nor
    // looks disabled.
    if (!enabled || !blinkOn)
        first = &spriteDisabled;
    else if (stuck || pressed)
        first = &spritePressed;
    else if (mouseOver)
        first = &spriteMouseOver;
    if (first->IsValid())
        return first;
    return spriteNormal.IsValid() ? &spriteNormal : nullptr;
}

void OButton::Render() {
    AdvanceBlink(blinking, blinkStartMs, blinkOn);
    float x, y;
    GetRenderPosition(x, y);
    if (particleProto != -1)
        UpdateHoverParticles(x, y);
    OSprite* look = Look();
    if (!look)
        return;
    // An alpha of exactly 1.0 takes the plain blit. Any other alpha goes through the transforming
    // blit with angle 0 and zoom 1.
    if (alpha == 1.0f)
        look->BlitAlphaRectF(pos2{x, y}, false, false);
    else
        look->BlitAlphaRectFxF(pos2{x, y}, 0, 1, alpha, false, false, 0, 0);
}

bool OButton::Inside(pos2 pos) const {
    // The right and bottom edges lie outside: for width 50, x runs from 0 up to but not including
    // 50.
    return pos.x >= 0 && pos.x < float(width) && pos.y >= 0 && pos.y < float(height);
}

void OButton::PlayClick() {
    gSound.Play(gSound.slots[SOUND_BUTTON_CLICK], false);
}

void OButton::OnMouseMove(pos2 pos) {
    if (enabled)
        mouseOver = Inside(pos);
}

void OButton::OnMouseDown(pos2) {
    if (!enabled)
        return;
    if (window)
        window->SetCaptureGismo(this);
    pressed = true;
    PlayClick();
    // The receiver may delete this button.
    CallGismo(MSG_BUTTON_DOWN, 0);
}

void OButton::OnMouseUp(pos2 pos) {
    // The check box never sets pressed, so its releases stop here.
    if (!enabled || !pressed)
        return;
    if (window)
        window->ReleaseCaptureGismo();
    pressed = false;
    // The hover is taken from the release point, and only a release inside the button sends the
    // click.
    mouseOver = Inside(pos);
    if (mouseOver)
        CallGismo(MSG_BUTTON_CLICKED, 0); // the receiver may delete this button
}

void OButton::OnMouseOver() {
    if (enabled)
        mouseOver = true;
}

void OButton::OnMouseOut() {
    if (enabled)
        mouseOver = false;
}

// --- OCheckBox ----------------------------------------------------------------------------

void OCheckBox::Create(OGismo* parent, const char* dir, const char* name, const char* particle,
                       bool wideParticles, int align) {
    Build(parent, dir, name, particle, wideParticles, align, spritePressed);
}

void OCheckBox::SetModel(const char* dir, const char* name) {
    if (!dir || !name)
        return;
    OModelFolder(dir).CreateSprite(spritePressed, name, "png");
}

void OCheckBox::OnMouseDown(pos2) {
    if (!enabled)
        return;
    // Neither capture nor pressed is set, so the inherited OnMouseUp ignores the release.
    PlayClick();
    stuck = !stuck;
    CallGismo(MSG_BUTTON_DOWN, 0); // the receiver may delete this check box
}
