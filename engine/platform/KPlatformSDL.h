#pragma once
// The game's platform: POSIX for time and folders, SDL2 for the alert and the audio device,
// xdg-open for documents.

#include "KPlatform.h"

class KPlatformSDL : public KPlatform {
public:
    uint64_t microseconds() override;
    void sleepMicroseconds(uint64_t us) override;
    std::string executablePath() override;
    std::string executableFolder() override;
    std::string preferencesFolder() override;
    std::string homeFolder() override;
    int alert(const std::string& first, const std::string& second) override;
    bool openExternal(const std::string& target) override;
    bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) override;
    bool openAudio(void (*mix)(void* user, unsigned char* stream, int bytes), void* user) override;
    void lockAudio() override;
    void unlockAudio() override;
    void closeAudio() override;

    // True when a real display is there to show a dialog on (not offscreen, dummy or headless).
    static bool hasDisplay();

private:
    uint32_t audioDevice_ = 0;
};
