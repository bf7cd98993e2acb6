#pragma once
// An in-mission panel under a stand-in for the kingdom view, on headless pictures with the
// sample data of the given areas: the view probe writes every message that bubbles out of the
// panel into the log ("view msg 89 13") and the callbacks raised go there too ("event
// OnChestOpened"). The view deletes the panel when its closing message arrives, as the kingdom
// view does, and the messages that only say a button went down are left out of the log.

#include "FakeRunningGame.h"
#include "OModelFolder.h"
#include "ScopedProfile.h"
#include "WidgetHarness.h"

#include <string>
#include <vector>

class PanelHost {
public:
    PanelHost(const std::vector<std::string>& areas, int closeMessage)
        : closeMessage(closeMessage) {
        h.folders.Generate(areas);
        view.At(&h.win.win, 0, 0, 800, 600);
        view.onMessage = [this](OGismo*, int message, int) {
            if (message != this->closeMessage)
                return false;
            delete panel;
            panel = nullptr;
            return true;
        };
    }
    ~PanelHost() { delete panel; }
    PanelHost(const PanelHost&) = delete;
    PanelHost& operator=(const PanelHost&) = delete;

    // Steps until count have run or the panel is gone.
    void Steps(int count) {
        for (int i = 0; i < count && panel; i++)
            h.Step();
    }
    // Moves the mouse onto the middle of the gismo and clicks there.
    void Click(const OGismo& gismo) {
        const pos2 at = Middle(gismo);
        h.win.MouseMove(int(at.x), int(at.y));
        h.win.Click(int(at.x), int(at.y));
    }
    static pos2 Middle(const OGismo& gismo) {
        float x, y;
        gismo.GetRenderPosition(x, y);
        return pos2{x + float(gismo.width / 2), y + float(gismo.height / 2)};
    }
    // True when the sprite is the section of the model folder (the same sheet and rectangle).
    static bool Shows(const OSprite& sprite, const char* folder, const std::string& section) {
        OSprite expected;
        OModelFolder(folder).CreateSprite(expected, section.c_str(), "png");
        const bool same = expected.IsValid() && sprite.sheet == expected.sheet &&
                          sprite.rect.x1 == expected.rect.x1 &&
                          sprite.rect.y1 == expected.rect.y1 &&
                          sprite.GetWidth() == expected.GetWidth();
        expected.Release();
        return same;
    }
    // The log since the last call, which clears it.
    std::vector<std::string> Take() {
        std::vector<std::string> said;
        for (const std::string& entry : ProbeMessages(log)) {
            if (entry != "view msg 28 0")
                said.push_back(entry);
        }
        log.clear();
        return said;
    }

    ScopedProfile profile;
    WidgetHarness h;
    std::vector<std::string> log;
    FakeRunningGame running{&log};
    OProbeGismo view{"view", &log};
    OGismo* panel = nullptr;
    int closeMessage;
};
