#include "OSplash.h"

#include "GameFolders.h"
#include "GismoHarness.h"
#include "KGraphicHeadless.h"
#include "KLoadPool.h"
#include "KPictureDecoder.h"
#include "LogCapture.h"
#include "OProfile.h"
#include "PictureFiles.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// A splash under a host gismo that deletes it on MSG_SPLASH_DONE, as the main window does, in a
// folder of its own with headless pictures. Every step is a render step 20 ms after the last.
class SplashTest : public testing::Test {
protected:
    SplashTest() {
        ZADA::setHeadlessGraphics(true);
        host.At(&root.win, 0, 0, 800, 600);
        host.onMessage = [this](OGismo*, int message, int) {
            if (message != MSG_SPLASH_DONE)
                return false;
            delete splash;
            splash = nullptr;
            doneAfterSteps = steps;
            return true;
        };
        folders.app->setMilliseconds(5000);
    }
    ~SplashTest() override {
        delete splash;
        ZADA::setHeadlessGraphics(false);
    }

    void WritePicture(const std::string& name) {
        folders.root.write("splash/" + name + ".jpg",
                           encodeJPEG(solidPicture(64, 48, 200, 0, 0, 255)));
    }
    // The first picture looked up is number lastNumber + 1.
    void Start(uint32_t lastNumber = 0) {
        splash = new OSplash;
        splash->pictureNumber = lastNumber;
        splash->Create(&host);
    }
    void Step() {
        folders.app->advanceMilliseconds(20);
        steps++;
        root.win.Update();
        root.win.PostUpdate();
    }
    // The name of the picture shown now, "none" when it could not be loaded.
    std::string Shown() const {
        if (!splash->picture.IsValid())
            return "none";
        const std::string& path = gDataHandler.sheets[splash->picture.sheet]->fileName;
        return path.substr(path.rfind('/') + 1);
    }
    // Steps until the splash ends (at most 5000), noting each picture as it comes.
    std::vector<std::string> RunToTheEnd() {
        std::vector<std::string> shown;
        uint32_t number = 0;
        while (splash && steps < 5000) {
            if (splash->pictureNumber != number) {
                number = splash->pictureNumber;
                shown.push_back(Shown());
            }
            Step();
        }
        return shown;
    }
    // The picture's draws since the last call: its alpha, 1 for a plain blit.
    std::vector<float> Draws() {
        std::vector<float> alphas;
        if (!splash->picture.IsValid())
            return alphas;
        auto* picture =
            static_cast<KGraphicHeadless*>(gDataHandler.sheets[splash->picture.sheet]->picture);
        for (const KDrawCall& call : picture->drawCalls()) {
            if (call.op == "blitAlphaRectF")
                alphas.push_back(1);
            else if (call.op == "blitAlphaRectFxF")
                alphas.push_back(call.args[8]);
        }
        picture->clearDrawCalls();
        return alphas;
    }

    ScopedGameFolders folders;
    ScopedMainWindow root;
    std::vector<std::string> log;
    OProbeGismo host{"host", &log};
    OSplash* splash = nullptr;
    int steps = 0;
    int doneAfterSteps = -1;
};

} // namespace

TEST_F(SplashTest, EachPictureFadesInStandsUntil3000MsAndFadesOut) {
    folders.Generate({"splash"});
    Start();
    EXPECT_EQ(splash->width, 800);
    EXPECT_EQ(Shown(), "publisher.jpg");

    std::vector<float> alphas;
    for (int i = 0; i < 151; i++) {
        Step();
        const std::vector<float> draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << "step " << steps;
        alphas.push_back(draws[0]);
    }
    EXPECT_NEAR(alphas[0], 0.02f, 1e-6);
    EXPECT_NEAR(alphas[24], 0.5f, 1e-5);
    // About 1 s of fading in, then full alpha drawn plainly until 3000 ms after the load.
    EXPECT_LT(alphas[48], 1);
    for (int i = 51; i < 151; i++)
        ASSERT_EQ(alphas[i], 1) << "step " << i + 1;
    EXPECT_EQ(splash->fadeState, 0);
    Step(); // 3020 ms after the load: the fade-out has begun
    EXPECT_EQ(splash->fadeState, 2);
    EXPECT_NEAR(Draws()[0], 0.98f, 1e-5);

    // About 50 steps later the second picture is loaded and fades in.
    while (splash->pictureNumber == 1 && steps < 300)
        Step();
    EXPECT_NEAR(steps, 202, 1);
    EXPECT_EQ(Shown(), "title.jpg");
    Step();
    EXPECT_EQ(splash->fadeState, 1);
    EXPECT_NEAR(Draws()[0], 0.02f, 1e-6);

    // After the last picture the host gets MSG_SPLASH_DONE from the splash.
    RunToTheEnd();
    EXPECT_NEAR(doneAfterSteps, 404, 2);
    EXPECT_EQ(log.back(), "host msg 96 0");
}

TEST_F(SplashTest, AClickStartsTheFadeOutFromTheAlphaReachedAndInputDuringItIsAbsorbed) {
    folders.Generate({"splash"});
    Start();
    for (int i = 0; i < 10; i++)
        Step();
    const float reached = splash->alpha;
    EXPECT_NEAR(reached, 0.2f, 1e-5);
    root.Click(400, 300);
    Step();
    EXPECT_EQ(splash->fadeState, 2);
    EXPECT_NEAR(splash->alpha, reached - 0.02f, 1e-5);

    // Clicks and keys while it fades out neither speed it up nor skip the next picture.
    for (int i = 0; i < 5; i++) {
        root.Click(10, 10);
        root.Key(EVENT_KEYDOWN, 7);
        Step();
    }
    EXPECT_NEAR(splash->alpha, reached - 6 * 0.02f, 1e-5);
    while (splash->pictureNumber == 1 && steps < 100)
        Step();
    EXPECT_NEAR(steps, 21, 1) << "loaded once the alpha fell below 0";
    EXPECT_EQ(Shown(), "title.jpg");
    for (int i = 0; i < 60; i++)
        Step();
    EXPECT_EQ(splash->alpha, 1) << "the next picture fades in fully";

    // A key skips to the fade-out as well, and is taken.
    log.clear();
    root.Key(EVENT_KEYDOWN, 22);
    EXPECT_TRUE(log.empty()) << "the key reached no further than the splash";
    Step();
    EXPECT_EQ(splash->fadeState, 2);
}

TEST_F(SplashTest, AKeyOrAClickOnTheVeryFirstFramesSkipsTheFirstPicture) {
    // Input that comes with the window's first frames, before the picture has begun to show.
    folders.Generate({"splash"});
    struct Case {
        const char* name;
        bool key;        // else a click
        int stepsBefore; // steps run before the input
    } cases[] = {
        {"a key before the first step", true, 0},
        {"a key after the first step", true, 1},
        {"a click before the first step", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps = 0;
        Start();
        ASSERT_EQ(Shown(), "publisher.jpg");
        for (int i = 0; i < c.stepsBefore; i++)
            Step();
        log.clear();
        if (c.key) {
            root.Key(EVENT_KEYDOWN, 22);
            EXPECT_EQ(log, std::vector<std::string>{})
                << "the key reached no further than the splash";
        } else {
            root.Click(400, 300);
        }
        // The first picture fades out from the little alpha it had and the next one comes.
        std::vector<float> alphas;
        while (splash->pictureNumber == 1 && steps < 50) {
            Step();
            for (float alpha : Draws())
                alphas.push_back(alpha);
        }
        EXPECT_LE(steps, c.stepsBefore + 2);
        EXPECT_EQ(Shown(), "title.jpg");
        for (float alpha : alphas)
            EXPECT_LT(alpha, 0.05f);
        delete splash;
        splash = nullptr;
    }
}

TEST_F(SplashTest, TheListEndsAtTheFirstMissingOrEmptyKey) {
    struct Case {
        const char* name;
        const char* ini; // null: no splash.ini
        std::vector<std::string> shown;
        std::vector<std::string> listed; // the files PicturePaths names
        uint32_t lastNumber = 0;         // the picture number before the first look-up
    };
    const Case cases[] = {
        {"no list", nullptr, {}, {}},
        {"numbers need two digits", "[Splash]\n1=a\n", {}, {}},
        {"an empty first value", "[Splash]\n01=\n02=b\n", {}, {}},
        {"a gap", "[Splash]\n01=a\n02=b\n04=d\n", {"a.jpg", "b.jpg"}, {"a.jpg", "b.jpg"}},
        {"a missing picture keeps its time",
         "[Splash]\n01=lost\n02=a\n",
         {"none", "a.jpg"},
         {"lost.jpg", "a.jpg"}},
        {"three digits from 100 on",
         "[Splash]\n99=a\n100=b\n10=d\n",
         {"a.jpg", "b.jpg"},
         {}, // listed from the first
         98},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* name : {"a", "b", "d"})
            WritePicture(name);
        if (c.ini)
            folders.root.write("splash/splash.ini", c.ini);
        std::vector<std::string> listed;
        for (const std::string& path : OSplash::PicturePaths())
            listed.push_back(path.substr(path.rfind('/') + 1));
        EXPECT_EQ(listed, c.listed);
        steps = 0;
        doneAfterSteps = -1;
        Start(c.lastNumber);
        const std::vector<std::string> shown = RunToTheEnd();
        if (c.shown.empty()) {
            EXPECT_EQ(doneAfterSteps, 0) << "done from Create, before any step";
        } else {
            EXPECT_EQ(shown, c.shown);
            // Each picture: 3000 ms, then 50 steps of fading out.
            EXPECT_NEAR(doneAfterSteps, 202 * int(c.shown.size()), 3);
        }
        EXPECT_EQ(splash, nullptr);
        std::remove(folders.root.file("splash/splash.ini").c_str());
    }
    EXPECT_EQ(gDataHandler.sheets.live, 0) << "every picture was given back";
}

TEST_F(SplashTest, PicturesDecodedAheadAreTheOnesShownAndABadOneKeepsItsOneLine) {
    WritePicture("a");
    folders.root.write("splash/damaged.jpg", "\xff\xd8 not a picture");
    folders.root.write("splash/splash.ini", "[Splash]\n01=a\n02=damaged\n03=lost\n");
    LogCapture log;
    {
        KLoadPool pool(1, size_t(16) << 20);
        for (const std::string& path : OSplash::PicturePaths())
            KPictureDecoder::prefetch(path, 0);
        for (int i = 0; i < 5000 && pool.counts().ran < 3; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(pool.counts().ran, 3u);
        // Shown from what was decoded: the file is gone.
        std::remove(folders.root.file("splash/a.jpg").c_str());
        Start();
        EXPECT_EQ(RunToTheEnd(), (std::vector<std::string>{"a.jpg", "none", "none"}));
        EXPECT_EQ(pool.counts().taken, 3u);
    }
    EXPECT_EQ(log.messagesWith("damaged.jpg").size(), 1u);
    EXPECT_EQ(log.messagesWith("lost.jpg").size(), 1u);
}

TEST_F(SplashTest, AClockThatWentBackCountsAsElapsed) {
    WritePicture("a");
    folders.root.write("splash/splash.ini", "[Splash]\n01=a\n");
    Start();
    folders.app->setMilliseconds(4000);
    root.win.Update();
    root.win.PostUpdate();
    Step();
    EXPECT_EQ(splash->fadeState, 2);
}
