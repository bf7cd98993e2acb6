#pragma once
// The one seam between the engine and the operating system.
//
// Everything the engine needs from the machine (time, folders, alerts, launching
// documents, folder listings, the audio device; later the window and events) goes through
// the current KPlatform. The game runs on KPlatformSDL; tests install a fake
// with a settable clock before they touch the engine.

#include <cstdint>
#include <string>
#include <vector>

struct KFolderEntry {
    std::string name;
    bool isFolder = false;
};

class KPlatform {
public:
    virtual ~KPlatform();

    // Monotonic microsecond counter (time since some fixed start).
    virtual uint64_t microseconds() = 0;
    // Sleeps about this long; a fake advances its clock instead.
    virtual void sleepMicroseconds(uint64_t us) = 0;

    // Full path of the running executable, and the folder that holds it (no trailing '/').
    virtual std::string executablePath() = 0;
    virtual std::string executableFolder() = 0;
    // $XDG_CONFIG_HOME, else ~/.config; empty when neither can be found (no trailing '/').
    virtual std::string preferencesFolder() = 0;
    // The user's home folder; empty when it cannot be found.
    virtual std::string homeFolder() = 0;

    // A modal alert with two lines of text; returns the item hit (1).
    virtual int alert(const std::string& first, const std::string& second) = 0;
    // Opens a web address or a document with the desktop's default program.
    virtual bool openExternal(const std::string& target) = 0;
    // Lists a folder without "." and ".."; false when it cannot be opened.
    virtual bool listFolder(const std::string& folder, std::vector<KFolderEntry>& entries) = 0;

    // The one audio device: 44100 Hz, signed 16-bit stereo, interleaved. mix(user, stream,
    // bytes) fills the device's buffer on the device's own thread with the device locked.
    // False when no device can be opened (then mix is never called).
    virtual bool openAudio(void (*mix)(void* user, unsigned char* stream, int bytes),
                           void* user) = 0;
    // Holds the mixing callback off while the caller changes what it reads. Locks nest:
    // every lockAudio needs its unlockAudio.
    virtual void lockAudio() = 0;
    virtual void unlockAudio() = 0;
    virtual void closeAudio() = 0;

    // The platform in use. Until one is installed this is the process-wide KPlatformSDL.
    static KPlatform& current();
    // Installs a platform (tests); null goes back to the default. The caller keeps ownership.
    static void install(KPlatform* platform);
};
