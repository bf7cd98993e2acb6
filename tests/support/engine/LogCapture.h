#pragma once
// The engine log "engine.log" opened in a temporary folder for one test and closed afterwards,
// with what was logged read back.

#include "TempDir.h"
#include "ZADA.h"

#include <sstream>
#include <string>
#include <vector>

// Starts the engine log at path as the game does.
inline void StartTestLog(const std::string& path, const char* appName = "T",
                         const char* version = "1") {
    ZADA::enableLog(path.c_str(), appName, version);
}

class LogCapture {
public:
    LogCapture() { StartTestLog(dir_.file("engine.log")); }
    ~LogCapture() { ZADA::closeLogFile(); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The messages logged so far, without their time stamps and the Begin line.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        std::istringstream in(TempDir::read(dir_.file("engine.log")));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            out.push_back(line.substr(10));
        return out;
    }
    // The messages that hold text.
    std::vector<std::string> messagesWith(const std::string& text) const {
        std::vector<std::string> out;
        for (const std::string& m : messages())
            if (m.find(text) != std::string::npos)
                out.push_back(m);
        return out;
    }

private:
    TempDir dir_;
};
