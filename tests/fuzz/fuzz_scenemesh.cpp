// Feeds arbitrary bytes to the ASCII scene reader; whatever it accepts names only vertices it
// has, and its texture name fits the mesh file's field.
#include "K3DFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    K3DModel model;
    bool mismatch = false;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (K3DFile::readScene(text, 0.5f, model, mismatch) != K3DFileError::None)
        return 0;
    if (model.vertices.empty() || model.faces.empty() || !K3DFile::facesInRange(model) ||
        model.textureName.size() >= K3DFile::kNameSize)
        abort();
    return 0;
}
