// pfxdump FILE: prints the records of a ".pfx" particle file in the form pfxwrite reads, or
// why the particle kit refuses it.

#include "CKitException.h"
#include "CKitFileData.h"
#include "ParticleDump.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pfxdump FILE\n");
        return 2;
    }
    try {
        std::string text = DumpParticleFile(ParticleKit::CKitFileData::ReadFile(argv[1]));
        std::fwrite(text.data(), 1, text.size(), stdout);
    } catch (const ParticleKit::CKitException& e) {
        std::fprintf(stderr, "pfxdump: %s: refused: %s\n", argv[1], e.GetExceptionMessage());
        return 1;
    }
    return 0;
}
