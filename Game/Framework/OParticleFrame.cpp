/*
 * Runs particle effects through the particle kit. OParticleFrame owns the render device, the
 * library, the loaded files (OParticleBase) and the running particles (OParticle), each kept in an
 * ODim indexed by handle. A prototype loads its file and textures once; StartParticle makes an
 * emitter instance from it and wraps that instance in an OParticle that points back at its
 * prototype. Render advances and draws a group. Teardown destroys particles before prototypes, and
 * prototypes before the library and the device they depend on.
 */
#include "OParticleFrame.h"

#include "CKitFileData.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OProfile.h"
#include "ZADA.h"

#include <strings.h>

// --- OParticleBase ------------------------------------------------------------------------

OParticleBase::~OParticleBase() {
    // Textures are destroyed while the file still exists; file is null after a failed Load, so
    // both steps are skipped or harmless.
    if (file)
        file->DestroyTextures();
    delete file;
}

bool OParticleBase::Load(const char* fileName, ParticleKit::IKitParticleLibrary* library) {
    name = fileName;
    // The name is kept even when no library is given or the load fails.
    if (!library)
        return false;
    const std::string path = gFH.MakeFullPath(("effects/" + name + ".pfx").c_str());
    // A missing, cut or damaged file gives no prototype; nothing is shown, the log says why.
    KReadProblem unread = KReadProblem::None;
    // The kit either throws with a read problem or returns null; both leave file null, and each
    // case is logged in its own way below.
    try {
        file = library->LoadKitFile(path.c_str());
    } catch (const ParticleKit::CKitException& refused) {
        unread = refused.GetReadProblem();
        file = nullptr;
    }
    if (!file) {
        if (unread != KReadProblem::None)
            KResource::logProblem(path.c_str(), unread, KReadCaps::kParticleBytes);
        else
            ZADA::logFileProblem(path.c_str(), "damaged: no particle effect the game can read");
        return false;
    }
    file->CreateTextures();
    return true;
}

ParticleKit::IKitParticleEmitter* OParticleBase::CreateInstance() const {
    if (!file)
        return nullptr;
    // Every particle of a file is an instance of its first emitter.
    ParticleKit::IKitParticleEmitter* first = file->GetFileEmitter(0);
    // The instance is created by the name of emitter 0; a file without one gives null.
    return first ? file->CreateEmitter(first->GetName()) : nullptr;
}

// --- OParticle ----------------------------------------------------------------------------

OParticle::OParticle(ParticleKit::IKitParticleEmitter* emitter, pos2 position,
                     OParticleBase* prototype, eParticleGroup group)
    : emitter(emitter), x(position.x), y(position.y), prototype(prototype), group(group) {}

OParticle::~OParticle() {
    delete emitter;
}

void OParticle::Render() {
    if (!paused) {
        // Move and Prepare both use the clock before it advances, so a new particle first
        // simulates from 0 to 0.02 s.
        emitter->Move(time, STEP);
        emitter->Prepare(time, STEP, x, y, 0, emitting);
        time += STEP;
    }
    if (gProfile.RenderThisStep)
        emitter->Render();
}

void OParticle::SetEnableNewParticles(bool on) {
    emitting = on;
    // While paused the start stays where it was, so resuming does not restart the finished
    // countdown.
    if (on && !paused)
        emissionStart = time;
}

bool OParticle::IsFinishedAfter(float seconds) const {
    // Example: emission switched on at time 0 and never paused: time must pass 5.0 for
    // IsParticleFinished, about 250 steps of 0.02 s, and the emitter must then hold no live
    // particle.
    return !paused && emitting && time > emissionStart + seconds && !emitter->HasParticles();
}

// --- OParticleFrame -----------------------------------------------------------------------

OParticleFrame::~OParticleFrame() {
    // Particles and prototypes go first because they hold the library's emitters and files; the
    // device goes last because the library was initialized with it.
    UnloadPrototypes();
    if (library) {
        library->Done();
        ParticleKit::DestroyParticleLibrary(library);
    }
    delete device;
}

void OParticleFrame::Create() {
    if (library)
        return;
    device = new ParticleKit::CGraphics_K;
    library = ParticleKit::CreateParticleLibrary(ParticleKit::kParticleKitVersion);
    if (library)
        library->Init(device);
}

int OParticleFrame::LoadParticlePrototype(const char* name) {
    if (!name)
        return -1;
    // Names match without regard to case, so "Fire" and "fire" share one handle.
    for (int i = 0; i < prototypes.count; i++)
        if (prototypes.IsValid(i) && strcasecmp(prototypes[i]->name.c_str(), name) == 0)
            return i;
    auto* prototype = new OParticleBase;
    int handle = -1;
    if (prototype->Load(name, library))
        handle = prototypes.Add();
    // A failed load and a refused slot both free the prototype; nothing is remembered, so the same
    // name is tried again next time.
    if (handle == -1) {
        delete prototype;
        return -1;
    }
    prototypes[handle] = prototype;
    return handle;
}

int OParticleFrame::StartParticle(unsigned int prototype, pos2 position, eParticleGroup group) {
    const int handle = int(prototype); // -1 and every other value above INT_MAX turn negative
    if (!prototypes.IsValid(handle))
        return -1;
    ParticleKit::IKitParticleEmitter* emitter = prototypes[handle]->CreateInstance();
    if (!emitter)
        return -1;
    // The emitter now belongs to the particle; if no slot is free, deleting the particle deletes
    // the emitter too.
    auto* particle = new OParticle(emitter, position, prototypes[handle], group);
    const int slot = particles.Add();
    if (slot == -1) {
        delete particle;
        return -1;
    }
    particles[slot] = particle;
    return slot;
}

OParticle* OParticleFrame::Find(int particle) const {
    return particles.IsValid(particle) ? particles[particle] : nullptr;
}

const OParticle* OParticleFrame::GetParticle(int particle) const {
    return Find(particle);
}

void OParticleFrame::SetPosition(int particle, pos2 position) {
    if (OParticle* p = Find(particle)) {
        p->x = position.x;
        p->y = position.y;
    }
}

void OParticleFrame::StopParticle(int particle) {
    if (OParticle* p = Find(particle))
        p->SetEnableNewParticles(false);
}

void OParticleFrame::RestartParticle(int particle) {
    if (OParticle* p = Find(particle))
        p->SetEnableNewParticles(true);
}

bool OParticleFrame::IsParticleFinished(int particle) const {
    const OParticle* p = Find(particle);
    return !p || p->IsParticleFinished();
}

bool OParticleFrame::IsMiniGameParticleFinished(int particle) const {
    const OParticle* p = Find(particle);
    return !p || p->IsMiniGameParticleFinished();
}

void OParticleFrame::Kill(int particle) {
    // There is no validity check here; each caller checks the handle first.
    delete particles[particle];
    particles.Remove(particle);
}

int OParticleFrame::KillParticle(int& particle) {
    if (particles.IsValid(particle)) {
        Kill(particle);
        particle = -1;
    }
    return -1;
}

void OParticleFrame::KillParticleGroup(eParticleGroup group) {
    ForEachOfGroup(group, [&](int i) { Kill(i); });
}

void OParticleFrame::KillFinishedParticlesFromParticleGroup(eParticleGroup group) {
    ForEachOfGroup(group, [&](int i) {
        // Kills only particles that pass the 5-second test, so paused and stopped ones survive.
        if (particles[i]->IsParticleFinished())
            Kill(i);
    });
}

void OParticleFrame::Render(eParticleGroup group) {
    ForEachOfGroup(group, [&](int i) { particles[i]->Render(); });
}

void OParticleFrame::Pause(eParticleGroup group) {
    ForEachOfGroup(group, [&](int i) { particles[i]->paused = true; });
}

void OParticleFrame::UnPause(eParticleGroup group) {
    ForEachOfGroup(group, [&](int i) { particles[i]->paused = false; });
}

void OParticleFrame::ClearRunningParticles() {
    for (int i = 0; i < particles.count; i++)
        if (particles.IsValid(i))
            delete particles[i];
    particles.Clear();
}

void OParticleFrame::UnloadPrototypes() {
    // Running particles go first because each one holds a pointer to its prototype.
    ClearRunningParticles();
    for (int i = 0; i < prototypes.count; i++)
        if (prototypes.IsValid(i))
            delete prototypes[i];
    prototypes.Clear();
}
