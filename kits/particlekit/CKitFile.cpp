/*
 * Owns one loaded particle file: its parsed data, one device texture per shape, one device bitmap
 * per scene bitmap, and one emitter instance per file emitter, built at construction. Textures and
 * bitmaps exist only between CreateTextures and DestroyTextures or destruction. Before then,
 * ShapeTexture gives null and Render skips those layers.
 */
#include "CKitFile.h"

#include "CKitEmitterInstance.h"

#include <cstring>

namespace ParticleKit {

// Initializers run in declaration order, so data_ is already moved in when the texture and bitmap
// vectors are sized from it. The instances refer to this object and to elements of data_.emitters,
// which nothing here changes afterwards.
CKitFile::CKitFile(CKitParticleLibrary& library, CKitFileData data)
    : library_(library), data_(std::move(data)), textures_(data_.shapes.size()),
      sceneBitmaps_(data_.scene.bitmaps.size()) {
    fileEmitters_.reserve(data_.emitters.size());
    for (const CKitParticleEmitter& emitter : data_.emitters)
        fileEmitters_.push_back(std::make_unique<CKitEmitterInstance>(*this, emitter));
}

CKitFile::~CKitFile() {
    DestroyTextures();
}

void CKitFile::CreateTextures() {
    KitGraphics::IDevice* device = library_.Device();
    if (!device)
        return;
    for (size_t i = 0; i < textures_.size(); i++) {
        const std::vector<uint8_t>& file = data_.shapes[i].picture;
        sKitPicture picture;
        // Slots already filled are kept, so a second call fills only the gaps. A picture that
        // fails to decode leaves its slot empty.
        if (textures_[i] || !DecodeKitPicture(file.data(), file.size(), picture))
            continue;
        KitGraphics::CBitmap* made = nullptr;
        // A nonzero result is a failure, and that shape gets no texture.
        if (device->CreateBitmap(&made, picture.rgba.data(), picture.width, picture.height, 0))
            continue;
        std::unique_ptr<KitGraphics::CBitmap> bitmap(made);
        KitGraphics::ITexture* texture = nullptr;
        if (bitmap && device->CreateTexture(&texture, bitmap.get(), 0) == 0)
            textures_[i].reset(texture);
    }
    for (size_t i = 0; i < sceneBitmaps_.size(); i++) {
        sSceneBitmap& scene = sceneBitmaps_[i];
        const std::vector<uint8_t>& file = data_.scene.bitmaps[i].picture;
        // The decoded pixels stay in scene.picture, since the device bitmap points into them.
        if (scene.bitmap || !DecodeKitPicture(file.data(), file.size(), scene.picture))
            continue;
        KitGraphics::CBitmap* made = nullptr;
        if (device->CreateBitmap(&made, scene.picture.rgba.data(), scene.picture.width,
                                 scene.picture.height, 0) == 0)
            scene.bitmap.reset(made);
    }
}

void CKitFile::DestroyTextures() {
    for (auto& texture : textures_)
        texture.reset();
    for (sSceneBitmap& scene : sceneBitmaps_)
        scene = sSceneBitmap();
}

IKitParticleEmitter* CKitFile::GetFileEmitter(unsigned index) {
    // An index past the file's emitters gives null.
    return index < fileEmitters_.size() ? fileEmitters_[index].get() : nullptr;
}

IKitParticleEmitter* CKitFile::CreateEmitter(const char* name) {
    // As C strings, so the name GetName gives always finds its emitter, even one with a 0 byte.
    for (const CKitParticleEmitter& emitter : data_.emitters)
        if (name && std::strcmp(emitter.name.c_str(), name) == 0)
            return new CKitEmitterInstance(*this, emitter);
    // An unknown or null name gives null. With duplicate names the first emitter wins, and every
    // match yields a new instance.
    return nullptr;
}

KitGraphics::ITexture* CKitFile::ShapeTexture(int shape) const {
    // Negative or out-of-range indices, −1 among them, give null.
    return shape >= 0 && size_t(shape) < textures_.size() ? textures_[size_t(shape)].get()
                                                          : nullptr;
}

} // namespace ParticleKit
