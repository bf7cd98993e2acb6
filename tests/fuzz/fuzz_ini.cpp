// The INI reader on arbitrary text: lookups of fixed names and of names taken from the text.

#include "KIniReader.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {
// The text between the first '[' and the next ']', and the text before the first '=' after it.
void namesIn(const std::string& text, std::string& section, std::string& key) {
    size_t open = text.find('[');
    size_t close = open == std::string::npos ? open : text.find(']', open);
    if (close != std::string::npos)
        section = text.substr(open + 1, close - open - 1);
    size_t lineStart = text.find_first_of("\r\n", close == std::string::npos ? 0 : close);
    size_t equals = lineStart == std::string::npos ? lineStart : text.find('=', lineStart);
    if (equals != std::string::npos) {
        size_t from = text.find_last_of("\r\n", equals);
        from = from == std::string::npos ? 0 : from + 1;
        key = text.substr(from, equals - from);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KIniReader ini;
    if (!ini.setIni(text.data(), long(text.size())))
        return 0;
    std::string section = "A", key = "x";
    namesIn(text, section, key);
    const std::string sections[] = {section, "A", "B", std::string(300, 'A')};
    const std::string keys[] = {key, "x", "Volume", std::string(300, 'x')};
    char out[300];
    for (const std::string& s : sections) {
        for (const std::string& k : keys) {
            for (long outSize : {0L, 1L, 2L, 4L, 256L, 300L})
                ini.getString(s.c_str(), k.c_str(), out, outSize);
            ini.getValue(s.c_str(), k.c_str(), 7);
            ini.getFloatValue(s.c_str(), k.c_str(), 7.5f);
        }
    }
    return 0;
}
