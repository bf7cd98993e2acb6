/*
 * Drives a gismo tree through a test's main window and records what reaches probe gismos.
 * ScopedMainWindow fills KEvent records and hands them to the window's KEventCallBack, so test
 * input takes the same entry point as real events, and it puts the previous gMainWindow back when
 * it goes. OProbeGismo writes each callback as "<name> <what>" into a shared log. ProbeMessages
 * and ProbeCommands filter that log for assertions.
 */
#include "GismoHarness.h"

ScopedMainWindow::ScopedMainWindow() : previous(gMainWindow) {
    win.width = 800;
    win.height = 600;
    win.SetVisible(true);
    gMainWindow = &win;
}

ScopedMainWindow::~ScopedMainWindow() {
    gMainWindow = previous;
}

void ScopedMainWindow::Send(uint32_t type, int x, int y, uint32_t button) {
    KEvent e;
    e.type = type;
    e.mouseX = x;
    e.mouseY = y;
    e.mouseButton = button;
    // Each event goes straight to the window callback, so its effects are done when Send returns.
    win.KEventCallBack(&e);
}

void ScopedMainWindow::Key(uint32_t type, uint32_t engineKey, uint8_t charCode) {
    KEvent e;
    e.type = type;
    e.engineKey = engineKey;
    e.charCode = charCode;
    win.KEventCallBack(&e);
}

void ScopedMainWindow::MoveTo(const OGismo& gismo) {
    float x, y;
    gismo.GetRenderPosition(x, y);
    // The centre comes from the render position, so a gismo drawn at (100, 40) with a size of 50 x
    // 20 gets the mouse at (125, 50).
    MouseMove(int(x) + gismo.width / 2, int(y) + gismo.height / 2);
}

void ScopedMainWindow::ClickOn(const OGismo& gismo) {
    MoveTo(gismo);
    // Reads back the window's mouse position after the move instead of computing the centre again.
    Click(int(win.mouseX), int(win.mouseY));
}

OProbeGismo* OProbeGismo::At(OGismo* parent, float x, float y, int w, int h) {
    Create(parent);
    SetPosition(x, y, w, h);
    return this;
}

bool OProbeGismo::OnGismoCalling(OGismo* sender, int message, int value) {
    Write("msg " + std::to_string(message) + " " + std::to_string(value));
    lastSender = sender;
    return onMessage ? onMessage(sender, message, value) : false;
}

void OProbeGismo::OnMouseDown(pos2 p) {
    Write("down " + Pos(p));
    // With captures set, a press takes the window's capture, and the matching release in OnMouseUp
    // gives it back.
    if (captures && window)
        window->SetCaptureGismo(this);
}

void OProbeGismo::OnMouseUp(pos2 p) {
    Write("up " + Pos(p));
    // Releases only while this probe still holds the capture, so a capture that another gismo has
    // taken since stays in place.
    if (captures && window && window->GetCaptureGismo() == this)
        window->ReleaseCaptureGismo();
}

bool OProbeGismo::OnKeyDown(EKeyboardLayout key) {
    Write("keydown " + std::to_string(uint32_t(key)));
    return takesKeys;
}

bool OProbeGismo::OnKeyUp(EKeyboardLayout key) {
    Write("keyup " + std::to_string(uint32_t(key)));
    return takesKeys;
}

bool OProbeGismo::OnChar(char c) {
    Write(std::string("char ") + c);
    return takesKeys;
}

// The coordinates are truncated to whole pixels: (5.7, 3.2) is written as "5,3".
std::string OProbeGismo::Pos(pos2 p) {
    return std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

std::vector<std::string> ProbeMessages(const std::vector<std::string>& log) {
    std::vector<std::string> said;
    for (const std::string& entry : log) {
        bool quiet = false;
        // The spaces keep key entries: "A down 5,5" contains " down ", but "A keydown 65" does
        // not, and "keyup" does not contain " up ".
        for (const char* word : {" render", " post", " over", " out", " move ", " down ", " up "})
            quiet = quiet || entry.find(word) != std::string::npos;
        if (!quiet)
            said.push_back(entry);
    }
    return said;
}

std::vector<std::string> ProbeCommands(const std::vector<std::string>& log) {
    std::vector<std::string> said;
    for (const std::string& entry : ProbeMessages(log)) {
        // The spaces around the number keep other messages: if the press were message 2, " msg 2 "
        // would not match an entry for message 29.
        if (entry.find(" msg " + std::to_string(MSG_BUTTON_DOWN) + " ") == std::string::npos)
            said.push_back(entry);
    }
    return said;
}
