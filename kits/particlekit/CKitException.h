#pragma once
// The kit's one exception: a particle file that cannot be opened or is not a whole, valid file.

#include <string>
#include <utility>

namespace ParticleKit {

class CKitException {
public:
    explicit CKitException(std::string message) : message_(std::move(message)) {}
    const char* GetExceptionMessage() const { return message_.c_str(); }

private:
    std::string message_;
};

} // namespace ParticleKit
