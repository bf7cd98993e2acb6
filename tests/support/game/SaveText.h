#pragma once
// Blocks and sections of "mission.save" as text for tests: what an object writes, and whether
// it reads a text without setting the profile's LoadError.

#include "OProfile.h"

#include <cstdio>
#include <string>

template <typename T> std::string SavedText(T& object) {
    FILE* file = tmpfile();
    object.SaveMissionDuring(file);
    std::string text(size_t(ftell(file)), '\0');
    rewind(file);
    if (fread(text.data(), 1, text.size(), file) != text.size())
        text.clear();
    fclose(file);
    return text;
}

// LoadError is cleared first; true when it stayed clear.
template <typename T> bool LoadsFromText(T& object, const std::string& text) {
    gProfile.LoadError = false;
    FILE* file = tmpfile();
    fwrite(text.data(), 1, text.size(), file);
    rewind(file);
    object.LoadMissionDuring(file);
    fclose(file);
    return !gProfile.LoadError;
}
