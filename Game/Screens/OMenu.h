#pragma once
// The menu host: the top-level screen between start-up and a mission, and again after one. It
// reloads the global texts, runs the menu world (walking people over island scenery) behind the
// main-menu pictures, makes "mouse_menu" the mouse trail and hosts exactly one sub-menu at a
// time. Sub-menus never open one another: each click sends a menu message (1 to 12) that
// bubbles here, and OnGismoCalling deletes and creates sub-menus by one fixed table.
//
// Starting a mission is a fade to black (0.03 a step); on its 33rd step the host hands the
// start to the main window (PendingStartGame and PendingStartMode), which deletes the host
// after the frame. Every message is swallowed during the fade.

#include "OGismo.h"
#include "OPicture.h"
#include "OTrueTypeTextGismo.h"

#include <string>
#include <vector>

class OEntityProtoRegistry;
class OMenuWorld;
class OMainMenu;
class OExitMenu;
class OCredits;
class OPlayMenu;
class ONewGameMenu;
class OProfileMenu;
class ODeleteProfileMenu;
class OOptionsMenu;

class OMenu : public OGismo {
public:
    static constexpr float START_FADE_STEP = 0.03f;
    // A font the host or its main menu writes with: its name and height in pixels.
    struct sFont {
        const char* name;
        int height;
    };
    static constexpr sFont NOTICE_FONT{"Harngton", 12};
    static constexpr sFont VERSION_FONT{"Harngton", 13};
    static constexpr sFont WELCOME_FONT{"Harngton", 20}; // the main menu's greeting

    OMenu() = default;
    // The normal cursor back, the world deleted, the mouse trail killed, the open sub-menu
    // deleted.
    ~OMenu() override;

    // The texts, the world, the pictures and notices, the mouse trail; then the first sub-menu:
    // the credits once after the last mission, the profile menu while no profile exists, else
    // the main menu.
    void Create(OGismo* parent) override;
    // The full paths of the model folders whose "_glyphs.ini" name the sheets the host shows
    // first: its own pictures and the scenery of its world, whose prototypes registry holds.
    // The loading screen has them read ahead.
    static std::vector<std::string> PictureFolders(const OEntityProtoRegistry& registry);
    // The fonts the host and its main menu (its buttons at the profile's size) write with when
    // they are made: the loading screen's head start makes them ahead.
    static std::vector<sFont> Fonts();
    // One tick of the world, then its scenery.
    void Render() override;
    // The world's people over everything; the start fade and its black cover.
    void Render2() override;
    // The sub-menu table for messages 1 to 12; false for every other message (MSG_QUIT goes on
    // to the main window). While the start fade runs, every message is taken and nothing done.
    bool OnGismoCalling(OGismo* sender, int message, int value) override;
    // The scenery pictures for the open sub-menu.
    void SetBackGrounds();

    OMenuWorld* world = nullptr;
    OPicture ground;
    OPicture blazeBase;   // behind the main menu and the menus opened from it
    OPicture blazeBody;   // faded out behind the profile menu and the credits
    OPicture optionsBase; // in place of blazeBase behind the options
    OPicture darkHalf;    // behind the profile menu and the credits
    OPicture viaduct;
    OTrueTypeTextGismo noticeText;
    OTrueTypeTextGismo versionText;
    OMainMenu* mainMenu = nullptr;
    OExitMenu* exitMenu = nullptr;
    OCredits* credits = nullptr;
    OPlayMenu* playMenu = nullptr;
    ONewGameMenu* newGameMenu = nullptr;
    OProfileMenu* profileMenu = nullptr;
    ODeleteProfileMenu* deleteProfileMenu = nullptr;
    OOptionsMenu* optionsMenu = nullptr;
    float startFade = 0; // the black cover's alpha; above 0 while a start is under way
    int startMode = 0;   // for MSG_START_GAME: 1 continue the mission save, 0 the mission anew

private:
    // Deletes the sub-menu a member holds, if any, and clears the member.
    template <typename Menu> static void Close(Menu*& menu);
    // A new sub-menu in the member (any old one deleted first), created under the host.
    template <typename Menu> void Open(Menu*& menu);
    void StartFade(int mode);
};
