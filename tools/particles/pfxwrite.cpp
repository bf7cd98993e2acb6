// pfxwrite DESCRIPTION OUTPUT: makes a ".pfx" particle file from its text description.
// Pictures named "file:NAME" are read from the description's folder.

#include "ParticleWriter.h"

#include "KAtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pfxwrite DESCRIPTION OUTPUT\n");
        return 2;
    }
    // Binary mode keeps the description's bytes exactly as stored, with no newline translation.
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pfxwrite: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string description{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string folder = std::filesystem::path(argv[1]).parent_path().string();
    try {
        std::vector<uint8_t> bytes = WriteParticleFile(description, folder.empty() ? "." : folder);
        // A false return from KAtomicFile::write is reported as a write failure with exit code 1.
        if (!KAtomicFile::write(argv[2], std::string(bytes.begin(), bytes.end()))) {
            std::fprintf(stderr, "pfxwrite: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::runtime_error& e) {
        // The writer's message names the faulty description line, so the description path is
        // prefixed.
        std::fprintf(stderr, "pfxwrite: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
