// "mission.save" and "save.lua" as one save: a save killed or failing at any step of its writes
// leaves a pair that resumes whole, old or new, never the world of one save with the script
// state of another; a pair of the earlier form (no stamp) still resumes; and files that are no
// regular file, or too large, are refused without waiting, with one line in the log.

#include "KAtomicFile.h"
#include "LogCapture.h"
#include "NonRegularFiles.h"
#include "OMissionSaveFiles.h"
#include "TempDir.h"
#include "ViewHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Fails every step of the atomic writes from the step numbered `from` on (counting from 0), as
// a kill there would leave the disk; or only that one step, as a system's refusal would. Counts
// the steps either way.
class StepFaults {
public:
    enum class Mode { None, KillAt, FailOnly };
    StepFaults(Mode mode = Mode::None, int at = 0) : mode(mode), at(at) {
        KAtomicFile::setFaultHook([this](KAtomicFile::Step, const std::string&) {
            const int step = steps++;
            return (this->mode == Mode::KillAt && step >= this->at) ||
                   (this->mode == Mode::FailOnly && step == this->at);
        });
    }
    ~StepFaults() { KAtomicFile::setFaultHook(nullptr); }
    StepFaults(const StepFaults&) = delete;
    StepFaults& operator=(const StepFaults&) = delete;

    Mode mode;
    int at;
    int steps = 0;
};

// A save numbered n: its "mission.save" names "save.lua" n by the stamp, as the game writes it.
std::string ScriptOf(int n) {
    return n % 3 == 0 ? std::string() : "QZ = " + std::to_string(n) + "\r\n\n";
}
std::string MissionOf(int n) {
    return "mission " + std::to_string(n) + "\n" + OMissionSaveFiles::StampOf(ScriptOf(n)) + "\n";
}
// The earlier form: no stamp.
std::string OldMissionOf(int n) {
    return "mission " + std::to_string(n) + "\n";
}

// What a resume reads from folder, as the game reads it: the save's number and the number of
// the script save taken with it (-1 without one); nothing when "mission.save" cannot be read.
std::optional<std::pair<int, int>> Resumed(const std::string& folder) {
    const std::string text = TempDir::read(folder + OMissionSaveFiles::MISSION_SAVE);
    if (text.rfind("mission ", 0) != 0)
        return std::nullopt;
    const int mission = std::stoi(text.substr(8));
    // After the one line of the world, the stamp's line or nothing.
    const std::string stamp = OMissionSaveFiles::StampIn(text).value_or("");
    if (text.substr(text.find('\n') + 1) != (stamp.empty() ? "" : stamp + "\n"))
        return std::nullopt;
    const std::optional<std::string> script = OMissionSaveFiles::ScriptSaveFor(folder, stamp);
    int scriptNumber = -1;
    for (int n = 0; script && n < 100; n++) {
        if (*script == ScriptOf(n) && (ScriptOf(n) != "" || n == mission))
            scriptNumber = n;
    }
    return std::pair{mission, scriptNumber};
}

std::string Show(const std::optional<std::pair<int, int>>& resumed) {
    return resumed ? "save " + std::to_string(resumed->first) + " with script save " +
                         std::to_string(resumed->second)
                   : "nothing";
}

bool Commit(const std::string& folder, int n) {
    return OMissionSaveFiles::Commit(folder, MissionOf(n), ScriptOf(n));
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every file of folder with its contents, as one text.
std::string Contents(const std::string& folder) {
    std::string all;
    for (const std::string& name : Names(folder))
        all += name + ":" + TempDir::read(folder + name) + "\n";
    return all;
}

class MissionSavePair : public testing::Test {
protected:
    std::string Folder() const { return dir.path() + "/profile/"; }
    // A copy of the profile's folder as it stands, and putting it back.
    void Snapshot() {
        fs::remove_all(dir.file("snapshot"));
        fs::copy(Folder(), dir.file("snapshot"), fs::copy_options::recursive);
    }
    void PutBack() {
        fs::remove_all(Folder());
        fs::copy(dir.file("snapshot"), Folder(), fs::copy_options::recursive);
    }
    // The steps of save n from what the folder holds, which stays as it is. Save 2's script
    // save is not empty: an empty one is staged without a write step.
    int StepsOfSave(int n) {
        Snapshot();
        StepFaults count;
        EXPECT_TRUE(Commit(Folder(), n));
        PutBack();
        return count.steps;
    }

    TempDir dir;
    LogCapture log;
};

TEST_F(MissionSavePair, AKillAtAnyStepLeavesTheOldPairOrTheNew) {
    fs::create_directories(Folder());
    ASSERT_TRUE(Commit(Folder(), 1));
    EXPECT_EQ(Resumed(Folder()), (std::pair{1, 1}));
    const int steps = StepsOfSave(2);
    ASSERT_GE(steps, 12) << "two files staged, the previous one moved aside, two renames and "
                            "their flushes";
    std::set<std::string> left;
    for (int kill = 0; kill <= steps; kill++) {
        SCOPED_TRACE("save 2 killed at step " + std::to_string(kill));
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        ASSERT_TRUE(Commit(Folder(), 1));
        bool done;
        {
            StepFaults faults(StepFaults::Mode::KillAt, kill);
            done = Commit(Folder(), 2);
        }
        // Done once the new "mission.save" is renamed in: only the last folder flush and the
        // previous one's removal come after.
        EXPECT_EQ(done, kill >= steps - 2);
        const auto first = Resumed(Folder());
        ASSERT_TRUE(first == std::pair(1, 1) || first == std::pair(2, 2)) << Show(first);
        EXPECT_TRUE(!done || first == std::pair(2, 2)) << Show(first);
        // And the next save, killed anywhere, from what the kill left (each state a kill can
        // leave, once).
        if (!left.insert(Contents(Folder())).second)
            continue;
        Snapshot();
        for (int again = 0; again <= steps; again++) {
            SCOPED_TRACE("save 3 killed at step " + std::to_string(again));
            PutBack();
            {
                StepFaults faults(StepFaults::Mode::KillAt, again);
                Commit(Folder(), 3);
            }
            const auto second = Resumed(Folder());
            ASSERT_TRUE(second == first || second == std::pair(3, 3)) << Show(second);
        }
        // A whole save afterwards is read, and leaves nothing else behind.
        ASSERT_TRUE(Commit(Folder(), 4));
        EXPECT_EQ(Resumed(Folder()), (std::pair{4, 4}));
        EXPECT_EQ(Names(Folder()), (std::set<std::string>{"mission.save", "save.lua"}));
    }
    EXPECT_GE(left.size(), 4u) << "the old pair, the new, and the states between their renames";
    EXPECT_TRUE(log.messages().empty()) << log.messages()[0];
}

TEST_F(MissionSavePair, AStepThatFailsLeavesTheOldPairUnlessTheSaveSaysItIsDone) {
    fs::create_directories(Folder());
    ASSERT_TRUE(Commit(Folder(), 1));
    const int steps = StepsOfSave(2);
    for (int fail = 0; fail < steps; fail++) {
        SCOPED_TRACE("step " + std::to_string(fail) + " fails");
        PutBack();
        bool done;
        {
            StepFaults faults(StepFaults::Mode::FailOnly, fail);
            done = Commit(Folder(), 2);
        }
        EXPECT_EQ(done, fail >= steps - 2) << "the last folder flush or the removal fails";
        EXPECT_EQ(Resumed(Folder()), done ? std::pair(2, 2) : std::pair(1, 1));
        ASSERT_TRUE(Commit(Folder(), 4));
        EXPECT_EQ(Resumed(Folder()), (std::pair{4, 4}));
    }
}

// A power cut leaves the renames that reached the disk, not always in their order: each is
// flushed before the next, so the new "save.lua" is never in place without the old one aside.
TEST_F(MissionSavePair, EachRenameIsFlushedBeforeTheNext) {
    fs::create_directories(Folder());
    ASSERT_TRUE(Commit(Folder(), 1));
    std::vector<std::string> renames; // each rename's target, marked when no flush came between
    bool flushed = true;
    KAtomicFile::setFaultHook([&](KAtomicFile::Step step, const std::string& path) {
        if (step == KAtomicFile::Step::SyncFolder)
            flushed = true;
        if (step == KAtomicFile::Step::Rename) {
            renames.push_back(fs::path(path).filename().string() + (flushed ? "" : " unflushed"));
            flushed = false;
        }
        return false;
    });
    const bool done = Commit(Folder(), 2);
    KAtomicFile::setFaultHook(nullptr);
    EXPECT_TRUE(done);
    EXPECT_EQ(renames, (std::vector<std::string>{"save.lua.prev", "save.lua", "mission.save"}));
}

TEST(MissionSaveStamp, TheStampIsTheLastWordOfTheSave) {
    const std::string stamp = OMissionSaveFiles::StampOf("QZ = 1\n");
    const struct {
        std::string text;
        bool found;
    } cases[] = {
        {"mission 1\n" + stamp + "\n", true},
        {"mission 1\n" + stamp, true},
        {"mission 1\n" + stamp + " \r\n\n", true},
        {stamp, true},
        {"mission 1\n", false},
        {"", false},
        {"mission 1\n" + stamp + "\n7\n", false},
        {"mission 1\n" + stamp + "0\n", false},
        {"mission 1\nx" + stamp + "\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OMissionSaveFiles::StampIn(c.text),
                  c.found ? std::optional<std::string>(stamp) : std::nullopt);
    }
}

// A long "mission.save" has its stamp read from its end: the "save.lua" it names is moved aside
// as the previous one even over a stale previous one a save cut short left, so a kill anywhere
// leaves a whole pair.
TEST_F(MissionSavePair, ALongSaveMovesItsScriptSaveAsideOverAStalePreviousOne) {
    const std::string world = "mission 1 " + std::string(100000, 'w') + "\n";
    auto lay = [&] {
        fs::remove_all(Folder());
        dir.write("profile/mission.save", world + OMissionSaveFiles::StampOf(ScriptOf(1)) + "\n");
        dir.write("profile/save.lua", ScriptOf(1));
        dir.write("profile/save.lua.prev", ScriptOf(5));
    };
    lay();
    EXPECT_EQ(Resumed(Folder()), (std::pair{1, 1}));
    const int steps = StepsOfSave(2);
    for (int kill = 0; kill <= steps; kill++) {
        SCOPED_TRACE("killed at step " + std::to_string(kill));
        lay();
        {
            StepFaults faults(StepFaults::Mode::KillAt, kill);
            Commit(Folder(), 2);
        }
        const auto resumed = Resumed(Folder());
        EXPECT_TRUE(resumed == std::pair(1, 1) || resumed == std::pair(2, 2)) << Show(resumed);
    }
}

// A pair the game wrote before saves were stamped: read as it stands, and a first new save
// killed anywhere leaves it or the new pair.
TEST_F(MissionSavePair, APairOfTheEarlierFormResumesAndIsReplacedWhole) {
    fs::create_directories(Folder());
    const int steps = StepsOfSave(2) + 2;
    for (int kill = 0; kill <= steps; kill++) {
        SCOPED_TRACE("killed at step " + std::to_string(kill));
        fs::remove_all(Folder());
        dir.write("profile/mission.save", OldMissionOf(1));
        dir.write("profile/save.lua", ScriptOf(1));
        EXPECT_EQ(Resumed(Folder()), (std::pair{1, 1}));
        {
            StepFaults faults(StepFaults::Mode::KillAt, kill);
            Commit(Folder(), 2);
        }
        const auto resumed = Resumed(Folder());
        EXPECT_TRUE(resumed == std::pair(1, 1) || resumed == std::pair(2, 2)) << Show(resumed);
    }
}

// The game itself: a mission saved at one moment, then saved again at another with the save
// killed at each of its steps; each time a new game resumes the world and QZ of one moment.
TEST(MissionSaveCommit, TheGameResumesOneWholeSaveAfterAKillAtAnyStep) {
    ViewHarness t(2, "QZ = QZ or {moment = 0}\n");
    auto moment = [&](int n) {
        gProfile.Resources.Gold = 100 * n;
        ASSERT_TRUE(t.Lua("QZ.moment = " + std::to_string(n)));
    };
    // The moment of the resumed world and of its QZ; -1 each when nothing loaded.
    auto resume = [&]() {
        t.Start();
        if (!t.game->LoadMissionDuring())
            return std::pair{-1, -1};
        int qz = -1;
        for (int n = 0; n < 3 && qz < 0; n++)
            if (t.Lua("assert(QZ.moment == " + std::to_string(n) + ")"))
                qz = n;
        return std::pair{gProfile.Resources.Gold / 100, qz};
    };
    const std::string folder = t.Prefs("");
    t.Start();
    moment(1);
    t.game->SaveMissionDuring();
    fs::copy(folder, t.kingdom.folders.Prefs("first"), fs::copy_options::recursive);
    int steps = 0;
    {
        StepFaults count;
        moment(2);
        t.game->SaveMissionDuring();
        steps = count.steps;
    }
    ASSERT_EQ(resume(), (std::pair{2, 2}));
    for (int kill = 0; kill < steps; kill++) {
        SCOPED_TRACE("killed at step " + std::to_string(kill));
        fs::remove_all(folder);
        fs::copy(t.kingdom.folders.Prefs("first"), folder, fs::copy_options::recursive);
        t.Start();
        moment(2);
        {
            StepFaults faults(StepFaults::Mode::KillAt, kill);
            t.game->SaveMissionDuring();
        }
        const auto resumed = resume();
        EXPECT_TRUE(resumed == std::pair(1, 1) || resumed == std::pair(2, 2))
            << "moment " << resumed.first << " with QZ of moment " << resumed.second;
    }
}

// A save the system refuses says so, once, naming the profile's folder; the save before stays.
TEST(MissionSaveCommit, ASaveThatFailsIsLogged) {
    ViewHarness t(2, "QZ = QZ or {moment = 0}\n");
    t.Start();
    t.game->SaveMissionDuring();
    const std::string before = TempDir::read(t.Prefs("mission.save"));
    gProfile.Resources.Gold = 500;
    LogCapture log;
    {
        StepFaults faults(StepFaults::Mode::KillAt, 0);
        t.game->SaveMissionDuring();
    }
    const std::vector<std::string> lines = log.messages();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("could not be saved in \"" + t.Prefs("") + "\""), std::string::npos)
        << lines[0];
    EXPECT_EQ(TempDir::read(t.Prefs("mission.save")), before);
    t.game->SaveMissionDuring();
    EXPECT_EQ(log.messages().size(), 1u) << "a save that succeeds is quiet";
}

// A script whose start makes QZ.moment 0, and a save of it with 300 gold and QZ.moment 3.
const char* const kMomentScript = "QZ = QZ or {moment = 0}\n";
void SaveAtMoment3(ViewHarness& t) {
    t.Start();
    gProfile.Resources.Gold = 300;
    ASSERT_TRUE(t.Lua("QZ.moment = 3"));
    t.game->SaveMissionDuring();
}

// Things that are no regular file, and files too large, in place of either save file: never
// waited on, never read beyond their cap; one line in the log each, and the game goes on with a
// fresh mission (no world to take) or without the script state.
TEST(MissionSaveCommit, SpecialAndOversizedFilesAreRefusedAtOnce) {
    ViewHarness t(2, kMomentScript);
    ASSERT_NO_FATAL_FAILURE(SaveAtMoment3(t));
    const std::string saved = t.kingdom.folders.Prefs("saved");
    fs::copy(t.Prefs(""), saved, fs::copy_options::recursive);

    enum Make { Pipe, DeviceLink, Oversized };
    struct Case {
        const char* file;
        Make make;
        bool missionLoads;
        const char* reason;
    } cases[] = {
        {"mission.save", Pipe, false, "not a regular file"},
        {"mission.save", DeviceLink, false, "not a regular file"},
        {"mission.save", Oversized, false, "larger than 67108864 bytes"},
        {"save.lua", Pipe, true, "not a regular file"},
        {"save.lua", DeviceLink, true, "not a regular file"},
        {"save.lua", Oversized, true, "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.reason);
        fs::remove_all(t.Prefs(""));
        fs::copy(saved, t.Prefs(""), fs::copy_options::recursive);
        const std::string path = t.Prefs(c.file);
        fs::remove(path);
        std::optional<NamedPipe> pipe;
        if (c.make == Pipe)
            pipe.emplace(path);
        else if (c.make == DeviceLink)
            fs::create_symlink("/dev/zero", path);
        else {
            // The file saved, made one byte larger than its cap (a sparse file: zeros after).
            fs::copy_file(saved + "/" + c.file, path);
            fs::resize_file(path, std::string(c.file) == "save.lua"
                                      ? (uint64_t(4) << 20) + 1
                                      : OMissionSaveFiles::MISSION_SAVE_MOST + 1);
        }
        LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        t.Start();
        EXPECT_EQ(t.game->LoadMissionDuring(), c.missionLoads);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        if (pipe) {
            EXPECT_FALSE(pipe->unblockedAReader()) << "the open waited for a writer";
        }
        if (c.missionLoads) {
            EXPECT_EQ(gProfile.Resources.Gold, 300) << "the world of the save";
            EXPECT_TRUE(t.Lua("assert(QZ.moment == 0)")) << "QZ as the script made it";
        }
        const std::vector<std::string> lines = log.messagesWith(c.file);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// A "save.lua" that its "mission.save" names by the stamp but that does not restore leaves the
// script as its start made it (the intro again): one line in the log names the file, says why,
// and that the mission's script starts afresh; the world of the save is still taken.
TEST(MissionSaveCommit, AScriptSaveThatDoesNotRestoreIsSaidWithItsReason) {
    ViewHarness t(2, kMomentScript);
    ASSERT_NO_FATAL_FAILURE(SaveAtMoment3(t));
    const std::string missionSave = TempDir::read(t.Prefs("mission.save"));
    const std::string stamp = OMissionSaveFiles::StampIn(missionSave).value_or("");
    ASSERT_FALSE(stamp.empty());
    const std::string moment5 = "QZ = { moment = 5 } ";
    const struct Case {
        std::string saveLua;
        std::string why;
    } cases[] = {
        {moment5 + "error('late')",
         "a script error: data:1: attempt to call global 'error' (a nil value)"},
        {moment5 + "QZ = = 1", "a script error: data:1: unexpected symbol near '='"},
        {moment5 + "while true do end", "it runs past the step limit"},
        {"QZ = { moment = 5 } for i = 1, 1e8 do QZ[i] = i end",
         "it needs more than the memory limit"},
        {"QZ = { moment = 5 } local t = QZ for i = 1, 101 do t.n = {} t = t.n end",
         "its tables are nested too deep"},
        {std::string("\x1bLuaQ\0\x01\x04\x08", 9) + moment5, "it is bytecode, which is refused"},
        {"QZ = { moment = 5 } QZ.loop = QZ", "a table in it contains itself"},
        {"QZ = function() end", "QZ is not data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::string stamped = missionSave;
        stamped.replace(stamped.rfind(stamp), stamp.size(), OMissionSaveFiles::StampOf(c.saveLua));
        const std::string path = t.Prefs("save.lua");
        std::ofstream(t.Prefs("mission.save"), std::ios::binary) << stamped;
        std::ofstream(path, std::ios::binary) << c.saveLua;
        LogCapture log;
        t.Start();
        ASSERT_TRUE(t.game->LoadMissionDuring());
        EXPECT_EQ(gProfile.Resources.Gold, 300) << "the world of the save";
        EXPECT_TRUE(t.Lua("assert(QZ.moment == 0)")) << "QZ as the script made it";
        EXPECT_EQ(log.messagesWith("save.lua"),
                  std::vector<std::string>{"File \"" + path + "\": does not restore (" + c.why +
                                           "); the mission's script starts afresh"});
    }
}

} // namespace
