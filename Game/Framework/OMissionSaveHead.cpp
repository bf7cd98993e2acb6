/*
 * Reads the mission number from the head of a mission save. MissionOfFile reads the first bytes of
 * a file and hands them to MissionOf, which parses text already in memory.
 */
#include "OMissionSaveHead.h"

#include "KResource.h"
#include "OProfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool IsBlank(char c) {
    return isspace(static_cast<unsigned char>(c)) != 0;
}

// Passes the blanks from at; false when the text ends there.
bool SkipBlanks(std::string_view text, size_t& at) {
    while (at < text.size() && IsBlank(text[at]))
        at++;
    return at < text.size();
}

} // namespace

std::optional<int> OMissionSaveHead::MissionOf(std::string_view text) {
    size_t at = 0;
    const size_t tagLength = strlen(VERSION_TAG);
    if (!SkipBlanks(text, at) || text.substr(at, tagLength) != VERSION_TAG)
        return std::nullopt;
    at += tagLength;
    // The tag must be followed by at least one blank, so text where the number touches the tag is
    // refused.
    if (at >= text.size() || !IsBlank(text[at]) || !SkipBlanks(text, at))
        return std::nullopt;
    int mission = 0;
    const size_t first = at;
    // Read as the save's own reader reads it (leading zeros too); nine digits cannot overflow.
    while (at < text.size() && at - first < 9 && isdigit(static_cast<unsigned char>(text[at])))
        mission = mission * 10 + (text[at++] - '0');
    // Worked cases after the tag: " 0012\n" gives 12; " 12" with nothing after gives none; ten
    // digits stop the loop at nine with a digit next, not a blank, so none; 0 or a value above
    // LAST_MISSION gives none.
    if (at == first || at >= text.size() || !IsBlank(text[at]) || mission < 1 ||
        mission > OProfile::LAST_MISSION)
        return std::nullopt;
    return mission;
}

std::optional<int> OMissionSaveHead::MissionOfFile(const std::string& path) {
    KResource file;
    int size = 0;
    if (path.empty() || file.open(path.c_str(), K_RES_READ) != K_RES_OK ||
        file.seek(K_RES_END, 0) != K_RES_OK || file.tell(size) != K_RES_OK || size <= 0 ||
        file.seek(K_RES_BEGIN, 0) != K_RES_OK)
        return std::nullopt;
    // Only the first MOST bytes are read, or the whole file when it is shorter.
    std::string head(std::min(size_t(size), MOST), '\0');
    if (file.read(head.data(), head.size()) != K_RES_OK)
        return std::nullopt;
    return MissionOf(head);
}
