#include "OLoading.h"

#include "GameFolders.h"
#include "GismoHarness.h"
#include "KGraphicHeadless.h"
#include "KSound.h"
#include "LogCapture.h"
#include "OEntityProtoRegistry.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OLoadingAhead.h"
#include "OLoadingHeadStart.h"
#include "OMiniGameIni.h"
#include "OModelFolder.h"
#include "OProfile.h"
#include "PictureFiles.h"
#include "RecordingSoundOutput.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// What happened, in order: "load NAME" for each prototype loaded, "sounds" when the sound
// effects were created, "music" when the menu music started.
std::vector<std::string> gEvents;
KPlatformFake* gClock = nullptr;
uint32_t gLoadMs = 0; // the time each prototype takes to load
RecordingSoundOutput* gSoundCalls = nullptr;

// Notes the sound manager's work that happened since the last note.
void NoteSounds() {
    for (const sSoundCall& call : gSoundCalls->calls) {
        if (call.op == "LoadStream" && call.path.ends_with("IngameMain.ogg"))
            gEvents.push_back("sounds");
        else if (call.op == "PlayStream")
            gEvents.push_back("music");
    }
    gSoundCalls->calls.clear();
}

class TimedProto : public OEntityProto {
public:
    using OEntityProto::OEntityProto;
    OEntity* CreateInstance() override { return nullptr; }
    void Init(OIniReader*) override {}
    void LoadData() override {
        NoteSounds();
        gEvents.push_back("load " + name);
        gClock->advanceMilliseconds(gLoadMs);
        loaded = true;
    }
};

// Loads the sprite "s" of its model folder "models/<name without .ent>" (its "_glyphs.ini"
// names a sheet) and notes "load NAME" or "load NAME failed".
class SheetProto : public OEntityProto {
public:
    using OEntityProto::OEntityProto;
    ~SheetProto() override { sprite.Release(); }
    OEntity* CreateInstance() override { return nullptr; }
    void Init(OIniReader*) override {
        folder = gFH.MakeFullPath(("models/" + name.substr(0, name.size() - 4)).c_str());
    }
    void LoadData() override {
        sprite.Create(OModelFolder::Glyphs(folder, KFileNeed::Required), folder.c_str(), "s",
                      "png");
        gEvents.push_back("load " + name + (sprite.IsValid() ? "" : " failed"));
        loaded = true;
    }
    std::string PictureFolder() const override { return folder; }

    std::string folder;
    OSprite sprite;
};

// A loading screen under the test's main window, in a folder with the loading background and
// prototypes of a test class, each loading in gLoadMs; headless pictures, recorded sounds.
class LoadingTest : public testing::Test {
protected:
    LoadingTest() {
        ZADA::setHeadlessGraphics(true);
        OEntityProtoRegistry::AddProtoClass(
            {"TimedEffectProto", PROTO_POST_EFFECTS, MakeProto<TimedProto>});
        OEntityProtoRegistry::AddProtoClass({"TimedUnitProto", PROTO_UNITS, MakeProto<TimedProto>});
        OEntityProtoRegistry::AddProtoClass(
            {"SheetBoxProto", PROTO_BOX_BGS, MakeProto<SheetProto>});
        OEntityProtoRegistry::AddProtoClass(
            {"SheetSceneryProto", PROTO_BACKGROUNDS, MakeProto<SheetProto>});
        folders.Generate({"loading"});
        gEvents.clear();
        gClock = folders.app.operator->();
        gClock->setMilliseconds(1000);
        gLoadMs = 0;
        gSoundCalls = &sound.recorder;
    }
    ~LoadingTest() override {
        delete loading;
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = nullptr;
        gMiniGameIni.ClearVariables();
        // The sounds go while the fake platform their device was opened on still exists.
        for (KSound*& slot : gSound.slots) {
            delete slot;
            slot = nullptr;
        }
        gSound.fadeInStream = gSound.fadeOutStream = nullptr;
        gProfile.RenderThisStep = true;
        ZADA::setHeadlessGraphics(false);
    }

    // count prototypes of the class, listed in "entities/entities.dat".
    void Prototypes(const char* className, int count) {
        std::string list = "[ent]\nNum=" + std::to_string(count) + "\n";
        for (int i = 0; i < count; i++) {
            const std::string path = Format("entities/p%03d.ent", i);
            folders.WriteData(path, std::string("[Base]\nClass=") + className + "\n");
            list += Format("%02d=", i) + path + "\n";
        }
        folders.WriteData("entities/entities.dat", list);
    }
    // count prototypes, each with a sheet of its own, large enough to keep workers busy.
    void LargeSheetPrototypes(int count) {
        Prototypes("SheetBoxProto", count);
        for (int i = 0; i < count; i++) {
            folders.WriteData(Format("models/p%03d/_glyphs.ini", i),
                              Format("[s]\nSpriteFontFile=sheet%03d.png\n", i));
            folders.WriteData(Format("spritefonts/sheet%03d.png", i),
                              encodePNG(patternPicture(300, 200)));
        }
    }
    void Start() {
        loading = new OLoading;
        loading->Create(&root.win);
    }
    // The screen deleted, and the registry it made.
    void EndScreen() {
        delete loading;
        loading = nullptr;
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = nullptr;
    }
    void Step(bool render = true) {
        gProfile.RenderThisStep = render;
        root.win.Update();
        root.win.PostUpdate();
        NoteSounds();
    }
    // Steps through the fade-in; the steps it took.
    int FadeIn() {
        int steps = 0;
        do {
            EXPECT_TRUE(gEvents.empty()) << "loaded during the fade-in, step " << steps;
            Step();
            steps++;
        } while (loading->fadeState == 1 && steps < 100);
        return steps;
    }
    // The events since the last call.
    static std::vector<std::string> Take() {
        std::vector<std::string> events;
        events.swap(gEvents);
        return events;
    }
    // The rectangles drawn since the last call.
    std::vector<std::vector<float>> Rects() {
        std::vector<std::vector<float>> rects;
        auto* graphic = static_cast<KGraphicHeadless*>(loading->graphic);
        for (const KDrawCall& call : graphic->drawCalls()) {
            if (call.op == "drawRect")
                rects.push_back(call.args);
        }
        graphic->clearDrawCalls();
        return rects;
    }

    // The background's draws since the last call: the arguments of each blit, which must be a
    // blitAlphaRectFxF.
    std::vector<std::vector<float>> BackgroundDraws() {
        std::vector<std::vector<float>> draws;
        EXPECT_TRUE(loading->background.IsValid());
        if (!loading->background.IsValid())
            return draws;
        auto* picture =
            static_cast<KGraphicHeadless*>(gDataHandler.sheets[loading->background.sheet]->picture);
        for (const KDrawCall& call : picture->drawCalls()) {
            if (!call.op.starts_with("blit"))
                continue;
            EXPECT_EQ(call.op, "blitAlphaRectFxF");
            draws.push_back(call.args);
        }
        picture->clearDrawCalls();
        return draws;
    }

    ScopedGameFolders folders;
    ScopedMainWindow root;
    ScopedSoundRecorder sound{gSound};
    OLoading* loading = nullptr;
};

std::vector<std::string> Loads(int from, int to) {
    std::vector<std::string> loads;
    for (int i = from; i <= to; i++)
        loads.push_back(Format("load p%03d.ent", i));
    return loads;
}

} // namespace

TEST_F(LoadingTest, AfterItsFadeInItLoadsFor20MsOfEachStep) {
    Prototypes("TimedEffectProto", 30);
    gLoadMs = 7;
    Start();
    ASSERT_NE(gEntityProtoRegistry, nullptr);
    EXPECT_EQ(loading->resourceCount, 30);
    EXPECT_EQ(FadeIn(), 20);

    // The step on which the fade-in ended loaded already: 7, 14, 21 ms.
    EXPECT_EQ(Take(), Loads(0, 2));
    Step(false);
    EXPECT_EQ(Take(), Loads(3, 5));
    EXPECT_NEAR(loading->percent, 20, 1e-4);
    // A prototype that takes longer than the slice still loads, one a step.
    gLoadMs = 50;
    Step();
    EXPECT_EQ(Take(), Loads(6, 6));
    EXPECT_FALSE(loading->done);
}

TEST_F(LoadingTest, RenderStepsDrawTheFadingBackgroundAndTheProgressBar) {
    Prototypes("TimedEffectProto", 8);
    Start();
    Rects();
    Step(false);
    EXPECT_TRUE(Rects().empty()) << "nothing is drawn between render steps";
    EXPECT_TRUE(BackgroundDraws().empty());
    // The background fades in with the screen, drawn at the top-left corner.
    EXPECT_TRUE(gDataHandler.sheets[loading->background.sheet]->fileName.ends_with(
        "/data/models/gui/loading_background.jpg"));
    Step();
    const std::vector<std::vector<float>> background = BackgroundDraws();
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0][4], 0);
    EXPECT_EQ(background[0][5], 0);
    EXPECT_FLOAT_EQ(background[0][8], 0.1f);
    EXPECT_EQ(background[0][8], loading->alpha);
    const std::vector<std::vector<float>> fading = Rects();
    ASSERT_EQ(fading.size(), 3u);
    EXPECT_EQ(fading[0][7], 1) << "the black cover is opaque";
    EXPECT_EQ(fading[1][7], loading->alpha) << "the bar fades with the screen";
    EXPECT_EQ(fading[2][7], loading->alpha);
    FadeIn();
    loading->percent = 37.5f;
    Rects();
    Step();
    const std::vector<std::vector<float>> rects = Rects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], (std::vector<float>{0, 0, 800, 600, 0, 0, 0, 1}));
    EXPECT_EQ(rects[1], (std::vector<float>{201, 292, 597, 312, 0, 0, 0, 1}));
    EXPECT_EQ(rects[2], (std::vector<float>{201, 292, 201 + 148, 312, 0, 1, 0, 1}));
    EXPECT_EQ(BackgroundDraws().back()[8], 1);
}

TEST_F(LoadingTest, SoundsComeOnceEveryLoaderCallPassedHalfWayAndMusicAtTheEnd) {
    struct Case {
        const char* what;
        const char* className;
        std::vector<std::string> events; // from the first load
    };
    // 20 prototypes: 5 % a call. Twelve calls load nothing, one for each stage without these
    // prototypes and one that reports the end; they count all the same.
    std::vector<std::string> effectsFirst = Loads(0, 10);
    effectsFirst.push_back("sounds");
    for (const std::string& load : Loads(11, 19))
        effectsFirst.push_back(load);
    effectsFirst.push_back("music");
    std::vector<std::string> peopleLast{"sounds"};
    for (const std::string& load : Loads(0, 19))
        peopleLast.push_back(load);
    peopleLast.push_back("music");

    for (const Case& c : {Case{"effects load first", "TimedEffectProto", effectsFirst},
                          Case{"people load last", "TimedUnitProto", peopleLast}}) {
        SCOPED_TRACE(c.what);
        Prototypes(c.className, 20);
        Start();
        FadeIn();
        EXPECT_EQ(Take(), c.events) << "all in one step: loading takes no time here";
        EXPECT_TRUE(loading->done);
        EXPECT_FALSE(loading->soundsPending);
        EXPECT_FLOAT_EQ(loading->percent, 32 * 5) << "every call counts";
        Step();
        EXPECT_TRUE(Take().empty()) << "nothing more once done";

        EndScreen();
    }
}

TEST_F(LoadingTest, SheetsReadAheadLoadAsBeforeAndADamagedOneIsRefusedWithItsLine) {
    // Twelve prototypes, each with its sheet, two sharing one; p003's sheet is damaged and p004's
    // missing.
    Prototypes("SheetBoxProto", 12);
    for (int i = 0; i < 12; i++) {
        const std::string sheet = i == 7 ? "sheet006.png" : Format("sheet%03d.png", i);
        folders.WriteData(Format("models/p%03d/_glyphs.ini", i),
                          "[s]\nSpriteFontFile=" + sheet + "\nWidth=4\nHeight=2\n");
        if (i == 3)
            folders.WriteData("spritefonts/" + sheet, "\x89PNG damaged");
        else if (i != 4 && i != 7)
            folders.WriteData("spritefonts/" + sheet, encodePNG(patternPicture(5 + i, 3)));
    }
    LogCapture log;
    Start();
    Step();
    ASSERT_TRUE(loading->ReadAhead());
    // Once the workers have read everything (the sheets and the sound files that exist), the
    // sheets and their descriptions go: the loads can only take what was read ahead.
    KLoadPool::Counts read;
    for (int i = 0; i < 5000; i++) {
        read = loading->ReadAhead()->Counts();
        if (read.added > 0 && read.ran == read.added)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(read.ran, read.added);
    EXPECT_EQ(read.added, 1u + 11u + 2u + 29u)
        << "the background, eleven sheets, two music streams, the effects but the three voices "
           "the language lacks";
    std::filesystem::remove_all(folders.Data("spritefonts"));
    std::filesystem::remove_all(folders.Data("models"));
    FadeIn();
    std::vector<std::string> loads;
    for (int i = 0; i < 12; i++)
        loads.push_back(Format("load p%03d.ent", i) + (i == 3 || i == 4 ? " failed" : ""));
    std::vector<std::string> events = Take();
    events.erase(std::remove(events.begin(), events.end(), "sounds"), events.end());
    events.erase(std::remove(events.begin(), events.end(), "music"), events.end());
    EXPECT_EQ(events, loads);
    EXPECT_TRUE(loading->done);
    EXPECT_EQ(loading->ReadAhead(), nullptr) << "the workers stop once all is loaded";
    EXPECT_EQ(log.messagesWith("sheet003.png").size(), 1u);
    EXPECT_EQ(log.messagesWith("sheet004.png").size(), 1u);
    EXPECT_EQ(log.messagesWith("File ").size(), log.messages().size());
}

TEST_F(LoadingTest, WhatItsHeadStartDidBeforeItWasMadeLoadsAsItWouldHaveLoaded) {
    // Twelve prototypes with their sheets; p003's sheet is damaged and p004's missing.
    Prototypes("SheetBoxProto", 12);
    for (int i = 0; i < 12; i++) {
        const std::string sheet = Format("sheet%03d.png", i);
        folders.WriteData(Format("models/p%03d/_glyphs.ini", i),
                          "[s]\nSpriteFontFile=" + sheet + "\nWidth=4\nHeight=2\n");
        if (i == 3)
            folders.WriteData("spritefonts/" + sheet, "\x89PNG damaged");
        else if (i != 4)
            folders.WriteData("spritefonts/" + sheet, encodePNG(patternPicture(5 + i, 3)));
    }
    std::vector<std::string> loads;
    for (int i = 0; i < 12; i++)
        loads.push_back(Format("load p%03d.ent", i) + (i == 3 || i == 4 ? " failed" : ""));
    // Without a head start first (the reference), then with one as far as it came while the
    // splash showed: not begun, workers started and the list read, part of the registry read,
    // everything it does.
    std::vector<std::string> reference;
    float referencePercent = 0;
    for (int pieces : {-1, 0, 1, 4, 200}) {
        SCOPED_TRACE(pieces);
        Take();
        LogCapture log;
        std::unique_ptr<OLoadingHeadStart> headStart;
        if (pieces >= 0)
            headStart = std::make_unique<OLoadingHeadStart>();
        for (int i = 0; i < pieces; i++)
            headStart->Idle(0); // a file, or the least piece, a call
        loading = new OLoading(std::move(headStart));
        loading->Create(&root.win);
        EXPECT_EQ(loading->resourceCount, 12);
        EXPECT_TRUE(loading->background.IsValid());
        EXPECT_EQ(FadeIn(), 20);
        for (int i = 0; i < 10 && !loading->done; i++)
            Step();
        std::vector<std::string> events = Take();
        if (pieces < 0) {
            reference = events;
            events.erase(std::remove(events.begin(), events.end(), "sounds"), events.end());
            events.erase(std::remove(events.begin(), events.end(), "music"), events.end());
            EXPECT_EQ(events, loads);
            EXPECT_EQ(reference.back(), "music");
            referencePercent = loading->percent;
        } else {
            EXPECT_EQ(events, reference);
        }
        EXPECT_TRUE(loading->done);
        EXPECT_NEAR(loading->percent, 200, 1e-3) << "every call counts, twelve of them loading";
        EXPECT_EQ(loading->percent, referencePercent);
        EXPECT_EQ(log.messagesWith("sheet003.png").size(), 1u);
        EXPECT_EQ(log.messagesWith("sheet004.png").size(), 1u);
        EndScreen();
    }
}

TEST_F(LoadingTest, TheMenusSceneryIsReadAheadWithOrWithoutAHeadStart) {
    // The menu's sky, placed in both menu missions and loaded by the menu alone: its sheet is
    // read ahead for the menu, also when the head start planned before the registry it read
    // was the program's.
    folders.WriteData("entities/sky.ent", "[Base]\nClass=SheetSceneryProto\n");
    folders.WriteData("entities/entities.dat", "[ent]\nNum=1\n00=entities/sky.ent\n");
    folders.WriteData("models/sky/_glyphs.ini", "[s]\nSpriteFontFile=menusky.png\n");
    folders.WriteData("spritefonts/menusky.png", encodePNG(patternPicture(4, 4)));
    for (unsigned mission : {98u, 99u})
        folders.WriteData(Format("missions/%02u/entities/backgrounds_%02u.ini", mission, mission),
                          "[01]\nProto=sky.ent\n");
    for (int pieces : {-1, 200}) {
        SCOPED_TRACE(pieces);
        std::unique_ptr<OLoadingHeadStart> headStart;
        if (pieces >= 0)
            headStart = std::make_unique<OLoadingHeadStart>();
        for (int i = 0; i < pieces; i++)
            headStart->Idle(0);
        loading = new OLoading(std::move(headStart));
        loading->Create(&root.win);
        Step();
        ASSERT_TRUE(loading->ReadAhead());
        EXPECT_EQ(loading->ReadAhead()->Counts().added, 1u + 1u + 2u + 29u)
            << "the background, the sky's sheet, two music streams, the effects but the three "
               "voices the language lacks";
        EndScreen();
    }
}

TEST_F(LoadingTest, AHeadStartDeletedBeforeTheScreenCameStopsItsWorkers) {
    LargeSheetPrototypes(30);
    // Quitting during the splash: the main window deletes the head start it holds.
    for (int pieces : {1, 3, 40, 200}) {
        SCOPED_TRACE(pieces);
        auto headStart = std::make_unique<OLoadingHeadStart>();
        for (int i = 0; i < pieces; i++)
            headStart->Idle(0);
        EXPECT_NE(KLoadPool::current(), nullptr);
        if (pieces == 200) {
            EXPECT_TRUE(folders.app->audioOpen) << "the sound device opened ahead";
        }
        headStart.reset();
        EXPECT_EQ(KLoadPool::current(), nullptr);
        EXPECT_FALSE(folders.app->audioOpen) << "and closed with it";
        EXPECT_EQ(gEntityProtoRegistry, nullptr) << "the registry it read went with it";
    }
    EXPECT_TRUE(Take().empty()) << "nothing was loaded";
}

TEST_F(LoadingTest, ABackgroundReadAheadThatCannotBeShownIsRefusedWithItsOneLine) {
    const std::string background = "models/gui/loading_background.jpg";
    struct Case {
        const char* what;
        const char* bytes; // null: no file
        bool shown;
    };
    const Case cases[] = {
        {"sample", "", true},
        {"damaged", "\xff\xd8 damaged", false},
        {"missing", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.bytes)
            std::filesystem::remove(folders.Data(background));
        else if (*c.bytes)
            folders.WriteData(background, c.bytes);
        Prototypes("TimedEffectProto", 3);
        Take();
        LogCapture log;
        Start();
        EXPECT_EQ(loading->background.IsValid(), c.shown);
        EXPECT_EQ(log.messagesWith("loading_background.jpg").size(), c.shown ? 0u : 1u);
        // The screen goes on all the same.
        FadeIn();
        for (int i = 0; i < 10 && !loading->done; i++)
            Step();
        EXPECT_TRUE(loading->done);
        EndScreen();
    }
}

TEST_F(LoadingTest, AScreenDeletedWhileItReadsAheadStopsItsWorkers) {
    LargeSheetPrototypes(30);
    for (int steps = 0; steps < 3; steps++) {
        Start();
        for (int i = 0; i < steps; i++)
            Step();
        // Quitting: the main window deletes its screens.
        delete loading;
        loading = nullptr;
        EXPECT_EQ(KLoadPool::current(), nullptr);
        delete gEntityProtoRegistry;
        gEntityProtoRegistry = nullptr;
    }
}

TEST_F(LoadingTest, WithNothingListedLoadingIsCompleteAtOnce) {
    Start();
    EXPECT_EQ(loading->resourceCount, 0);
    FadeIn();
    EXPECT_EQ(Take(), (std::vector<std::string>{"sounds", "music"}));
    EXPECT_TRUE(loading->done);
    EXPECT_EQ(loading->percent, 100);
    Rects();
    Step();
    EXPECT_EQ(Rects().back(), (std::vector<float>{201, 292, 597, 312, 0, 1, 0, 1}));
}

TEST_F(LoadingTest, CreateReadsTheTuningFileAndKeepsARegistryThatExists) {
    folders.WriteData("minigame/minigame.ini", "[Farm]\nBox1x1=7\n");
    auto* existing = new OEntityProtoRegistry;
    gEntityProtoRegistry = existing;
    Start();
    EXPECT_EQ(gEntityProtoRegistry, existing);
    EXPECT_EQ(gMiniGameIni.Farm.Box1x1, 7);
    EXPECT_EQ(gMiniGameIni.Goldmine.HintTime, 1) << "a key the file lacks keeps its default";
    delete loading;
    loading = nullptr;
    EXPECT_EQ(gEntityProtoRegistry, existing) << "the registry outlives the screen";
}
