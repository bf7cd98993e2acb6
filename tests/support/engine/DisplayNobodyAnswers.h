#pragma once
// A display that no X server answers on, as DISPLAY names it: the first number from 4242 on
// with neither a server's socket nor its lock file (an X server makes both).

#include <sys/stat.h>

#include <string>

inline std::string DisplayNobodyAnswers() {
    for (int number = 4242;; number++) {
        const std::string n = std::to_string(number);
        struct stat st {};
        if (stat(("/tmp/.X11-unix/X" + n).c_str(), &st) != 0 &&
            stat(("/tmp/.X" + n + "-lock").c_str(), &st) != 0)
            return ":" + n;
    }
}
