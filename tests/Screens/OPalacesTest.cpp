/*
 * Checks the progress screen shown after a mission. For each finished-mission counter, After
 * builds a fresh screen: it resets the profile's mission counter and finished flag, attaches the
 * screen to the host probe and places it at 800 by 600. The test then inspects the palaces,
 * buttons, title, profile counters and sound slots the screen left behind. The fixture loads the
 * global message texts and puts two sound objects in the kingdom music and ambient slots. Its
 * destructor deletes the last screen and clears those slots and the fade-out stream, so later
 * tests see none of them.
 */
#include "OPalaces.h"

#include "KSound.h"
#include "OSound.h"
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// The progress screen on the sample sheets and texts, under a probe standing in for the main
// window, with the kingdom music and the ambient loop in their slots.
class PalacesTest : public testing::Test {
protected:
    PalacesTest() {
        gProfile.LoadOneMessageFile(host.h.folders.Data("missions/messages_global.xml").c_str());
        gSound.slots[SOUND_KINGDOM_MUSIC] = &music;
        gSound.slots[SOUND_AMBI_ISLAND] = &ambient;
    }
    ~PalacesTest() override {
        delete host.panel;
        host.panel = nullptr;
        gSound.slots[SOUND_KINGDOM_MUSIC] = nullptr;
        gSound.slots[SOUND_AMBI_ISLAND] = nullptr;
        gSound.fadeOutStream = nullptr;
    }

    // The screen after mission `ended`.
    OPalaces* After(int ended) {
        // Deletes the previous screen first, so the host's view holds only one screen at a time;
        // on the first call the panel is null and the delete does nothing.
        delete host.panel;
        gProfile.Mission = ended;
        // Cleared for every case, so a set flag can only come from building the screen itself.
        gProfile.GameFinished = false;
        auto* screen = new OPalaces;
        host.panel = screen;
        screen->Create(&host.view);
        screen->SetPosition(0, 0, 800, 600);
        return screen;
    }

    PanelHost host{{"progscreen", "texts", "fonts"}, -1};
    KSound music;
    KSound ambient;
};

} // namespace

TEST_F(PalacesTest, ShowsAPalacePerMissionPlayedAndAdvancesToTheNextMission) {
    struct Case {
        int ended;
        int palaces;
        bool next;
        int mission;
        bool finished;
    } cases[] = {
        {1, 1, true, 2, false},
        {14, 14, true, 15, false},
        {15, 15, false, 15, true},
        {0, 0, true, 1, false},
        // Counters from a damaged player file: compared unsigned, a negative one shows every
        // palace; the largest one ends the game without overflowing.
        {-1, 15, true, 0, false},
        {INT_MAX, 15, true, 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ended);
        OPalaces* screen = After(c.ended);
        // A slot is attached only below the expected count: after mission 14, slots 0 to 13 are
        // attached and the last one is not.
        for (int k = 0; k < OPalaces::PALACES; k++) {
            EXPECT_EQ(screen->palaces[k].parent != nullptr, k < c.palaces) << "palace " << k + 1;
            if (k < c.palaces) {
                EXPECT_TRUE(screen->palaces[k].sprite.IsValid()) << "palace " << k + 1;
            }
        }
        EXPECT_EQ(screen->menuButton.parent, screen);
        EXPECT_EQ(screen->nextButton.parent != nullptr, c.next);
        // Building the screen moves the counter on by one, 1 to 2 and 14 to 15. At 15 and above it
        // stays at or drops to 15 and sets the finished flag instead.
        EXPECT_EQ(gProfile.Mission, c.mission);
        EXPECT_EQ(gProfile.GameFinished, c.finished);
        EXPECT_EQ(screen->menuButton.label.text, "Menu");
        EXPECT_EQ(screen->title.GetText(), "The palaces I have built");
        EXPECT_EQ(screen->title.align, GISMO_ALIGN_CENTER);
        // Left x plus half the width must land on 400, the middle of the 800-wide screen.
        EXPECT_EQ(screen->title.x + float(screen->title.width / 2), 400);
        EXPECT_EQ(screen->title.y, 59);
        EXPECT_EQ(host.view.keyFocusChild, screen);
        EXPECT_FALSE(screen->fadeInRequest);
        if (c.next) {
            // Both buttons where their sprites say.
            EXPECT_EQ(screen->menuButton.x, 220);
            EXPECT_EQ(screen->nextButton.x, 420);
            EXPECT_EQ(screen->nextButton.label.text, "Next");
        } else {
            // Alone, Menu stands centred on x 400.
            EXPECT_EQ(screen->menuButton.x, 400 - 160 / 2);
            EXPECT_EQ(screen->menuButton.y, 537);
        }
    }
}

TEST_F(PalacesTest, TheChildrenAreDrawnBaseButtonsPalacesThenTitle) {
    OPalaces* screen = After(2);
    std::vector<OGismo*> order;
    // Starts at lastChild and follows prevSibling, so base, expected first in the vector, must be
    // the last child and the title the first one; After(2) gives exactly two palaces.
    for (OGismo* child = screen->lastChild; child; child = child->prevSibling)
        order.push_back(child);
    EXPECT_EQ(order,
              (std::vector<OGismo*>{&screen->base, &screen->menuButton, &screen->nextButton,
                                    &screen->palaces[0], &screen->palaces[1], &screen->title}));
}

TEST_F(PalacesTest, TheKingdomMusicFadesAndTheAmbientLoopStops) {
    After(3);
    // The music is handed to the fade-out stream instead of being stopped, which the empty
    // StopStream list below confirms.
    EXPECT_EQ(gSound.fadeOutStream, &music);
    const std::vector<sSoundCall> stops = host.h.sound.recorder.Calls("StopSample");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].sound, &ambient);
    EXPECT_TRUE(host.h.sound.recorder.Calls("StopStream").empty()) << "not at once";
}

TEST_F(PalacesTest, MenuAndNextEachSendTheirMessage) {
    OPalaces* screen = After(4);
    // One step runs before the clicks, and Take discards whatever it logged, so only the clicks'
    // messages are compared.
    host.h.Step();
    host.Take();
    host.Click(screen->menuButton);
    EXPECT_EQ(host.Take(), (Log{"view msg 57 0"}));
    host.Click(screen->nextButton);
    EXPECT_EQ(host.Take(), (Log{"view msg 11 0"}));
    // After(4) set the counter to 4 and the screen moved it to 5; neither click moves it again.
    EXPECT_EQ(gProfile.Mission, 5) << "advanced once, whichever button";
}
