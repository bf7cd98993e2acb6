#pragma once
// A loaded particle file: its records, the textures made for its shapes, the device bitmaps
// made for its scene bitmaps, and one emitter object per emitter of the file.

#include "CKitFileData.h"
#include "CKitParticleLibrary.h"
#include "KitPicture.h"

#include <memory>
#include <vector>

namespace ParticleKit {

class CKitEmitterInstance;

class CKitFile : public IKitFile {
public:
    CKitFile(CKitParticleLibrary& library, CKitFileData data);
    ~CKitFile() override;

    void CreateTextures() override;
    void DestroyTextures() override;
    IKitParticleEmitter* GetFileEmitter(unsigned index) override;
    IKitParticleEmitter* CreateEmitter(const char* name) override;

    const CKitFileData& Data() const { return data_; }
    CKitParticleLibrary& Library() const { return library_; }
    // The texture of a shape by index; null for -1, a shape without a texture, or before
    // CreateTextures.
    KitGraphics::ITexture* ShapeTexture(int shape) const;

private:
    struct sSceneBitmap {
        sKitPicture picture; // the device bitmap points into these pixels
        std::unique_ptr<KitGraphics::CBitmap> bitmap;
    };

    CKitParticleLibrary& library_;
    CKitFileData data_;
    std::vector<std::unique_ptr<KitGraphics::ITexture>> textures_; // one per shape
    std::vector<sSceneBitmap> sceneBitmaps_;                       // one per scene bitmap
    std::vector<std::unique_ptr<CKitEmitterInstance>> fileEmitters_;
};

} // namespace ParticleKit
