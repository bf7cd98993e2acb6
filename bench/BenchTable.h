#pragma once
// What every bench shares: the "--smoke" flag (tiny counts, so that CI keeps the benches
// building and working without judging a figure), the median of repeated timings, and the rows
// of the table that bench/run-all.sh gathers from the benches' output. A row is one line:
//
//   ROW <tab> figure <tab> value <tab> reference <tab> ratio <tab> target
//
// with "-" where a figure has no reference, ratio or target. A line "INFO <tab> key <tab> text"
// adds to the table's head (the GL renderer). Everything else a bench prints is for a reader.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

inline bool Smoke(int argc, char** argv) {
    for (int i = 1; i < argc; i++)
        if (std::strcmp(argv[i], "--smoke") == 0)
            return true;
    return false;
}

// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

inline double NowSeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

inline std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

inline void Row(const std::string& figure, const std::string& value,
                const std::string& reference = "-", const std::string& ratio = "-",
                const std::string& target = "-") {
    std::printf("ROW\t%s\t%s\t%s\t%s\t%s\n", figure.c_str(), value.c_str(), reference.c_str(),
                ratio.c_str(), target.c_str());
    std::fflush(stdout);
}

inline void Info(const std::string& key, const std::string& text) {
    std::printf("INFO\t%s\t%s\n", key.c_str(), text.c_str());
    std::fflush(stdout);
}

} // namespace bench
