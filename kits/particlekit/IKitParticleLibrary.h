#pragma once
// The particle kit as the program sees it: a library drawing through the program's render
// device, the particle files it loads and the emitters made from them.
//
// Ownership: the caller deletes what CreateEmitter and LoadKitFile return. Emitters go before
// the file they came from, files before the library's Done.

#include "CKitException.h"
#include "IDevice.h"

namespace ParticleKit {

// The interface version the program asks for; CreateParticleLibrary answers no other.
inline constexpr unsigned kParticleKitVersion = 0x10109;

class IKitParticleEmitter {
public:
    virtual ~IKitParticleEmitter() = default;
    virtual const char* GetName() const = 0;
    // Moves the live particles from time to time + step (seconds); particles past their life die.
    virtual void Move(float time, float step) = 0;
    // Places the emitter at (x, y) (screen pixels) and, when emit is set, creates the particles
    // due between time and time + step.
    virtual void Prepare(float time, float step, float x, float y, float z, bool emit) = 0;
    // Draws the live particles through the library's device.
    virtual void Render() = 0;
    virtual bool HasParticles() const = 0;
};

class IKitFile {
public:
    virtual ~IKitFile() = default;
    // Makes a texture through the device for the first frame of every shape (shapes that
    // already have one are left alone) and a device bitmap for every scene bitmap.
    virtual void CreateTextures() = 0;
    virtual void DestroyTextures() = 0;
    // The file's own emitter object for its emitter index, owned by the file; null past the end.
    virtual IKitParticleEmitter* GetFileEmitter(unsigned index) = 0;
    // A new, independent emitter of the file's emitter with that name; null when none has it.
    virtual IKitParticleEmitter* CreateEmitter(const char* name) = 0;
};

class IKitParticleLibrary {
public:
    virtual ~IKitParticleLibrary() = default;
    // The library draws through the device from now on and makes its vertex buffer there.
    // Answers the device's result for the vertex buffer.
    virtual unsigned Init(KitGraphics::IDevice* device) = 0;
    // Reads a ".pfx" file; throws CKitException when it cannot be opened or is not valid.
    virtual IKitFile* LoadKitFile(const char* path) = 0;
    // Releases the vertex buffer and forgets the device.
    virtual void Done() = 0;
};

// Null for a version other than kParticleKitVersion.
IKitParticleLibrary* CreateParticleLibrary(unsigned version);
void DestroyParticleLibrary(IKitParticleLibrary* library);

} // namespace ParticleKit
