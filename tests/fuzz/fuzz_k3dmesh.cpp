// Feeds arbitrary bytes to the engine's own mesh-file reader; whatever it accepts is written
// back and read again to the same bytes.
#include "K3DFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    K3DModel model;
    if (K3DFile::readMeshFile(std::vector<unsigned char>(data, data + size), model) !=
        K3DFileError::None)
        return 0;
    if (!K3DFile::facesInRange(model))
        abort();
    const std::string written = K3DFile::writeMeshFile(model);
    K3DModel again;
    if (K3DFile::readMeshFile(std::vector<unsigned char>(written.begin(), written.end()), again) !=
            K3DFileError::None ||
        K3DFile::writeMeshFile(again) != written)
        abort();
    return 0;
}
