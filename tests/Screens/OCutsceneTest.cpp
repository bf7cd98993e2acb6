/*
 * Drives the cutscene panel through its life under a PanelHost view. The black cover comes down,
 * the scene and message scroll appear, and Next or exit clicks step through the mission's
 * messages, swapping pictures at the switch index. The last click fades the scene, lifts the black
 * and ends the panel. The fixture loads mission 2's messages, puts a KSound in the ambient slot
 * and swaps the Vuzede hook for a counter, undoing all of it in its destructor. Helpers read back
 * the message text, the ambient plays and the cover's drawn opacities.
 */
#include "OCutscene.h"

#include "KGraphicHeadless.h"
#include "KSound.h"
#include "OSound.h"
#include "OTrueTypeButton.h"
#include "OTrueTypeTextBox.h"
#include "PanelHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Log = std::vector<std::string>;

namespace {

// This is a global, so the fixture and each looping case reset it before counting hook calls.
int gVuzedeDeletes = 0;

// A cutscene of mission 2's sample scene under a view that deletes it on MSG_CUTSCENE_ENDED,
// with the ambient loop in its slot and the kingdom clock past its first ticks.
class CutsceneTest : public testing::Test {
protected:
    CutsceneTest() {
        for (const char* file : {"missions/messages_global.xml", "missions/02/messages_02.xml"})
            gProfile.LoadOneMessageFile(host.h.folders.Data(file).c_str());
        gProfile.Mission = 2;
        gSound.slots[SOUND_AMBI_ISLAND] = new KSound;
        // Tick 500 is past the first two ticks, so the cover fades down gradually instead of
        // starting fully black, as the first-step test shows.
        host.running.tick = 500;
        gVuzedeDeletes = 0;
        OCutscene::DeleteVuzede = [] { gVuzedeDeletes++; };
    }
    ~CutsceneTest() override {
        // The panel is deleted before the ambient sound is freed and the hook restored.
        delete host.panel;
        host.panel = nullptr;
        delete gSound.slots[SOUND_AMBI_ISLAND];
        gSound.slots[SOUND_AMBI_ISLAND] = nullptr;
        OCutscene::DeleteVuzede = programsDeleteVuzede;
    }

    OCutscene* Open(const char* name, unsigned count, unsigned switchAt) {
        auto* cutscene = new OCutscene;
        // Scene() and the destructor find the cutscene through host.panel, which the tests expect
        // to be null once the end has been reported.
        host.panel = cutscene;
        cutscene->Create(&host.view, name, count, switchAt);
        cutscene->SetPosition(0, 0, 800, 600);
        return cutscene;
    }
    OCutscene* Scene() { return static_cast<OCutscene*>(host.panel); }
    // Steps until the first message is up.
    void Darken() {
        // At 0.04 a step the cover needs 25 steps, so 30 leaves room. The assertion only returns
        // from this helper, so the test runs on after a failure here.
        for (int i = 0; i < 30 && !Scene()->sceneShown; i++)
            host.h.Step();
        ASSERT_TRUE(Scene()->sceneShown);
    }
    void Next() { host.Click(*Scene()->nextButton); }
    // The message's lines joined again.
    std::string Text() {
        std::string all;
        // Wrapped lines are joined with single spaces, so the result reads as the whole message.
        for (const OTrueTypeTextGismo* line : Scene()->text->lines)
            all += (all.empty() ? "" : " ") + line->GetText();
        return all;
    }
    // The ambient loop's plays.
    size_t AmbientPlays() {
        size_t plays = 0;
        for (const sSoundCall& call : host.h.sound.recorder.Calls("PlaySample"))
            plays += call.sound == gSound.slots[SOUND_AMBI_ISLAND];
        return plays;
    }
    // The opacity of each cover drawn since the last call.
    std::vector<float> Covers() {
        auto* cover = static_cast<KGraphicHeadless*>(Scene()->cover);
        std::vector<float> alphas;
        // Each draw must be an 800 by 600 rectangle, the panel's size, and args[7] holds its
        // opacity. Clearing afterwards means the next call sees only newer draws.
        for (const KDrawCall& call : cover->drawCalls()) {
            EXPECT_EQ(call.op, "drawRect");
            EXPECT_EQ(call.args[2], 800);
            EXPECT_EQ(call.args[3], 600);
            alphas.push_back(call.args[7]);
        }
        cover->clearDrawCalls();
        return alphas;
    }

    PanelHost host{{"cutscene", "gameview", "texts", "fonts"}, MSG_CUTSCENE_ENDED};
    // Member initialisers run before the constructor body, so this captures the program's own hook
    // before the counter replaces it.
    void (*const programsDeleteVuzede)() = OCutscene::DeleteVuzede;
};

} // namespace

TEST_F(CutsceneTest, MessagesFollowInOrderAndTheSecondPictureTakesOverAtTheSwitch) {
    OCutscene* cutscene = Open("m02_cut", 3, 2);
    EXPECT_EQ(cutscene->name, "m02_cut");
    EXPECT_FALSE(cutscene->scene1.visible);
    EXPECT_FALSE(cutscene->scroll.visible);
    EXPECT_TRUE(cutscene->exitButton.visible);
    EXPECT_EQ(cutscene->exitButton.particleProto, -1);
    EXPECT_EQ(cutscene->scroll.y, 500);
    EXPECT_EQ(cutscene->scene1.sprite.GetWidth(), 800);
    EXPECT_EQ(cutscene->scene2.sprite.GetHeight(), 500);
    EXPECT_FALSE(cutscene->scene1.mouseEnabled);
    EXPECT_EQ(host.view.keyFocusChild, cutscene);

    Darken();
    // Darkening brings up the first message, so the index counts from 1.
    EXPECT_EQ(cutscene->messageIndex, 1u);
    EXPECT_TRUE(cutscene->scene1.visible);
    EXPECT_TRUE(cutscene->scroll.visible);
    EXPECT_FALSE(cutscene->scene2.visible);
    EXPECT_EQ(cutscene->fadeState, 1) << "fading in";
    EXPECT_EQ(cutscene->fadeStep, OCutscene::CUTSCENE_FADE_SPEED);
    EXPECT_EQ(Text(), "Look! A ship has come into the harbour.");
    EXPECT_EQ(cutscene->text->lines[0]->x, 144);
    EXPECT_EQ(cutscene->text->lines[0]->y, 514);
    EXPECT_TRUE(
        PanelHost::Shows(cutscene->portrait->sprite, "gui/cutscene/characters", "Zoverove"));
    EXPECT_EQ(cutscene->portrait->x, 53);
    EXPECT_EQ(cutscene->portrait->y, 515);
    EXPECT_EQ(cutscene->nextButton->label.text, "Next");
    EXPECT_EQ(cutscene->nextButton->x + float(cutscene->nextButton->width), 745);
    EXPECT_EQ(cutscene->nextButton->y, 575);

    host.Steps(30);
    Next();
    // Index 2 equals the switch index, so the second picture fades in while the first fades out.
    EXPECT_EQ(cutscene->messageIndex, 2u);
    EXPECT_EQ(Text(), "It carries goods from the mainland, and it sails again tonight.");
    EXPECT_TRUE(cutscene->scene2.visible);
    EXPECT_TRUE(cutscene->scene2.fadeInRequest);
    EXPECT_TRUE(cutscene->scene1.fadeOutRequest);
    EXPECT_EQ(cutscene->nextButton->label.text, "Next");

    host.Steps(12);
    Next();
    EXPECT_EQ(Text(), "Trade well while it is here.");
    // The label turns to End once the index reaches the count of 3.
    EXPECT_EQ(cutscene->nextButton->label.text, "End");
    // The first picture's own fade-out end goes up unanswered.
    EXPECT_EQ(host.Take(), (Log{"view msg 91 0"}));
}

TEST_F(CutsceneTest, ASwitchIndexNeverReachedKeepsTheFirstPicture) {
    // The index runs from 1 to 3, so switch indices 0 and 4 are never met and no swap happens.
    for (unsigned switchAt : {0u, 4u}) {
        OCutscene* cutscene = Open("m02_cut", 3, switchAt);
        Darken();
        Next();
        Next();
        EXPECT_EQ(cutscene->messageIndex, 3u);
        EXPECT_FALSE(cutscene->scene2.visible) << switchAt;
        EXPECT_FALSE(cutscene->scene1.fadeOutRequest) << switchAt;
        delete host.panel;
        host.panel = nullptr;
    }
}

TEST_F(CutsceneTest, TheEndFadesTheSceneLiftsTheBlackAndRestartsTheAmbientLoop) {
    OCutscene* cutscene = Open("m02_cut", 2, 2);
    const std::vector<sSoundCall> stops = host.h.sound.recorder.Calls("StopSample");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].sound, gSound.slots[SOUND_AMBI_ISLAND]) << "silent from the start";
    Darken();
    host.Steps(26);
    Next();
    Next();
    EXPECT_EQ(cutscene->resultCode, OCutscene::CLOSING);
    EXPECT_FALSE(cutscene->scene1.visible) << "the faded first picture stays away";

    int steps = 0;
    for (; steps < 30 && !cutscene->ending; steps++)
        host.h.Step();
    // 25 steps is 1 / 0.04, the fade speed the cover test shows.
    EXPECT_EQ(steps, 25) << "the scene fades out over 25 steps";
    EXPECT_EQ(cutscene->blackSpeed, -OCutscene::CUTSCENE_FADE_SPEED);
    EXPECT_EQ(AmbientPlays(), 0u);
    EXPECT_EQ(gVuzedeDeletes, 0) << "only one scene takes Vuzede away";

    steps = 0;
    // The black then lifts at minus the fade speed, again over 25 steps, after which the panel is
    // gone.
    for (; steps < 40 && host.panel; steps++)
        host.h.Step();
    EXPECT_EQ(host.panel, nullptr);
    EXPECT_EQ(steps, 25) << "the black lifts over 25 steps";
    EXPECT_EQ(host.Take(), (Log{"view msg 90 0"}));
    // After the panel is gone, one load has happened: a looping sample from mission 2's file,
    // played once.
    const std::vector<sSoundCall> loads = host.h.sound.recorder.Calls("LoadSample");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].path.find("ambi_island_02.wav"), std::string::npos) << loads[0].path;
    EXPECT_TRUE(loads[0].loop);
    EXPECT_EQ(AmbientPlays(), 1u);
}

TEST_F(CutsceneTest, ClicksAreIgnoredWhileTheBlackComesDownAndWhileItLifts) {
    OCutscene* cutscene = Open("m02_cut", 1, 0);
    // Ten steps in, the cover is still coming down, and the click changes nothing.
    host.Steps(10);
    host.Click(cutscene->exitButton);
    EXPECT_EQ(cutscene->messageIndex, 0u);
    EXPECT_EQ(cutscene->resultCode, 0);
    Darken();
    host.Steps(26);
    host.Click(cutscene->exitButton);
    for (int i = 0; i < 30 && !cutscene->ending; i++)
        host.h.Step();
    ASSERT_TRUE(cutscene->ending);
    host.Steps(5);
    const float black = cutscene->blackAlpha;
    // A click while the black lifts leaves the ending running, and the opacity keeps falling on
    // the next step.
    host.Click(cutscene->exitButton);
    EXPECT_TRUE(cutscene->ending);
    EXPECT_EQ(cutscene->resultCode, OCutscene::CLOSING);
    host.Steps(1);
    EXPECT_LT(cutscene->blackAlpha, black);
    host.Steps(30);
    EXPECT_EQ(host.Take(), (Log{"view msg 90 0"}));
}

TEST_F(CutsceneTest, TheExitButtonActsLikeNextAndEnd) {
    OCutscene* cutscene = Open("m02_cut", 2, 0);
    Darken();
    host.Click(cutscene->exitButton);
    EXPECT_EQ(cutscene->messageIndex, 2u);
    EXPECT_EQ(cutscene->nextButton->label.text, "End");
    host.Click(cutscene->exitButton);
    EXPECT_EQ(cutscene->resultCode, OCutscene::CLOSING);
}

TEST_F(CutsceneTest, CountsZeroAndOneEndOnTheFirstClick) {
    struct Case {
        unsigned count;
        const char* label;
    } cases[] = {{0, "Next"}, {1, "End"}};
    for (const Case& c : cases) {
        OCutscene* cutscene = Open("m02_cut", c.count, 0);
        Darken();
        EXPECT_EQ(cutscene->nextButton->label.text, c.label);
        Next();
        EXPECT_EQ(cutscene->messageIndex, 1u) << c.count;
        EXPECT_EQ(cutscene->resultCode, OCutscene::CLOSING) << c.count;
        delete host.panel;
        host.panel = nullptr;
    }
}

TEST_F(CutsceneTest, ACutsceneStartedWithTheMissionHidesTheKingdomFromItsFirstStep) {
    struct Case {
        uint64_t tick;
        float first; // the cover's opacity on the first step
    } cases[] = {{0, 1}, {1, 1}, {2, OCutscene::CUTSCENE_FADE_SPEED}};
    for (const Case& c : cases) {
        host.running.tick = c.tick;
        Open("m02_cut", 1, 0);
        host.h.Step();
        EXPECT_EQ(Covers(), (std::vector<float>{c.first})) << c.tick;
        delete host.panel;
        host.panel = nullptr;
    }

    // The cover darkens by 0.04 a step and draws only on render steps.
    host.running.tick = 600;
    Open("m02_cut", 1, 0);
    host.h.Step();
    host.h.Step();
    gProfile.RenderThisStep = false;
    // This step is not rendered and draws nothing, but the opacity still grows: the second draw
    // reads 0.08 and the third 0.16, skipping 0.12.
    host.h.Step();
    gProfile.RenderThisStep = true;
    host.h.Step();
    const std::vector<float> covers = Covers();
    ASSERT_EQ(covers.size(), 3u);
    EXPECT_FLOAT_EQ(covers[1], 0.08f);
    EXPECT_FLOAT_EQ(covers[2], 0.16f);
}

TEST_F(CutsceneTest, OnlyTheScene05bTakesVuzedeAwayWhenItHasFadedOut) {
    struct Case {
        const char* name;
        int deletes;
    } cases[] = {{"cutscene_05b", 1}, {"cutscene_05", 0}, {"CUTSCENE_05B", 0}};
    for (const Case& c : cases) {
        gVuzedeDeletes = 0;
        OCutscene* cutscene = Open(c.name, 1, 0);
        Darken();
        host.Steps(26);
        host.Click(cutscene->exitButton);
        // The click starts a 25-step fade, so the hook has not run after 24 steps and runs on the
        // 25th.
        host.Steps(24);
        EXPECT_EQ(gVuzedeDeletes, 0) << c.name << ": not before the scene has faded";
        host.Steps(1);
        EXPECT_EQ(gVuzedeDeletes, c.deletes) << c.name;
        host.Steps(30);
        EXPECT_EQ(host.panel, nullptr);
    }
    // The program's own removal without a game, so without a world to take him from: the scene
    // still ends.
    OCutscene::DeleteVuzede = programsDeleteVuzede;
    OCutscene* cutscene = Open("cutscene_05b", 1, 0);
    Darken();
    host.Click(cutscene->exitButton);
    host.Steps(60);
    EXPECT_EQ(host.panel, nullptr);
}

TEST_F(CutsceneTest, MissingTextsAndPicturesLeaveAWorkingCutscene) {
    OCutscene* cutscene = Open("no_such_scene", 2, 1);
    EXPECT_FALSE(cutscene->scene1.sprite.IsValid());
    Darken();
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(cutscene->portrait->sprite.IsValid());
    // Without a portrait picture, the portrait still keeps a width of 50.
    EXPECT_EQ(cutscene->portrait->width, 50);
    Next();
    Next();
    host.Steps(60);
    EXPECT_EQ(host.panel, nullptr);
}
