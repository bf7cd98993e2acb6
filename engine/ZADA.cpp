#include "ZADA.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {
FILE* _fLogFile = nullptr;
bool _bLogEnabled = false;

// A line holds at most this many characters, its newline included.
constexpr size_t kMaxLine = 1022;

// The files already reported by logFileProblem. Never destroyed: files are still reported from
// the destructors of objects of static lifetime.
std::set<std::string>& reportedFiles() {
    static auto* files = new std::set<std::string>;
    return *files;
}
} // namespace

void ZADA::enableLog(std::FILE* file, const char* appName, const char* version,
                     const char* systemName) {
    if (!file)
        return;
    if (_fLogFile) {
        fclose(file);
        return;
    }
    static bool registered = false;
    if (!registered) {
        registered = true;
        atexit(closeLogFile);
    }
    _fLogFile = file;
    _bLogEnabled = true;
    reportedFiles().clear();
    log("Begin %s version %s (%s)", appName ? appName : "", version ? version : "",
        systemName ? systemName : "");
}

void ZADA::log(const char* format, ...) {
    if (!_bLogEnabled || !_fLogFile || !format)
        return;
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof message, format, args);
    va_end(args);

    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char line[1024];
    int prefix =
        snprintf(line, sizeof line, "%02d:%02d:%02d: ", local.tm_hour, local.tm_min, local.tm_sec);
    // Cut the message, not the newline: every line stays a line.
    size_t room = kMaxLine - size_t(prefix) - 1;
    size_t len = strnlen(message, room);
    memcpy(line + prefix, message, len);
    // A message that brings its own line breaks (a script's error text) stays on its one line.
    for (size_t i = size_t(prefix); i < size_t(prefix) + len; ++i)
        if (line[i] == '\n' || line[i] == '\r')
            line[i] = ' ';
    line[size_t(prefix) + len] = '\n';
    fwrite(line, 1, size_t(prefix) + len + 1, _fLogFile);
    fflush(_fLogFile);
}

void ZADA::logFileProblem(const char* path, const char* reason) {
    if (!isLogEnabled() || !reportedFiles().insert(path ? path : "").second)
        return;
    log("File \"%s\": %s", path ? path : "", reason ? reason : "");
}

bool ZADA::isLogEnabled() {
    return _bLogEnabled && _fLogFile;
}

void ZADA::closeLogFile() {
    if (!_fLogFile)
        return;
    log("Exit");
    fclose(_fLogFile);
    _fLogFile = nullptr;
    _bLogEnabled = false;
}
