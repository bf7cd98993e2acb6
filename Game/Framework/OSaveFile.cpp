/*
 * Reads whitespace-delimited words from a save FILE and turns them into checked values:
 * ReadSaveWord is the base the other three build on, and ReadSaveCount bounds an int by the bytes
 * left in the file.
 */
#include "OSaveFile.h"

#include <cctype>
#include <charconv>

bool ReadSaveWord(FILE* file, std::string& word) {
    word.clear();
    int c = fgetc(file);
    while (c != EOF && std::isspace(c))
        c = fgetc(file);
    for (; c != EOF && !std::isspace(c); c = fgetc(file)) {
        // The check comes before appending, so a word of exactly SAVE_WORD_MAX characters reads
        // and one more non-space character fails.
        if (word.size() == SAVE_WORD_MAX)
            return false;
        word += char(c);
    }
    return !word.empty();
}

bool ReadSaveInt(FILE* file, int& value) {
    std::string word;
    if (!ReadSaveWord(file, word))
        return false;
    int parsed = 0;
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, parsed);
    if (error != std::errc() || stop != end)
        return false;
    value = parsed;
    return true;
}

bool ReadSaveEndWord(FILE* file, const char* expected) {
    std::string word;
    return ReadSaveWord(file, word) && word == expected;
}

bool ReadSaveCount(FILE* file, int& count) {
    long here = ftell(file);
    if (here < 0 || fseek(file, 0, SEEK_END) != 0)
        return false;
    long size = ftell(file);
    if (fseek(file, here, SEEK_SET) != 0)
        return false;
    int read = 0;
    // The bound is taken after the count's own word has been read, so it counts only the bytes
    // that follow it.
    if (!ReadSaveInt(file, read) || read < 0 || read > size - ftell(file))
        return false;
    count = read;
    return true;
}
