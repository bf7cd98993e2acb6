// Feeds arbitrary bytes to the text-mesh reader; whatever it accepts names only vertices it has.
#include "K3DFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    K3DModel model;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (K3DFile::readTextMesh(text, 1.5f, model) != K3DFileError::None)
        return 0;
    if (model.vertices.empty() || model.faces.empty() || !K3DFile::facesInRange(model))
        abort();
    return 0;
}
