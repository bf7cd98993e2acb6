#pragma once
// Gismo tree harness: a main window installed for one test and a probe gismo that writes what
// reaches it into a shared log ("A down 5,5", "B msg 29", ...).

#include "KEvent.h"
#include "OGismo.h"
#include "OMainWindow.h"

#include <functional>
#include <string>
#include <vector>

// An 800 x 600 visible root window, installed as gMainWindow for the life of the object.
class ScopedMainWindow {
public:
    ScopedMainWindow();
    ~ScopedMainWindow();
    OWin* operator->() { return &win; }

    void Send(uint32_t type, int x = 0, int y = 0, uint32_t button = 1);
    void MouseMove(int x, int y) { Send(EVENT_MOUSEMOVE, x, y); }
    void MouseDown(int x, int y, uint32_t button = 1) { Send(EVENT_MOUSEDOWN, x, y, button); }
    void MouseUp(int x, int y, uint32_t button = 1) { Send(EVENT_MOUSEUP, x, y, button); }
    void Click(int x, int y) {
        MouseDown(x, y);
        MouseUp(x, y);
    }
    // Moves the mouse to the middle of a gismo, where it is on screen now.
    void MoveTo(const OGismo& gismo);
    // Moves there, then presses and releases.
    void ClickOn(const OGismo& gismo);
    void Key(uint32_t type, uint32_t engineKey, uint8_t charCode = 0);

    OMainWindow win;

private:
    OMainWindow* previous;
};

class OProbeGismo : public OGismo {
public:
    OProbeGismo(std::string name, std::vector<std::string>* log)
        : name(std::move(name)), log(log) {}

    // Created under parent and placed at (x, y) with the given size.
    OProbeGismo* At(OGismo* parent, float x, float y, int w, int h);

    void Render() override { Write("render"); }
    bool Update() override { return OGismo::Update() && updateResult; }
    bool PostUpdate() override {
        Write("post");
        return OGismo::PostUpdate();
    }
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    void OnMouseMove(pos2 p) override { Write("move " + Pos(p)); }
    void OnMouseDown(pos2 p) override;
    void OnMouseUp(pos2 p) override;
    void OnMouseOver() override { Write("over"); }
    void OnMouseOut() override { Write("out"); }
    bool OnKeyDown(EKeyboardLayout key) override;
    bool OnKeyUp(EKeyboardLayout key) override;
    bool OnChar(char c) override;

    std::string name;
    std::vector<std::string>* log;
    // Capture the mouse on a press and release it on the release, like a button.
    bool captures = false;
    // Key and character events this gismo answers with true.
    bool takesKeys = false;
    // What Update returns after the base walk.
    bool updateResult = true;
    // Called for every message after it is logged; the result ends the delivery when true.
    std::function<bool(OGismo* sender, int message, int value)> onMessage;
    OGismo* lastSender = nullptr;

private:
    void Write(const std::string& what) { log->push_back(name + " " + what); }
    static std::string Pos(pos2 p);
};

// The entries of a log that say something: messages, keys and entries of others, without the
// probes' drawing and mouse entries.
std::vector<std::string> ProbeMessages(const std::vector<std::string>& log);
// The same without the presses (MSG_BUTTON_DOWN) that every button sends before its click.
std::vector<std::string> ProbeCommands(const std::vector<std::string>& log);
