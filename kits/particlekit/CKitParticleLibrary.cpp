/*
 * Implements the library: Init binds a render device and creates the kit's one vertex buffer, Done
 * releases both, LoadKitFile wraps a parsed file, and the exported pair creates libraries only for
 * the matching version.
 */
#include "CKitParticleLibrary.h"

#include "CKitFile.h"
#include "CKitFileData.h"

namespace ParticleKit {

unsigned CKitParticleLibrary::Init(KitGraphics::IDevice* device) {
    // Clears any earlier device and buffer, so calling Init again never keeps a stale buffer.
    Done();
    device_ = device;
    if (!device)
        return 1;
    KitGraphics::IVertexBuffer* vertices = nullptr;
    unsigned result =
        device->CreateVertexBuffer(&vertices, KitGraphics::kVertexBufferSize,
                                   KitGraphics::kVertexStride, KitGraphics::kVertexFormat, 0);
    // The buffer is taken over only on success; on failure it stays null.
    if (result == 0)
        vertices_.reset(vertices);
    return result;
}

IKitFile* CKitParticleLibrary::LoadKitFile(const char* path) {
    return new CKitFile(*this, CKitFileData::ReadFile(path));
}

void CKitParticleLibrary::Done() {
    vertices_.reset();
    device_ = nullptr;
}

IKitParticleLibrary* CreateParticleLibrary(unsigned version) {
    return version == kParticleKitVersion ? new CKitParticleLibrary : nullptr;
}

void DestroyParticleLibrary(IKitParticleLibrary* library) {
    delete library;
}

} // namespace ParticleKit
