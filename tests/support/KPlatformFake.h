#pragma once
// A platform for tests: a clock that moves only when told (or when slept on), folders
// set by the test, and alerts and launches recorded instead of shown.

#include "KPlatform.h"

#include <map>
#include <string>
#include <vector>

class KPlatformFake : public KPlatform {
public:
    uint64_t now = 0;
    std::string exePath = "/fake/bin/velmarra";
    std::string exeFolder = "/fake/bin";
    std::string prefsFolder = "/fake/config";
    std::string home = "/fake/home";
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<std::string> opened;
    uint64_t slept = 0;
    // Audio: nothing is opened and nothing mixes on its own; tests call the mixer themselves.
    bool audioAvailable = true; // false: there is no device to open
    bool audioOpen = false;
    int audioLockDepth = 0; // locks not yet unlocked
    int audioLocks = 0;     // locks taken in all

    void setMilliseconds(uint64_t ms) { now = ms * 1000u; }
    void advanceMilliseconds(uint64_t ms) { now += ms * 1000u; }

    uint64_t microseconds() override { return now; }
    void sleepMicroseconds(uint64_t us) override {
        now += us;
        slept += us;
    }
    std::string executablePath() override { return exePath; }
    std::string executableFolder() override { return exeFolder; }
    std::string preferencesFolder() override { return prefsFolder; }
    std::string homeFolder() override { return home; }
    int alert(const std::string& first, const std::string& second) override {
        alerts.emplace_back(first, second);
        return 1;
    }
    bool openExternal(const std::string& target) override {
        opened.push_back(target);
        return true;
    }
    // Real folders: tests list temporary folders they made.
    bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) override;
    bool openAudio(void (*)(void*, unsigned char*, int), void*) override {
        audioOpen = audioAvailable;
        return audioOpen;
    }
    void lockAudio() override {
        audioLockDepth++;
        audioLocks++;
    }
    void unlockAudio() override { audioLockDepth--; }
    void closeAudio() override { audioOpen = false; }
};

// Installs a fresh fake for the life of the object and puts the default back afterwards.
class ScopedFakePlatform {
public:
    ScopedFakePlatform() { KPlatform::install(&fake); }
    ~ScopedFakePlatform() { KPlatform::install(nullptr); }
    KPlatformFake* operator->() { return &fake; }
    KPlatformFake fake;
};
