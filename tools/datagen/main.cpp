// velmarra-datagen: writes the sample data set (data/ and splash/) into a folder.
//   velmarra-datagen --out DIR [--tables DIR] [--only AREA,AREA...] [--null-sheets]

#include "SampleData.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Exit code 2 marks a bad command line, apart from 1 for a failed generation.
int usage() {
    std::fprintf(stderr, "usage: velmarra-datagen --out DIR [--tables DIR] [--only AREA,...] "
                         "[--null-sheets]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    SampleDataOptions options;
    for (int i = 1; i < argc; i++) {
        // An option that needs a value but comes last falls through to usage.
        bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue) {
            options.outDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--tables") && hasValue) {
            options.tablesDir = argv[++i];
        } else if (!std::strcmp(argv[i], "--only") && hasValue) {
            // Areas are split at commas; "a,,b" also yields an empty name, which is passed on as
            // given.
            std::stringstream list(argv[++i]);
            for (std::string area; std::getline(list, area, ',');)
                options.areas.push_back(area);
        } else if (!std::strcmp(argv[i], "--null-sheets")) {
            options.nullSheets = true;
        } else {
            return usage();
        }
    }
    // --out is the only required option.
    if (options.outDir.empty())
        return usage();
    std::string error;
    // The error already names the table and line, so it is printed as it stands.
    if (!generateSampleData(options, error)) {
        std::fprintf(stderr, "velmarra-datagen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
