#include "OEntityProtoRegistry.h"

#include "GameFolders.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "ScopedAppFolder.h"
#include "TempDir.h"
#include "TestWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// What the test prototypes did, in order: "load a.ent", "unload a.ent", "delete a.ent".
std::vector<std::string> gEvents;

// Reads [Base] "Tag" and "Preload" ("false" keeps it from loading before the main menu).
class TestProto : public OEntityProto {
public:
    using OEntityProto::OEntityProto;
    // Logs the deletion so the test can check the order in which the registry destroys its lists.
    ~TestProto() override { gEvents.push_back("delete " + name); }
    // The caller owns the new entity; DescriptionMakersLoadOnFirstUseOnly deletes the one it gets.
    OEntity* CreateInstance() override { return new TestEntity; }
    // A missing Preload key or any value other than "false" keeps preload true, so most files in
    // these tests preload.
    void Init(OIniReader* ini) override {
        tag = ini->GetString("Base", "Tag");
        preload = ini->GetString("Base", "Preload") != "false";
    }
    // Only logs and sets loaded, so gEvents shows exactly when and how often the registry asks a
    // prototype to load.
    void LoadData() override {
        gEvents.push_back("load " + name);
        loaded = true;
    }
    // The counterpart of LoadData, so unload tests can see both the event and the cleared loaded
    // flag.
    void UnLoadData() override {
        gEvents.push_back("unload " + name);
        loaded = false;
    }
    bool ShouldLoadBeforeMainMenu() override { return preload; }
    // "Tag" stands for the model folder; none without one.
    std::string PictureFolder() const override { return tag; }

    std::string tag;
    bool preload = true;
};

// One test class per list, in list order.
const char* const kTestClasses[PROTO_LIST_COUNT] = {
    "TestUnitProto",   "TestBuildingProto",  "TestBackGroundProto", "TestPostEffectProto",
    "TestMGUnitProto", "TestMGBGProto",      "TestBoxBGProto",      "TestAnimBGProto",
    "TestBagBGProto",  "TestMillStoneProto", "TestStoneBGProto",    "TestGoldStoneProto",
};

// The prototype of the record a description maker hands out.
template <auto Maker> OEntityProto* Find(OEntityProtoRegistry& registry, const char* name) {
    // Maker is a pointer to one of the registry's CreateDefault…Desc members; this calls it on the
    // name and returns the record's proto, which is null when that maker's list has no such name.
    return (registry.*Maker)(name)->proto;
}

// The file names of one list, in the order the registry stored them.
std::vector<std::string> Names(const OEntityProtoRegistry& registry, eProtoList list) {
    std::vector<std::string> names;
    for (const auto& proto : registry.GetList(list))
        names.push_back(proto->name);
    return names;
}

class Registry : public ::testing::Test {
protected:
    // The class table is static, so every test registers the test classes again. gEvents is
    // cleared afterwards because the previous test's registry logged its deletions when it was
    // destroyed.
    void SetUp() override {
        for (int list = 0; list < PROTO_LIST_COUNT; list++)
            OEntityProtoRegistry::AddProtoClass(
                {kTestClasses[list], eProtoList(list), MakeProto<TestProto>});
        gEvents.clear();
    }

    // "entities/entities.dat" listing the paths, with Num their count.
    void List(const std::vector<std::string>& paths) {
        // Keys are the index with two digits, e.g. three paths give Num=3 and the keys 00, 01 and
        // 02.
        std::string text = "[ent]\nNum=" + std::to_string(paths.size()) + "\n";
        for (size_t i = 0; i < paths.size(); i++)
            text += Format("%02u=", unsigned(i)) + paths[i] + "\n";
        // The file goes under data/ in the temporary directory, which is the app folder for this
        // fixture.
        dir.write("data/entities/entities.dat", text);
    }
    // A ".ent" file of the class below the data folder.
    void Ent(const std::string& path, eProtoList list, const std::string& extra = "") {
        dir.write("data/" + path,
                  "[Base]\nClass=" + std::string(kTestClasses[list]) + "\n" + extra);
    }
    struct sEnt {
        std::string path;
        eProtoList list;
        std::string extra = ""; // lines after the class
    };
    // Writes the ".ent" files and lists them in this order.
    void ListEnts(const std::vector<sEnt>& ents) {
        std::vector<std::string> paths;
        for (const sEnt& ent : ents) {
            Ent(ent.path, ent.list, ent.extra);
            paths.push_back(ent.path);
        }
        List(paths);
    }
    // Calls LoadOneResource until it reports the end; the number of calls that did not.
    int LoadAll(OEntityProtoRegistry& registry) {
        // The cap of 1000 keeps a registry that never reports the end from hanging the test. The
        // call that returns true is not counted.
        int calls = 0;
        while (!registry.LoadOneResource() && calls < 1000)
            calls++;
        return calls;
    }

    // dir is declared before app, so the directory still exists when app is destroyed and gives up
    // the app folder.
    TempDir dir;
    ScopedAppFolder app{dir.path()};
};

} // namespace

// One file per list, each tagged with its list number. Every list must end up with exactly its own
// file, and constructing the registry must log no loads.
TEST_F(Registry, TheClassNameChoosesTheList) {
    std::vector<std::string> paths;
    for (int list = 0; list < PROTO_LIST_COUNT; list++) {
        std::string path = Format("entities/list%02d.ent", list);
        Ent(path, eProtoList(list), Format("Tag=t%d\n", list));
        paths.push_back(path);
    }
    List(paths);
    OEntityProtoRegistry registry;
    for (int list = 0; list < PROTO_LIST_COUNT; list++) {
        ASSERT_EQ(Names(registry, eProtoList(list)),
                  std::vector<std::string>{Format("list%02d.ent", list)});
        // Init saw the open file.
        EXPECT_EQ(static_cast<TestProto*>(registry.GetList(eProtoList(list))[0].get())->tag,
                  Format("t%d", list));
    }
    EXPECT_TRUE(gEvents.empty()); // nothing is loaded while the files are read
}

// Skipped here: a missing file, an unknown class, a file without Class, a class name that only
// starts with a known one, and the folder "entities". A class name in small letters still matches.
// That leaves 3 prototypes in total.
TEST_F(Registry, FilesThatMakeNoPrototypeAreSkipped) {
    Ent("entities/first.ent", PROTO_BUILDINGS);
    dir.write("data/entities/lower.ent", "[Base]\nClass=testbuildingproto\n");
    dir.write("data/entities/unknown.ent", "[Base]\nClass=OBogusProto\n");
    dir.write("data/entities/noclass.ent", "[Base]\nModel=house\n");
    dir.write("data/entities/prefix.ent", "[Base]\nClass=TestBuildingProtoX\n");
    Ent("entities/last.ent", PROTO_BUILDINGS);
    List({"entities/first.ent", "entities/missing.ent", "entities/unknown.ent",
          "entities/noclass.ent", "entities/prefix.ent", "entities/lower.ent", "entities",
          "entities/last.ent"});
    OEntityProtoRegistry registry;
    EXPECT_EQ(Names(registry, PROTO_BUILDINGS),
              (std::vector<std::string>{"first.ent", "lower.ent", "last.ent"}));
    EXPECT_EQ(registry.GetAllResourcesNum(), 3u);
}

// Builds the same files whole and in steps, with a missing file and an unknown class among them.
// It checks that both registries end with the same lists and the same number of loading calls.
TEST_F(Registry, ReadInStepsItHoldsWhatAReadingWholeHolds) {
    // Files that make prototypes of several lists, with files that make none between them.
    Ent("entities/a.ent", PROTO_BUILDINGS, "Tag=a\n");
    Ent("entities/b.ent", PROTO_UNITS);
    dir.write("data/entities/unknown.ent", "[Base]\nClass=OBogusProto\n");
    Ent("entities/c.ent", PROTO_BUILDINGS, "Tag=c\n");
    Ent("entities/d.ent", PROTO_POST_EFFECTS);
    const std::vector<std::string> listed = {"entities/a.ent", "entities/missing.ent",
                                             "entities/b.ent", "entities/unknown.ent",
                                             "entities/c.ent", "entities/d.ent"};
    struct Case {
        const char* what;
        bool listWritten;
    };
    // The second case deletes the list written by the first, so it also covers a registry in steps
    // with no list at all.
    for (const Case& c : {Case{"listed", true}, Case{"no list", false}}) {
        SCOPED_TRACE(c.what);
        if (c.listWritten)
            List(listed);
        else
            std::filesystem::remove(dir.file("data/entities/entities.dat"));
        OEntityProtoRegistry whole;
        OEntityProtoRegistry inSteps{OEntityProtoRegistry::sInSteps{}};
        EXPECT_EQ(inSteps.GetAllResourcesNum(), 0u) << "only the list is read at first";
        // A budget of nothing reads one file a call, the files in their listed order.
        size_t calls = 1;
        // calls starts at 1 and counts the call that finally returns true. The six listed paths
        // give 6 calls, and with no list the first call already returns true.
        while (!inSteps.ReadFiles(0) && calls <= listed.size())
            calls++;
        EXPECT_EQ(calls, c.listWritten ? listed.size() : 1u);
        for (int list = 0; list < PROTO_LIST_COUNT; list++)
            EXPECT_EQ(Names(inSteps, eProtoList(list)), Names(whole, eProtoList(list))) << list;
        const auto& buildings = inSteps.GetList(PROTO_BUILDINGS);
        ASSERT_EQ(buildings.size(), c.listWritten ? 2u : 0u);
        if (c.listWritten) {
            EXPECT_EQ(static_cast<TestProto*>(buildings[1].get())->tag, "c");
        }
        EXPECT_TRUE(inSteps.ReadFiles(0)) << "once read, nothing is left";
        EXPECT_EQ(LoadAll(inSteps), LoadAll(whole));
    }
}

// A forward slash and a backslash before the name are both stripped, and two folders may hold
// files of one name. Both farm.ent prototypes are kept, in listed order.
TEST_F(Registry, NamesLoseTheirFolderAndIgnoreLetterCase) {
    Ent("entities/houses/house.ent", PROTO_BUILDINGS);
    Ent("entities/farm.ent", PROTO_BUILDINGS, "Tag=first\n");
    Ent("entities/other/farm.ent", PROTO_BUILDINGS, "Tag=second\n");
    Ent("entities/man.ent", PROTO_UNITS);
    List({"entities/houses/house.ent", "entities\\farm.ent", "entities/other/farm.ent",
          "entities/man.ent"});
    OEntityProtoRegistry registry;
    EXPECT_EQ(Names(registry, PROTO_BUILDINGS),
              (std::vector<std::string>{"house.ent", "farm.ent", "farm.ent"}));

    auto house = registry.CreateDefaultBuildingDesc("HOUSE.ENT");
    ASSERT_NE(house->proto, nullptr);
    EXPECT_EQ(house->proto->name, "house.ent");
    // The first of two prototypes of one name is the one found.
    auto farm = registry.CreateDefaultBuildingDesc("Farm.ent");
    ASSERT_NE(farm->proto, nullptr);
    EXPECT_EQ(static_cast<TestProto*>(farm->proto)->tag, "first");
    // Only the maker's own list is searched; the folder is not part of the name.
    EXPECT_EQ(registry.CreateDefaultBuildingDesc("man.ent")->proto, nullptr);
    EXPECT_EQ(registry.CreateDefaultUnitDesc("entities/man.ent")->proto, nullptr);
    // A null name still returns a record, just with a null prototype.
    EXPECT_EQ(registry.CreateDefaultUnitDesc(nullptr)->proto, nullptr);
    EXPECT_NE(registry.CreateDefaultUnitDesc("MAN.ent")->proto, nullptr);
}

// Two records for one name share one prototype, and only the first asks it to load. The record's
// defaults are an empty ScriptName, BuildingNumber 1, the origin as position, and not frozen.
TEST_F(Registry, DescriptionMakersLoadOnFirstUseOnly) {
    ListEnts({{"entities/house.ent", PROTO_BUILDINGS}});
    OEntityProtoRegistry registry;
    auto first = registry.CreateDefaultBuildingDesc("house.ent");
    auto second = registry.CreateDefaultBuildingDesc("house.ent");
    EXPECT_EQ(gEvents, std::vector<std::string>{"load house.ent"});
    EXPECT_EQ(first->proto, second->proto);
    EXPECT_EQ(first->ScriptName, "");
    EXPECT_EQ(first->BuildingNumber, 1u);
    EXPECT_EQ(first->position.x + first->position.y + first->position.z, 0);
    EXPECT_FALSE(first->frozen);

    // The record makes an entity of the prototype's class in the world.
    TestWorld world;
    OEntity* entity = first->CreateEntity(&world);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(static_cast<TestEntity*>(entity)->proto, first->proto);
    EXPECT_EQ(world.added, std::vector<OEntity*>{entity});
    delete entity;
}

// One file per list, named p00.ent to p11.ent. Every maker in the table below must find only the
// file of its own list and null for the other eleven.
TEST_F(Registry, EveryMakerSearchesItsOwnList) {
    std::vector<std::string> paths;
    for (int list = 0; list < PROTO_LIST_COUNT; list++) {
        std::string path = Format("entities/p%02d.ent", list);
        Ent(path, eProtoList(list));
        paths.push_back(path);
    }
    List(paths);
    OEntityProtoRegistry registry;
    struct Row {
        eProtoList list;
        OEntityProto* (*find)(OEntityProtoRegistry&, const char*);
    } rows[] = {
        {PROTO_UNITS, Find<&OEntityProtoRegistry::CreateDefaultUnitDesc>},
        {PROTO_BUILDINGS, Find<&OEntityProtoRegistry::CreateDefaultBuildingDesc>},
        {PROTO_BACKGROUNDS, Find<&OEntityProtoRegistry::CreateDefaultBackGroundDesc>},
        {PROTO_POST_EFFECTS, Find<&OEntityProtoRegistry::CreateDefaultPostEffectDesc>},
        {PROTO_MINIGAME_UNITS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameUnitDesc>},
        {PROTO_MINIGAME_BGS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameBGDesc>},
        {PROTO_BOX_BGS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameBoxBGDesc>},
        {PROTO_ANIM_BGS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameAnimBGDesc>},
        {PROTO_BAG_BGS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameBagBGDesc>},
        {PROTO_MILL_STONES, Find<&OEntityProtoRegistry::CreateDefaultMiniGameMillStoneDesc>},
        {PROTO_STONE_BGS, Find<&OEntityProtoRegistry::CreateDefaultMiniGameStoneBGDesc>},
        {PROTO_GOLD_STONES, Find<&OEntityProtoRegistry::CreateDefaultMiniGameGoldStoneDesc>},
    };
    for (const Row& row : rows) {
        for (int list = 0; list < PROTO_LIST_COUNT; list++) {
            std::string name = Format("p%02d.ent", list);
            OEntityProto* found = row.find(registry, name.c_str());
            if (list == row.list)
                EXPECT_EQ(found, registry.GetList(eProtoList(list))[0].get()) << kTestClasses[list];
            else
                EXPECT_EQ(found, nullptr) << kTestClasses[row.list] << " found " << name;
        }
    }
    // The records of people and mini-game entities carry their own defaults.
    EXPECT_EQ(registry.CreateDefaultUnitDesc("p00.ent")->direction, -1);
    EXPECT_EQ(registry.CreateDefaultMiniGameUnitDesc("p04.ent")->CreateParam, 0);
}

// A missing or empty list, a Num of zero or below, and keys outside an [ent] section all leave the
// registry empty. a.ent is never read, and loading still takes twelve calls that return false
// before it reports the end and keeps reporting it.
TEST_F(Registry, WithoutPrototypesLoadingEndsAfterTwelveCalls) {
    struct Case {
        const char* name;
        const char* list; // null: no file
    } cases[] = {
        {"missing list", nullptr},
        {"empty list", ""},
        {"Num 0", "[ent]\nNum=0\n00=entities/a.ent\n"},
        {"negative Num", "[ent]\nNum=-3\n00=entities/a.ent\n"},
        {"no section", "Num=1\n00=entities/a.ent\n"},
    };
    Ent("entities/a.ent", PROTO_POST_EFFECTS);
    for (const Case& c : cases) {
        if (c.list)
            dir.write("data/entities/entities.dat", c.list);
        OEntityProtoRegistry registry;
        EXPECT_EQ(registry.GetAllResourcesNum(), 0u) << c.name;
        for (int call = 0; call < 12; call++)
            EXPECT_FALSE(registry.LoadOneResource()) << c.name << " call " << call;
        EXPECT_TRUE(registry.LoadOneResource()) << c.name;
        EXPECT_TRUE(registry.LoadOneResource()) << c.name;
        EXPECT_TRUE(gEvents.empty()) << c.name;
    }
}

// One post effect loads on the first call, and loading still reports the end after the same twelve
// calls an empty registry needs.
TEST_F(Registry, OnePostEffectLoadsOnTheFirstCall) {
    ListEnts({{"entities/ship.ent", PROTO_POST_EFFECTS}});
    OEntityProtoRegistry registry;
    EXPECT_EQ(registry.GetAllResourcesNum(), 1u);
    EXPECT_FALSE(registry.LoadOneResource());
    EXPECT_EQ(gEvents, std::vector<std::string>{"load ship.ent"});
    for (int call = 0; call < 11; call++)
        EXPECT_FALSE(registry.LoadOneResource()) << call;
    EXPECT_TRUE(registry.LoadOneResource());
    EXPECT_EQ(gEvents.size(), 1u);
}

// Of 11 files, 9 prototypes count, because backgrounds and mini-game backgrounds are left out.
// Loading takes 15 calls and logs 7 loads: post effects, box backgrounds, gold stones, mini-game
// units, buildings and then people. Within a list the listed order holds (gold1 before gold2), and
// house and vuzede take a call without loading.
TEST_F(Registry, StagedLoadingVisitsTheListsInStageOrder) {
    // Listed against the stage order; backgrounds and mini-game backgrounds never load here,
    // and a building or person that does not preload still takes its call.
    ListEnts({{"entities/man.ent", PROTO_UNITS},
              {"entities/vuzede.ent", PROTO_UNITS, "Preload=false\n"},
              {"entities/house.ent", PROTO_BUILDINGS, "Preload=false\n"},
              {"entities/sawmill.ent", PROTO_BUILDINGS},
              {"entities/cloud.ent", PROTO_BACKGROUNDS},
              {"entities/mgbg.ent", PROTO_MINIGAME_BGS},
              {"entities/worker.ent", PROTO_MINIGAME_UNITS},
              {"entities/gold1.ent", PROTO_GOLD_STONES},
              {"entities/gold2.ent", PROTO_GOLD_STONES},
              {"entities/box.ent", PROTO_BOX_BGS},
              {"entities/ship.ent", PROTO_POST_EFFECTS}});
    OEntityProtoRegistry registry;
    EXPECT_EQ(registry.GetAllResourcesNum(), 9u);

    // Visiting calls, plus stages 8 and 9, plus one per empty staged list (anim, bag,
    // millstone and stone backgrounds).
    EXPECT_EQ(LoadAll(registry), 9 + 2 + 4);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"load ship.ent", "load box.ent", "load gold1.ent",
                                                 "load gold2.ent", "load worker.ent",
                                                 "load sawmill.ent", "load man.ent"}));
    // After the end, further calls keep returning true.
    EXPECT_TRUE(registry.LoadOneResource());
}

// Records, for each call from 1, the folder (the Tag) of every prototype that call loaded, and
// compares that with the plan from StagedPictureFolders. event.substr(5) drops the "load " prefix.
// The 5 entries are ship, stones twice (gold1 and gold2 share it), sawmill and units/man.
TEST_F(Registry, TheFoldersReadAheadAreThoseOfTheCallsThatLoad) {
    ListEnts({{"entities/man.ent", PROTO_UNITS, "Tag=units/man\n"},
              {"entities/vuzede.ent", PROTO_UNITS, "Tag=units/vuzede\nPreload=false\n"},
              {"entities/house.ent", PROTO_BUILDINGS, "Tag=house\nPreload=false\n"},
              {"entities/sawmill.ent", PROTO_BUILDINGS, "Tag=sawmill\n"},
              {"entities/cloud.ent", PROTO_BACKGROUNDS, "Tag=cloud\n"},
              {"entities/worker.ent", PROTO_MINIGAME_UNITS},
              {"entities/gold1.ent", PROTO_GOLD_STONES, "Tag=stones\n"},
              {"entities/gold2.ent", PROTO_GOLD_STONES, "Tag=stones\n"},
              {"entities/ship.ent", PROTO_POST_EFFECTS, "Tag=ship\n"}});
    OEntityProtoRegistry registry;
    // The call (from 1) on which each folder's prototype really loads.
    std::vector<std::pair<uint32_t, std::string>> loaded;
    for (uint32_t call = 1; call < 100 && !registry.LoadOneResource(); call++) {
        for (const std::string& event : gEvents) {
            const std::string name = event.substr(5);
            for (int list = 0; list < PROTO_LIST_COUNT; list++)
                for (const auto& proto : registry.GetList(eProtoList(list)))
                    if (proto->name == name && !proto->PictureFolder().empty())
                        loaded.push_back({call, proto->PictureFolder()});
        }
        gEvents.clear();
    }
    std::vector<std::pair<uint32_t, std::string>> planned;
    for (const OEntityProtoRegistry::sStagedFolder& f : registry.StagedPictureFolders())
        planned.push_back({f.call, f.folder});
    EXPECT_EQ(planned, loaded);
    EXPECT_EQ(planned.size(), 5u); // no cloud, worker, house or vuzede
}

// Preloading, then first use of vuzede, house, cloud and mgbg1, sets up the unloading below. queen
// was never loaded and is not unloaded. sky was never loaded but is still unloaded, because all
// backgrounds are.
TEST_F(Registry, WorldsUnloadWhatTheyLoaded) {
    ListEnts({{"entities/man.ent", PROTO_UNITS},
              {"entities/vuzede.ent", PROTO_UNITS, "Preload=false\n"},
              {"entities/queen.ent", PROTO_UNITS, "Preload=false\n"},
              {"entities/house.ent", PROTO_BUILDINGS, "Preload=false\n"},
              {"entities/sawmill.ent", PROTO_BUILDINGS},
              {"entities/cloud.ent", PROTO_BACKGROUNDS},
              {"entities/sky.ent", PROTO_BACKGROUNDS},
              {"entities/mgbg1.ent", PROTO_MINIGAME_BGS},
              {"entities/mgbg2.ent", PROTO_MINIGAME_BGS},
              {"entities/box.ent", PROTO_BOX_BGS}});
    OEntityProtoRegistry registry;
    LoadAll(registry);
    registry.CreateDefaultUnitDesc("vuzede.ent");
    registry.CreateDefaultBuildingDesc("house.ent");
    registry.CreateDefaultBackGroundDesc("cloud.ent");
    registry.CreateDefaultMiniGameBGDesc("mgbg1.ent");
    gEvents.clear();

    // The kingdom world: people and buildings that did not preload, and every background.
    registry.UnloadMissionSpecificEntityResources();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"unload vuzede.ent", "unload house.ent",
                                                 "unload cloud.ent", "unload sky.ent"}));
    // Buildings are in listed order, so [0] is house (unloaded) and [1] is sawmill (still loaded);
    // the person man keeps its load.
    EXPECT_TRUE(registry.GetList(PROTO_UNITS)[0]->loaded);
    EXPECT_TRUE(registry.GetList(PROTO_BUILDINGS)[1]->loaded);
    EXPECT_FALSE(registry.GetList(PROTO_BUILDINGS)[0]->loaded);

    // The next mission loads the house again on first use.
    gEvents.clear();
    registry.CreateDefaultBuildingDesc("house.ent");
    EXPECT_EQ(gEvents, std::vector<std::string>{"load house.ent"});

    // A mini-game world: every mini-game background, loaded or not.
    gEvents.clear();
    // Both mini-game backgrounds are unloaded, mgbg2 although it was never loaded, and the box
    // background is left alone.
    registry.UnloadMiniGameBGResources();
    EXPECT_EQ(gEvents, (std::vector<std::string>{"unload mgbg1.ent", "unload mgbg2.ent"}));
    EXPECT_TRUE(registry.GetList(PROTO_BOX_BGS)[0]->loaded);
}

// Listed with the box first, yet deletion goes list by list (people, buildings, then box
// backgrounds) and in listed order within each list.
TEST_F(Registry, TheRegistryDeletesItsPrototypesListByList) {
    ListEnts({{"entities/box.ent", PROTO_BOX_BGS},
              {"entities/man.ent", PROTO_UNITS},
              {"entities/house.ent", PROTO_BUILDINGS},
              {"entities/woman.ent", PROTO_UNITS}});
    { OEntityProtoRegistry registry; }
    EXPECT_EQ(gEvents, (std::vector<std::string>{"delete man.ent", "delete woman.ent",
                                                 "delete house.ent", "delete box.ent"}));
}

// A Num of 2147483647 must not make the registry try that many keys; the two keys present are
// still found. With Num=3 and keys 00 and 02, the gap at 01 does not stop the reading.
TEST_F(Registry, ACountBeyondTheFileIsNotWalked) {
    Ent("entities/a.ent", PROTO_POST_EFFECTS);
    Ent("entities/b.ent", PROTO_POST_EFFECTS);
    dir.write("data/entities/entities.dat",
              "[ent]\nNum=2147483647\n00=entities/a.ent\n01=entities/b.ent\n");
    OEntityProtoRegistry registry;
    EXPECT_EQ(Names(registry, PROTO_POST_EFFECTS), (std::vector<std::string>{"a.ent", "b.ent"}));

    // Keys after a gap are still read.
    dir.write("data/entities/entities.dat", "[ent]\nNum=3\n00=entities/a.ent\n02=entities/b.ent\n");
    OEntityProtoRegistry gapped;
    EXPECT_EQ(Names(gapped, PROTO_POST_EFFECTS), (std::vector<std::string>{"a.ent", "b.ent"}));
}

// IndicesToRead returns, in ascending order and without repeats, every number below num that some
// tail of a run of digits in the text spells. For example "00" gives 0 through both of its tails,
// "123" gives 3, 23 and 123, and a num of zero or below gives none. For the twenty nines only
// tails of up to nine digits stay below 2147483647, which leaves nine entries.
TEST(RegistryList, OnlyIndicesTheTextCanNameAreRead) {
    struct Case {
        const char* text;
        long num;
        std::vector<long> expected;
    };
    const Case cases[] = {
        {"[ent]\nNum=2\n00=a.ent\n01=b.ent\n", 2, {0, 1}},
        {"[ent]\nNum=1\n00=a.ent\n01=b.ent\n", 1, {0}},
        {"[ent]\nNum=-4\n00=a.ent\n", -4, {}},
        // a gap, and keys out of order
        {"[ent]\nNum=9\n07=b.ent\n00=a.ent\n", 9, {0, 7}},
        // a damaged count over a list without keys reads nothing
        {"[ent]\nNum=2147483647\nno keys here\n", 2147483647, {}},
        {"", 5, {}},
        // every tail of a run of digits may start a long line's next piece
        {"[ent]\n123=x\n", 1000, {3, 23, 123}},
        {"x42=y\n", 1000, {2, 42}},
        {"99999999999999999999=x\n",
         2147483647,
         {9, 99, 999, 9999, 99999, 999999, 9999999, 99999999, 999999999}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> text(c.text, c.text + strlen(c.text));
        EXPECT_EQ(OEntityProtoRegistry::IndicesToRead(text, c.num), c.expected) << c.text;
    }
}

// Adding "testunitproto" replaces the TestUnitProto row, so rows match regardless of letter case.
// a.ent then lands among post effects and the people list stays empty.
TEST_F(Registry, ClassesAddedAgainReplaceTheirRow) {
    ListEnts({{"entities/a.ent", PROTO_UNITS}});
    OEntityProtoRegistry::AddProtoClass(
        {"testunitproto", PROTO_POST_EFFECTS, MakeProto<TestProto>});
    OEntityProtoRegistry registry;
    EXPECT_TRUE(registry.GetList(PROTO_UNITS).empty());
    EXPECT_EQ(Names(registry, PROTO_POST_EFFECTS), std::vector<std::string>{"a.ent"});
}

// Registers the game's own class names, all of them making TestProto, over the generated sample
// data. It checks that every listed file makes one prototype and lands in the list of the class it
// names.
TEST(RegistrySampleData, EveryListedFileNamesAGameClass) {
    for (int list = 0; list < PROTO_LIST_COUNT; list++)
        OEntityProtoRegistry::AddProtoClass(
            {protoClassNames[list], eProtoList(list), MakeProto<TestProto>});
    ScopedGameFolders folders;
    folders.Generate({"entities"}, true);
    OEntityProtoRegistry registry;

    OIniReader listed;
    ASSERT_TRUE(listed.SetIni(folders.Data("entities/entities.dat").c_str()));
    const long num = listed.getValue("ent", "Num", 0);
    ASSERT_GT(num, 0);
    size_t made = 0;
    for (int list = 0; list < PROTO_LIST_COUNT; list++)
        made += registry.GetList(eProtoList(list)).size();
    EXPECT_EQ(made, size_t(num)) << "a listed file names no class of the game";

    // Each file's prototype is in the list of its class, under the file's name.
    for (long index = 0; index < num; index++) {
        std::string path = listed.GetString("ent", Format("%02u", unsigned(index)).c_str());
        OIniReader ent;
        ASSERT_TRUE(ent.SetIni(folders.Data(path).c_str())) << path;
        std::string className = ent.GetString("Base", "Class");
        int list = 0;
        // The class is matched to a list regardless of letter case, as the registry matches it.
        while (list < PROTO_LIST_COUNT && strcasecmp(protoClassNames[list], className.c_str()) != 0)
            list++;
        ASSERT_LT(list, PROTO_LIST_COUNT) << path << " names " << className;
        std::vector<std::string> names = Names(registry, eProtoList(list));
        // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
        // the name.
        std::string name = path.substr(path.find_last_of("/\\") + 1);
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << path;
    }
}
