#pragma once
// The first screen of every start: the pictures that "splash/splash.ini" lists, one after the
// other. Each fades in from black, stands until 3000 ms after it was loaded (or until a click or
// a key) and fades out; after the last one the splash sends MSG_SPLASH_DONE, and the main window
// replaces it by the loading screen.
//
// "splash.ini": section "Splash", keys "01", "02", ... ("%02u" of the picture number), each a
// picture name; the picture is "<name>.jpg" in the splash folder. The list ends at the first
// missing or empty key.

#include "OGismo.h"
#include "OSprite.h"

#include <cstdint>
#include <string>
#include <vector>

class OIniReader;

class OSplash : public OGismo {
public:
    static constexpr uint32_t PICTURE_MS = 3000;
    static constexpr float FADE_STEP = 0.02f; // a fade takes 50 steps

    OSplash() = default;
    ~OSplash() override;

    // The files of the pictures the list names, in its order (none without a list): what the
    // main window has read ahead while it opens.
    static std::vector<std::string> PicturePaths();

    // Attached full-window under parent; reads the list, takes the key focus and shows the
    // first picture (or ends at once when there is none).
    void Create(OGismo* parent) override;
    // The next picture of the list; MSG_SPLASH_DONE when none is left, which deletes the splash:
    // callers return at once afterwards.
    void LoadNextSplashPicture();
    // Black behind the picture, the picture at the fade's alpha, then the display timer.
    void Render() override;
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    // A click or any key skips to the fade-out.
    void OnMouseDown(pos2 pos) override;
    bool OnKeyDown(EKeyboardLayout key) override;

    // The name of picture number (from 1) in the list; empty past its end.
    static std::string PictureName(OIniReader& list, uint32_t number);

    OSprite picture;            // the picture now shown, a separate picture file
    OIniReader* list = nullptr; // owned; null when "splash.ini" cannot be read
    uint32_t pictureNumber = 0; // the last picture looked up
    uint32_t pictureStart = 0;  // the clock when the picture was loaded or the timer last fired
};
