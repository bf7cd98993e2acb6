#pragma once
// The mini-games' level files are whitespace-separated decimal ints, read as formatted input
// reads them: optional sign, digits; the first token that is not one, or does not fit an int,
// ends the input.

#include <climits>
#include <cstddef>
#include <string_view>

class IntReader {
public:
    explicit IntReader(std::string_view text) : text(text) {}

    // The next int; false, with value unchanged, at the end of the input.
    bool Next(int& value) {
        while (at < text.size() && IsSpace(text[at]))
            at++;
        size_t i = at;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            i++;
        if (i == text.size() || text[i] < '0' || text[i] > '9')
            return false;
        long long magnitude = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
            magnitude = magnitude * 10 + (text[i] - '0');
            if (magnitude > -(long long)INT_MIN)
                return false;
        }
        const long long signedValue = negative ? -magnitude : magnitude;
        if (signedValue > INT_MAX)
            return false;
        value = int(signedValue);
        at = i;
        return true;
    }

private:
    static bool IsSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    std::string_view text;
    size_t at = 0;
};
