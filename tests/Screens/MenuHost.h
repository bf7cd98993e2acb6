#pragma once
// The menu host's screens under a stand-in for the main window, on headless pictures with the
// sample data of the menus: the stand-in probe ("window") logs every message that bubbles out
// of the host or a sub-menu ("window msg 7 0") and lets it go on to the real main window.
// The profile list holds "Tester" (folder 00), the prototype registry is read from the sample
// data, and everything is put back afterwards.

#include "GismoHarness.h"
#include "KRandom.h"
#include "ODataHandler.h"
#include "OEntityProtoRegistry.h"
#include "OMenu.h"
#include "OParticleFrame.h"
#include "OTrueTypeText.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <filesystem>
#include <string>
#include <vector>

// The pixel height of a text's font; 0 without one.
inline int FontSize(const OTrueTypeText& text) {
    return text.IsValid() ? gDataHandler.fonts[size_t(text.font)]->height : 0;
}
// The font file's name of a text, without its folder; empty without one.
inline std::string FontName(const OTrueTypeText& text) {
    if (!text.IsValid())
        return {};
    const std::string& path = gDataHandler.fonts[size_t(text.font)]->fileName;
    return path.substr(path.find_last_of('/') + 1);
}

class MenuHost {
public:
    explicit MenuHost(const std::vector<std::string>& areas = {"mainmenu", "texts", "fonts",
                                                               "entities", "people", "world"}) {
        KRandom::script({});
        h.folders.Generate(areas);
        gParticleFrame.Create();
        window.At(&h.win.win, 0, 0, 800, 600);
        gEntityProtoRegistry = new OEntityProtoRegistry;
        gProfile.Profiles = {{"Tester", 0}};
        gProfile.ActiveProfile = 0;
        gProfile.Mission = 0;
        gProfile.GameFinished = false;
        gProfile.MenuButtonFontSize = 30;
        // The host reads the texts itself; the sub-menus made alone find them here.
        gProfile.Messages.clear();
        gProfile.LoadOneMessageFile(h.folders.Data("missions/messages_global.xml").c_str());
        std::filesystem::create_directories(h.folders.Prefs("profiles/00"));
    }
    ~MenuHost() {
        delete host;
        gParticleFrame.ClearRunningParticles();
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = savedRegistry;
    }
    MenuHost(const MenuHost&) = delete;
    MenuHost& operator=(const MenuHost&) = delete;

    // A new host under the stand-in (an old one deleted first).
    OMenu* Open() {
        delete host;
        host = new OMenu;
        host->Create(&window);
        return host;
    }
    // Moves the mouse onto the middle of the gismo and clicks there.
    void Click(const OGismo& gismo) { h.win.ClickOn(gismo); }
    void Steps(int count) {
        for (int i = 0; i < count; i++)
            h.Step();
    }
    // The messages since the last call, which clears them, without the presses and fade ends.
    std::vector<std::string> Take() {
        std::vector<std::string> said;
        for (const std::string& entry : ProbeMessages(log)) {
            if (entry != "window msg 28 0" && entry != "window msg 91 0")
                said.push_back(entry);
        }
        log.clear();
        return said;
    }

    ScopedProfile profile;
    OEntityProtoRegistry* savedRegistry = gEntityProtoRegistry;
    WidgetHarness h;
    std::vector<std::string> log;
    OProbeGismo window{"window", &log};
    OMenu* host = nullptr;
};
