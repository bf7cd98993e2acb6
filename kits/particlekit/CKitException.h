#pragma once
// The kit's one exception: a particle file that cannot be opened or is not a whole, valid file.

#include "KResource.h"

#include <string>
#include <utility>

namespace ParticleKit {

class CKitException {
public:
    explicit CKitException(std::string message) : message_(std::move(message)) {}
    // A file that could not be read at all, and why.
    explicit CKitException(KReadProblem problem)
        : message_("cannot be read"), readProblem_(problem) {}
    const char* GetExceptionMessage() const { return message_.c_str(); }
    // None for a file that was read but is no valid particle file.
    KReadProblem GetReadProblem() const { return readProblem_; }

private:
    std::string message_;
    KReadProblem readProblem_ = KReadProblem::None;
};

} // namespace ParticleKit
