// The main menu, the play menu and the three confirmations, each alone under the stand-in for
// the main window.

#include "OMainMenu.h"

#include "MenuHost.h"
#include "MenuStyle.h"
#include "OConfirmMenu.h"
#include "OParticleFrame.h"
#include "OPlayMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// Fixture that builds one menu at a time under the host's window, with the profile's mission at 5
// unless a test sets another value before calling Make.
class SubMenuTest : public testing::Test {
protected:
    SubMenuTest() { gProfile.Mission = 5; }
    // The menu is released first, while the window it was created in still exists.
    ~SubMenuTest() override { menu.reset(); }

    // Resetting before constructing destroys the previous menu first, so the window never holds
    // two menus at once. Ownership passes to menu before Create runs. The returned pointer stays
    // valid until the next Make or the end of the test.
    template <typename Menu> Menu* Make() {
        menu.reset();
        auto* made = new Menu;
        menu.reset(made);
        made->Create(&m.window);
        return made;
    }
    // Each file below the preferences folder with its contents.
    std::vector<std::string> PrefsFiles() const {
        std::vector<std::string> files;
        // Directories are listed by path alone, so a folder that is added or removed also changes
        // the list. Files carry "=" and their contents, so an edited file changes it too.
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(m.h.folders.Prefs("")))
            files.push_back(entry.path().string() +
                            (entry.is_regular_file() ? "=" + TempDir::read(entry.path()) : ""));
        return files;
    }

    // Declared before menu, so the host and its window are built before any menu is made.
    MenuHost m{{"mainmenu", "texts", "fonts"}};
    std::unique_ptr<OGismo> menu;
};

// One expected button: the member to check, its expected label text and its expected top y.
struct ButtonCase {
    const OTrueTypeButton* button;
    std::string label;
    float y;
};

// Each button of the menu style: its label, centred on x 400 with its top at y, in "Thaleia" at
// the profile's size with the wide menu glow and the menu colours, created in this order.
void ExpectMenuButtons(const OGismo& menu, const std::vector<ButtonCase>& buttons) {
    // The test expects loading the glow again to return the index the menu's buttons already hold.
    // -1 means the load failed.
    const int glow = gParticleFrame.LoadParticlePrototype(MENU_GLOW);
    ASSERT_NE(glow, -1);
    // The walk starts at the earliest-created child and moves forward with prevSibling, never
    // restarting. A button listed out of creation order therefore runs child off the end to null,
    // and it and every later button fail.
    const OGismo* child = menu.lastChild;
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.label);
        const OTrueTypeButton& b = *c.button;
        while (child && child != &b)
            child = child->prevSibling;
        EXPECT_EQ(child, &b) << "created in this order";
        EXPECT_EQ(b.label.text, c.label);
        EXPECT_EQ(b.labelSize, 30);
        EXPECT_EQ(FontName(b.label), "Thaleia.ttf");
        EXPECT_GT(b.width, 0);
        // Centring uses integer halving: a width of 101 halves to 50, so x must be 350.
        EXPECT_EQ(b.x + float(b.width / 2), 400);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.particleProto, glow);
        EXPECT_TRUE(b.wideParticles);
        // Only one channel of each colour is compared, which is enough to tell the three menu
        // colours apart.
        EXPECT_EQ(b.colorNormal.g, MENU_YELLOW.g);
        EXPECT_EQ(b.colorMouseOver.b, MENU_WHITE.b);
        EXPECT_EQ(b.colorPressed.r, MENU_GREEN.r);
        EXPECT_TRUE(b.enabled);
        EXPECT_TRUE(b.mouseEnabled);
    }
}

} // namespace

TEST_F(SubMenuTest, EachMenuLaysOutItsButtonsInTheMenuStyle) {
    OMainMenu* main = Make<OMainMenu>();
    ExpectMenuButtons(*main, {{&main->playButton, "Play", 240},
                              {&main->optionsButton, "Options", 300},
                              {&main->creditsButton, "Credits", 360},
                              {&main->exitButton, "Exit", 420}});
    // The main menu takes the window's key focus, and it spans the full 800-pixel width.
    EXPECT_EQ(m.window.keyFocusChild, main);
    EXPECT_EQ(main->x, 0);
    EXPECT_EQ(main->width, 800);

    OPlayMenu* play = Make<OPlayMenu>();
    ExpectMenuButtons(*play, {{&play->resumeButton, "Resume", 240},
                              {&play->restartButton, "Restart mission", 300},
                              {&play->newGameButton, "New game", 360},
                              {&play->cancelButton, "Cancel", 420}});

    struct Confirmation {
        std::string question, confirm, back;
    };
    // Indexed by kind, in the same order as the three Make calls below: exit, new game, delete
    // profile.
    const Confirmation confirmations[] = {
        {"Please confirm", "Exit", "Play"},
        {"Delete all progress?", "Delete", "Cancel"},
        {"Please confirm", "Delete", "Cancel"},
    };
    for (int kind = 0; kind < 3; kind++) {
        // The three Make results are distinct types, so each is cast to the common base for the
        // conditional to have one type.
        OConfirmMenu* c = kind == 0   ? static_cast<OConfirmMenu*>(Make<OExitMenu>())
                          : kind == 1 ? static_cast<OConfirmMenu*>(Make<ONewGameMenu>())
                                      : static_cast<OConfirmMenu*>(Make<ODeleteProfileMenu>());
        const Confirmation& want = confirmations[kind];
        SCOPED_TRACE(want.confirm + "/" + want.back);
        EXPECT_EQ(c->question.GetText(), want.question);
        // The question is centred like the buttons, 30 pixels above the first button at 300.
        EXPECT_EQ(c->question.x + float(c->question.width / 2), 400);
        EXPECT_EQ(c->question.y, 270);
        EXPECT_EQ(FontSize(c->question.text), 22);
        EXPECT_EQ(FontName(c->question.text), "Thaleia.ttf");
        // The question is the first child created, ahead of both buttons.
        EXPECT_EQ(c->lastChild, &c->question);
        ExpectMenuButtons(
            *c, {{&c->confirmButton, want.confirm, 300}, {&c->backButton, want.back, 360}});
    }
}

// Only the expected log text is checked, and the message numbers are compared as they stand.
// Resume and Restart differ only in the second number. Play Cancel and Exit Play send the same
// line, as do Restart and Delete.
TEST_F(SubMenuTest, EveryButtonSendsItsMenuMessage) {
    struct Case {
        const char* name;
        std::function<OButton*()> make; // makes the menu, returns the button
        Log said;
    };
    const Case cases[] = {
        {"main Play", [&] { return &Make<OMainMenu>()->playButton; }, {"window msg 2 0"}},
        {"main Options", [&] { return &Make<OMainMenu>()->optionsButton; }, {"window msg 4 0"}},
        {"main Credits", [&] { return &Make<OMainMenu>()->creditsButton; }, {"window msg 5 0"}},
        {"main Exit", [&] { return &Make<OMainMenu>()->exitButton; }, {"window msg 6 0"}},
        {"main welcome", [&] { return &Make<OMainMenu>()->profileButton; }, {"window msg 9 0"}},
        {"play Resume", [&] { return &Make<OPlayMenu>()->resumeButton; }, {"window msg 12 1"}},
        {"play Restart", [&] { return &Make<OPlayMenu>()->restartButton; }, {"window msg 12 0"}},
        {"play New game", [&] { return &Make<OPlayMenu>()->newGameButton; }, {"window msg 8 0"}},
        {"play Cancel", [&] { return &Make<OPlayMenu>()->cancelButton; }, {"window msg 1 0"}},
        {"exit Exit", [&] { return &Make<OExitMenu>()->exitButton; }, {"window msg 7 0"}},
        {"exit Play", [&] { return &Make<OExitMenu>()->playButton; }, {"window msg 1 0"}},
        {"new game Delete",
         [&] { return &Make<ONewGameMenu>()->deleteButton; },
         {"window msg 12 0"}},
        {"new game Cancel",
         [&] { return &Make<ONewGameMenu>()->cancelButton; },
         {"window msg 2 0"}},
        {"profile Cancel",
         [&] { return &Make<ODeleteProfileMenu>()->cancelButton; },
         {"window msg 9 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each make replaces the menu from the previous case.
        OButton* button = c.make();
        // Drains whatever creating the menu logged, so only the click's output is compared.
        m.Take();
        m.Click(*button);
        EXPECT_EQ(m.Take(), c.said);
    }
}

// A start click locks every button of its menu, including clearing the hover on a different button
// that was glowing before the click.
TEST_F(SubMenuTest, ResumeRestartAndPlayLockTheirMenu) {
    struct Case {
        const char* name;
        std::function<std::vector<OButton*>()> make; // the first button is clicked
    };
    const Case cases[] = {
        {"Resume",
         [&] {
             OPlayMenu* p = Make<OPlayMenu>();
             return std::vector<OButton*>{&p->resumeButton, &p->restartButton, &p->newGameButton,
                                          &p->cancelButton};
         }},
        {"Restart mission",
         [&] {
             OPlayMenu* p = Make<OPlayMenu>();
             return std::vector<OButton*>{&p->restartButton, &p->resumeButton, &p->newGameButton,
                                          &p->cancelButton};
         }},
        {"Play",
         [&] {
             OMainMenu* p = Make<OMainMenu>();
             return std::vector<OButton*>{&p->playButton, &p->optionsButton, &p->creditsButton,
                                          &p->exitButton, &p->profileButton};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<OButton*> buttons = c.make();
        // The mouse rests on the second button and a step runs, so that button has mouseOver set
        // before the first is clicked.
        m.h.win.MoveTo(*buttons[1]);
        m.h.Step(); // the hovered button glows
        m.Click(*buttons[0]);
        // The click sends exactly one message. Its content is covered by the previous test.
        ASSERT_EQ(m.Take().size(), 1u);
        for (OButton* button : buttons) {
            EXPECT_FALSE(button->mouseEnabled);
            EXPECT_FALSE(button->mouseOver);
        }
        // Neither glow nor click any more, wherever the mouse goes.
        for (OButton* button : buttons) {
            m.Click(*button);
            m.h.Step();
            EXPECT_FALSE(button->mouseOver);
        }
        EXPECT_EQ(m.Take(), Log{});
    }
}

// Mission 9 must drop to 1 while the preferences tree stays unchanged. The snapshot is taken
// before the menu exists.
TEST_F(SubMenuTest, DeleteProgressRestartsFromMissionOneAndWritesNothing) {
    gProfile.Mission = 9;
    const std::vector<std::string> before = PrefsFiles();
    ONewGameMenu* menu = Make<ONewGameMenu>();
    m.Click(menu->deleteButton);
    EXPECT_EQ(m.Take(), (Log{"window msg 12 0"}));
    EXPECT_EQ(gProfile.Mission, 1);
    // Like the start buttons, the delete click also locks the other button of its menu.
    EXPECT_FALSE(menu->cancelButton.mouseEnabled);
    EXPECT_EQ(PrefsFiles(), before);
}

TEST_F(SubMenuTest, DeleteProfileDeletesTheActiveOne) {
    // Only the active profile's folder, 01, is created here. The test expects 00 to remain present
    // afterwards.
    std::filesystem::create_directories(m.h.folders.Prefs("profiles/01"));
    gProfile.Profiles = {{"Tester", 0}, {"Other", 1}};
    gProfile.ActiveProfile = 1;
    // With "Other" active at index 1, deleting it leaves "Tester", and the active index falls to
    // 0.
    m.Click(Make<ODeleteProfileMenu>()->deleteButton);
    EXPECT_EQ(m.Take(), (Log{"window msg 9 0"}));
    ASSERT_EQ(gProfile.Profiles.size(), 1u);
    EXPECT_EQ(gProfile.Profiles[0].name, "Tester");
    EXPECT_EQ(gProfile.ActiveProfile, 0);
    EXPECT_FALSE(std::filesystem::exists(m.h.folders.Prefs("profiles/01")));
    EXPECT_TRUE(std::filesystem::exists(m.h.folders.Prefs("profiles/00")));
}

// The active profile's name is put in place of the first %s, as plain text. A second %s, %%, %n,
// %x, or % signs inside the name itself stay as written. A missing name gives an empty insert, and
// a missing key gives an empty line.
TEST_F(SubMenuTest, TheWelcomeLineShowsTheNameLiterally) {
    const char* key = "Welcome, %s! If this is not you, please click here.";
    struct Case {
        const char* text; // null: the key is missing
        const char* name; // null: no active profile
        std::string shown;
    } cases[] = {
        {"Welcome, %s!", "Ann", "Welcome, Ann!"},   {"%s %s", "a%d", "a%d %s"},
        {"100%% %n %x %s", "%s", "100%% %n %x %s"}, {"No name here", "Ann", "No name here"},
        {"Hello %s.", nullptr, "Hello ."},          {nullptr, "Ann", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        if (c.text)
            gProfile.Messages[key] = c.text;
        else
            gProfile.Messages.erase(key);
        // Even with no name, one profile is added, with an empty name.
        gProfile.Profiles = {{c.name ? c.name : "", 0}};
        // The only profile is at index 0, so 3 selects no profile.
        gProfile.ActiveProfile = c.name ? 0 : 3;
        OMainMenu* main = Make<OMainMenu>();
        const OTrueTypeButton& line = main->profileButton;
        EXPECT_EQ(line.label.text, c.shown);
        EXPECT_EQ(line.labelSize, 20);
        EXPECT_EQ(FontName(line.label), "Harngton.ttf");
        EXPECT_EQ(line.y, 579);
        // Only the blue channel is compared, which separates white (1) from yellow (0).
        EXPECT_EQ(line.colorNormal.b, 1.0f) << "white";
        EXPECT_EQ(line.colorMouseOver.b, 0.0f) << "yellow";
        // An empty line has zero width, so a click on it reaches nothing and logs nothing.
        if (c.shown.empty()) {
            // Nothing to click.
            EXPECT_EQ(line.width, 0);
            m.Click(line);
            EXPECT_EQ(m.Take(), Log{});
        }
    }
}
