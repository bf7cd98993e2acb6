/*
 * Plays the splash pictures named in splash.ini one after another with fades. Create reads the
 * list and loads the first picture. Render draws it over black and, after PICTURE_MS, raises
 * MSG_SPLASH_NEXT, which starts the fade-out. The end of the fade-out starts a fade-in and loads
 * the next picture; when no next name exists, MSG_SPLASH_DONE is sent. A click or key raises
 * MSG_SPLASH_NEXT early.
 */
#include "OSplash.h"

#include "KGraphic.h"
#include "KMiscTools.h"
#include "KReadCaps.h"
#include "KResource.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "ZADAPictures.h"

#include <string>

OSplash::~OSplash() {
    delete list;
    picture.Release();
}

std::string OSplash::PictureName(OIniReader& list, uint32_t number) {
    // Keys are the number in two digits: 1 reads "01", 12 reads "12".
    return list.GetString("Splash", Format("%02u", number).c_str());
}

std::vector<std::string> OSplash::PicturePaths() {
    std::vector<std::string> paths;
    // Quietly: Create reads the list again and reports what is wrong with it.
    std::vector<unsigned char> text;
    if (KResource::readFile(gFH.MakeSplashPath("splash.ini"), text, KReadCaps::kIniBytes) !=
        KReadProblem::None)
        return paths;
    OIniReader list;
    list.setIni(reinterpret_cast<const char*>(text.data()), long(text.size()));
    // Stops at the first missing number: with entries 01, 02 and 04, only two paths are returned.
    for (uint32_t number = 1;; number++) {
        const std::string name = PictureName(list, number);
        if (name.empty())
            return paths;
        paths.push_back(OSprite::FilePath(gFH.MakeSplashPath(""), name.c_str(), "jpg"));
    }
}

void OSplash::Create(OGismo* parent) {
    OGismo::Create(parent);
    fadeInRequest = true;
    fadeStep = FADE_STEP;
    list = new OIniReader;
    // On a failed read the list is dropped, so the first load finds no name and sends
    // MSG_SPLASH_DONE at once.
    if (!list->SetIni(gFH.MakeSplashPath("splash.ini"))) {
        delete list;
        list = nullptr;
    }
    SetKeyFocus();
    LoadNextSplashPicture();
}

void OSplash::LoadNextSplashPicture() {
    pictureStart = KMiscTools::getMilliseconds();
    picture.Release();
    // Advanced before the lookup, so each call reads the next key.
    pictureNumber++;
    const std::string name = list ? PictureName(*list, pictureNumber) : std::string();
    if (name.empty()) {
        CallGismo(MSG_SPLASH_DONE, 0);
        return;
    }
    picture.Create(nullptr, gFH.MakeSplashPath(""), name.c_str(), "jpg");
}

void OSplash::Render() {
    if (gProfile.RenderThisStep) {
        KGraphic* black = ZADA::createKGraphic();
        black->drawRect(0, 0, WINDOWSIZE.x, WINDOWSIZE.y, 0, 0, 0, 1.0f);
        delete black;
    }
    if (alpha == 1.0f)
        picture.BlitAlphaRectF(pos2{}, false, false);
    else
        picture.BlitAlphaRectFxF(pos2{}, 0, 1.0f, alpha, false, false, 0, 0);

    // Unsigned difference: a clock that went back counts as elapsed.
    const uint32_t now = KMiscTools::getMilliseconds();
    if (now - pictureStart > PICTURE_MS) {
        // Reset so the message is not sent again on each following step while the fade-out runs.
        pictureStart = now;
        CallGismo(MSG_SPLASH_NEXT, 0);
    }
}

bool OSplash::OnGismoCalling(OGismo*, int message, int) {
    switch (message) {
    case MSG_SPLASH_NEXT:
        fadeOutRequest = true;
        return true;
    case MSG_FADE_OUT_DONE:
        fadeInRequest = true;
        // May delete the splash: the last thing done here.
        LoadNextSplashPicture();
        return true;
    default:
        return false;
    }
}

void OSplash::OnMouseDown(pos2) {
    CallGismo(MSG_SPLASH_NEXT, 0);
}

bool OSplash::OnKeyDown(EKeyboardLayout) {
    CallGismo(MSG_SPLASH_NEXT, 0);
    return true;
}
