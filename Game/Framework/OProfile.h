#pragma once
// The one record of settings, profiles, the running mission's state and the localised texts,
// alive for the whole run (gProfile). Every part of the game reads and writes its members
// directly, without locks; everything runs on the main thread.
//
// It lives with the framework because the framework's drawing routines read RenderThisStep and
// its widgets, text and sound read the settings and Messages; the kingdom, its entities and the
// mini-games sit above and reach it from there.

#include "pos2.h"
#include "sEntityIdentifier.h"
#include "sResources.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class KIniReader;
enum class KReadProblem;
class OSaveReader;
class OSaveWriter;

// The cost of one building or palace phase.
struct sBuildCost {
    int Stone = 0;
    int Wood = 0;
    int Gold = 0;
    int People = 0;

    // What the record takes of the stock: its stone, wood and gold (people are no resource).
    sResourceCost Stock() const {
        return sResourceCost{}
            .With(RESOURCE_STONE, Stone)
            .With(RESOURCE_WOOD, Wood)
            .With(RESOURCE_GOLD, Gold);
    }
};

// The places of the cost records in OProfile::BuildCosts, one per section of the mission's
// resource file.
enum eBuildCost : int {
    BUILD_COST_HOUSE = 0,
    BUILD_COST_FARM,
    BUILD_COST_SAWMILL,
    BUILD_COST_WINDMILL,
    BUILD_COST_WATERMILL,
    BUILD_COST_TAVERN,
    BUILD_COST_GOLDMINE,
    BUILD_COST_STONEMINE,
    BUILD_COST_PALACE_PHASE01, // to BUILD_COST_PALACE_PHASE01 + 4: phases 1 to 5
    BUILD_COST_SPECIAL_BUILDING = BUILD_COST_PALACE_PHASE01 + 5,
    BUILD_COST_SPECIAL_WORTEX,
};

class OProfile {
public:
    static constexpr int ITEM_COUNT = 11;
    static constexpr int MAIL_COUNT = 16;
    static constexpr int BUILD_COST_COUNT = 15;
    static constexpr int TAVERN_QUEUE_PLACES = 40;
    static constexpr int MAX_PROFILES = 5; // the places of the profile menu
    static constexpr int LAST_MISSION = 15;

    // Owned merchant goods.
    struct sMerchantItem {
        bool Items[ITEM_COUNT] = {}; // 0 to 5 potions 1 to 6, 6 to 10 orbs 1 to 5
        int ActiveOrbCount = 0;      // orbs working in buildings

        bool SaveMissionDuring(OSaveWriter& out) const;
        bool LoadMissionDuring(OSaveReader& in);
    };

    // The kingdom's stock: its counters and the only operations that change them.
    using sResources = ::sResources;

    // Built: construction started; Enabled: allowed by the script; Completed: finished.
    struct sBuildings {
        int NumHouses = 0;
        bool HouseBuilt = false; // the fourth house was ordered
        bool House01Built = false;
        bool House01Enabled = false;
        bool House01Completed = false;
        bool House02Built = false;
        bool House02Enabled = false;
        bool House02Completed = false;
        bool House03Built = false;
        bool House03Enabled = false;
        bool House03Completed = false;
        bool House04Built = false;
        bool House04Enabled = false;
        bool House04Completed = false;
        int NumFarms = 0;
        bool FarmBuilt = false; // the fourth farm was ordered
        bool Farm01Built = false;
        bool Farm01Enabled = false;
        bool Farm02Built = false;
        bool Farm02Enabled = false;
        bool Farm03Built = false;
        bool Farm03Enabled = false;
        bool Farm04Built = false;
        bool Farm04Enabled = false;
        bool WindMillBuilt = false;
        bool WindMillCompleted = false;
        bool TavernBuilt = false;
        bool TavernCompleted = false;
        bool WaterMillBuilt = false;
        bool StoneMineBuilt = false;
        bool GoldMineBuilt = false;
        bool SawMillBuilt = false;
        bool SpecialBuildingBuilt = false;
        bool SpecialBuildingCompleted = false;
        bool SpecialWortexBuilt = false;
        bool WindMillEnabled = false;
        bool TavernEnabled = false;
        bool WaterMillEnabled = false;
        bool StoneMineEnabled = false;
        bool GoldMineEnabled = false;
        bool SawMillEnabled = false;
        bool SpecialBuildingEnabled = false;
        bool SpecialWortexEnabled = false;
        bool SpecialElevationEnabled = false;
        bool PalaceEnabled = false;
        int PalacePhasesBuilt = 0; // phases whose construction reached 100 %
        int PalacePhase = 0;       // 0 to 5; above 0 the palace rules apply
        bool PalaceFinished = false;

        bool operator==(const sBuildings&) const = default;
        bool SaveMissionDuring(OSaveWriter& out) const;
        bool LoadMissionDuring(OSaveReader& in);
    };

    struct sPeople {
        int Adults = 0;
        int NotHungryAdults = 0;
        int Males = 0;
        int Females = 0;
        int TavernQueueCount = 0; // people waiting at the tavern

        bool SaveMissionDuring(OSaveWriter& out) const;
        bool LoadMissionDuring(OSaveReader& in);
    };

    // One entry of the profile list: its name and the NN of its folder "profiles/NN" (-1: a
    // profile kept in memory, without a folder).
    struct sProfileData {
        std::string name;
        int dirNum = 0;
    };

    OProfile();

    // Resets the mission state before a mission loads. Build costs, texts, story names,
    // settings, the profile list and Mission stay.
    void ClearBeforeMission();
    // Before a new game: no mission played yet. Writes nothing.
    void ResetMissionStart() { Mission = 0; }
    // The first tavern-queue place nobody stands at; 0 also when all are taken.
    unsigned GetFirstFreeTavernQueuePositionIdx() const;
    // Feeds the first person waiting at the tavern: one waiting fewer, one more adult not
    // hungry, the first place taken freed. The person who stood there goes to fed ((0, -1) when
    // nobody did), for the kingdom to give satiety 200 while they live (FeedTavernQueue,
    // OTavernQueue.h). True while people still wait.
    bool FeedTavernQueuePeople(sEntityIdentifier& fed);
    // Farms that the water level does not supply.
    int GetNotWateredFarmsNum() const;

    // Settings and profile files. Readers keep the present values when their file cannot be
    // read; writers replace their file whole (KAtomicFile) or leave the previous one.
    //
    // "global.ini" in the data folder: [User] UserName names the section with the settings.
    void LoadGlobalIni();
    // "profile.dat" in the preferences folder, then the active profile's "player.data". A
    // missing file (a first start) or a whole list of no profile makes a first profile
    // "Player" in a folder no folder on disk uses. A list that does not read whole (empty, cut
    // short, garbled), or a missing one beside profile folders, is said in the log and rebuilt:
    // the profiles it still names, then every other profile folder on disk, named after its
    // folder (said in the log too). Any list read is mended the same way, one log line for each
    // change, and written when it changed: a profile folder holding a profile's files that it
    // does not name is listed again (a profile made while its list could not be written), an
    // entry naming the folder of one before it gets a folder of its own, and a name reading
    // alike one before it (or blank) a name of its own; a folder that finds no place among the
    // five stays on disk unlisted, said in the log once: the list remembers the folders it left
    // out (UnlistedFoldersSaid), and a later start says it only of a folder new among them. A
    // file that is there but cannot be read is never replaced: the game goes on with a "Player"
    // kept in memory (ProfilesInMemory), and writes no profile file.
    void LoadProfiles();
    // Why "profile.dat" could not be read, while the profiles are kept in memory: a folder, not
    // a regular file, unreadable or too large; None: the preferences folder's path is too long.
    KReadProblem ProfileListRefusal() const { return listRefusal; }
    // Writes "profile.dat": the lines the list has always had, then, when profile folders were
    // left out of it, "UnlistedDirNums=" with their numbers (which readers that do not know the
    // key pass over). A write that fails leaves the list on disk behind the one here
    // (ProfileListBehind) until a write succeeds: every write into a profile's folder
    // (ActiveProfileFileToWrite) and the end of the game try it again.
    void SaveProfiles();
    bool ProfileListBehind() const { return listBehind; }
    // From the start until the game's window opens, the profile files that loading makes or
    // mends (a first profile with its folder and options, a list mended or rebuilt) are written
    // to no disk: a start that ends before its window leaves none of them. WriteDeferred writes
    // them, as they would have been written, and lets every write through again; ForgetDeferred
    // lets writes through again without them.
    void DeferWrites();
    void WriteDeferred();
    void ForgetDeferred();
    // Writes again what of the profile files has gone from the disk while the game runs, whole,
    // from what the game holds: the list (or one whose last write failed), with every name, and
    // the active profile's folder (with the folders above it) with the player's options and the
    // mission reached. Each is said in the log. Every write into a profile's folder
    // (ActiveProfileFileToWrite) and the end of the game call it; nothing while the profiles are
    // kept in memory.
    void RewriteProfileFiles();
    // The profile folders, by number, that the list was last said to leave out: at most
    // UNLISTED_REMEMBERED, the lowest.
    const std::vector<int>& UnlistedFoldersSaid() const { return unlistedSaid; }
    static constexpr size_t UNLISTED_REMEMBERED = 20; // their line stays within the INI's 255
    // The active profile's "options.dat": the sound manager's volumes and the window options.
    void LoadOptions();
    void SaveOptions();
    // The active profile's "player.data": the mission reached. One that does not read whole
    // (empty, cut short, garbled, its mission missing or out of range), or a missing one beside
    // a mission save, is said in the log, and the mission is the larger of what it still reads
    // and the mission the "mission.save" beside it records: never less than the file held, so
    // the next write of the file loses nothing and Play still offers Resume.
    void LoadMissionStart();
    // True when it was written; false when no profile's folder is in use or the write failed
    // (said in the log).
    bool SaveMissionStart();
    // The readers of those files' texts, which the loaders above hand what they read.
    // "profile.dat": Listed, the text read whole as the game writes it, with the list, the
    // active profile and the next folder numbers taken; NoList for a whole list of no profile
    // (the list left as it was, the next folder numbers taken); Damaged, with why in damage, for
    // a text that does not read whole: the list is then the profiles whose name and folder
    // still read (perhaps none), the active one among them when it still reads, else the first.
    enum class ListRead { Listed, NoList, Damaged, Refused };
    ListRead ReadProfileList(const std::vector<unsigned char>& text, std::string& damage);
    void ReadOptions(const KIniReader& ini);
    // "player.data": true when it reads whole; Mission is then its mission. Otherwise, with why
    // in damage, Mission is what the text still reads (a number cut short is at most the one
    // written) within 0 and the last mission, 0 when it reads none.
    bool ReadMissionStart(const std::vector<unsigned char>& text, std::string& damage);
    // Makes profile i active (rewrites "profile.dat") and reads its mission.
    void SetActiveProfile(unsigned i);
    // Appends a profile named name without the blanks at its ends, with a folder number no
    // profile of the list and no folder on disk uses, makes it active, creates its folder and
    // writes its options. While the profiles are kept in memory the profile gets no folder. A
    // name of blanks only makes no profile: false.
    bool CreateProfile(const char* name);
    // Deletes profile i with its folder; the active profile stays the same one where it can. A
    // folder another profile of the list names too stays, with its files (said in the log). No
    // symbolic link is deleted through: a folder that is one loses the link alone, and one in
    // the way above it (a "profiles" that is a link) keeps the folder; each said in the log.
    void DeleteProfile(unsigned i);
    // Empty when there is no active profile.
    std::string GetActiveProfileName() const;
    // Whether a profile's name reads alike name: the same without the blanks at their ends,
    // letter case aside (SameProfileName).
    bool IsAlreadyUsedProfileName(const char* name) const;

    // The profile's section of "mission.save" (183 lines): the merchant items, resources,
    // buildings and people, each after its lead word ("222", "12", "127", "4"), the mission's
    // story, diary and tavern-queue state, "Profile_END". A section that does not read as
    // written, or a value out of its range, sets LoadError; what was read before stays.
    void SaveMissionDuring(FILE* file) const;
    void LoadMissionDuring(FILE* file);

    // A file of the active profile's folder; empty when no profile is active.
    std::string ActiveProfileFile(const char* name) const;
    // The same, for a file about to be written: what of the profile files has gone is written
    // again first (RewriteProfileFiles).
    std::string ActiveProfileFileToWrite(const char* name);

    // Merges the entries of the present Locale from one messages file into Messages; a file
    // that cannot be read or parsed adds nothing.
    void LoadOneMessageFile(const char* path);

    sMerchantItem MerchantItem;
    sResources Resources;
    sBuildings Buildings;
    sPeople People;

    // House, Farm, SawMill, WindMill, WaterMill, Tavern, GoldMine, StoneMine, PalacePhase01 to
    // PalacePhase05, SpecialBuilding, SpecialWortex.
    sBuildCost BuildCosts[BUILD_COST_COUNT];
    std::map<std::string, std::string> Messages; // localised texts by id
    pos2 TransportWorkerTarget{30, 470};
    bool BabyBornEnabled = true;
    bool KidGrowUpEnabled = true;
    std::string UserName = "Tamrel"; // the "global.ini" section that holds the settings
    std::string Locale = "US_ENGLISH";
    int GameSpeed = 1;
    // Development switches; nothing in the game sets them.
    bool UnitDebug = false;
    bool ScriptLog = false;
    bool CursorDebug = false;
    bool DebugText = false;
    bool PathDebug = false;
    bool BlockMapDebug = false;
    bool AspectRatioCorrection = false;
    bool FullScreen = true;
    bool OpenGL = false;
    bool DX9 = false;
    int MenuButtonFontSize = 24;
    bool PirateArrived = false; // one-shot arrival flags
    bool MerchantArrived = false;
    int DiaryPage = 0; // 0 notes, 1 mails, 2 world map
    bool MailSeen[MAIL_COUNT] = {};
    int MailCount = 0;
    int DiaryOpenMail = MAIL_COUNT; // MAIL_COUNT: none
    bool DiaryFadeIn = true;
    std::vector<sProfileData> Profiles;
    int NextProfileDirNum = 0;
    int NextProfileCapacity = 0;
    int ActiveProfile = 0;         // index into Profiles
    bool ProfilesInMemory = false; // "profile.dat" could not be read: no profile file is written
    bool MissionEnded = false;     // one-shot: the script ended the mission
    int Mission = 0;               // 0 none played, else 1 to 15
    bool GameFinished = false;
    int IntroOutroState = 0; // 0 normal play, 1 intro, 2 outro
    std::string IntroNPC01;
    std::string IntroNPC02;
    std::string OutroNPC01;
    std::string OutroNPC02;
    pos2 TavernQueuePositions[TAVERN_QUEUE_PLACES];
    sEntityIdentifier TavernQueueUnits[TAVERN_QUEUE_PLACES]; // (0, -1): nobody
    float KidGrowUpTime = 6;
    float HungerPeriod = 300;
    int OrbDuration = 100;
    int OrbYield = 5;
    int MealPerEat = 1;
    int TavernMealCost = 1;
    int TavernFlourCost = 1;
    bool ScreenSaverActive = false;
    bool SpecialWortexPresent = false;
    // Set only on the last update step of a frame; drawing routines draw nothing while clear.
    bool RenderThisStep = true;
    int PiratedFarms = 0;
    int PiratedHouses = 0;
    bool LoadError = false; // a section of "mission.save" did not match

private:
    // Reads "profile.dat": a list; no list (a first start, or a whole list of no profile); a
    // damaged one (also an empty one, and a missing one beside profile folders); or refused (it
    // is there but cannot be read, or its path cannot be made).
    ListRead ReadProfiles(std::string& damage);
    // Completes the list a damaged "profile.dat" left (MendProfileList), writes it and says so
    // in the log; a first profile when there is none at all.
    void RebuildProfileList(const std::string& damage);
    // Mends a list read whole (MendProfileList), writes it when it changed and logs each change;
    // a first profile when there is none at all.
    void MendWholeList();
    // The mending of a list read from disk (LoadProfiles), with one line for the log in said
    // for each change and each folder left unlisted. True when the list changed.
    bool MendProfileList(std::vector<std::string>& said);
    bool GiveSharedFoldersTheirOwn(std::vector<std::string>& said);
    bool GiveAlikeNamesTheirOwn(std::vector<std::string>& said);
    bool ListProfileFoldersOnDisk(std::vector<std::string>& said);
    // A folder number for a new profile; -1 (no folder) while the profiles are kept in memory.
    int FreeProfileDirNum() const;
    // A profile's folder "profiles/NN"; empty for a profile kept in memory (no folder) or when
    // the preferences path is too long to hold it.
    static std::string ProfileFolder(int dirNum);
    // Deletes the folder of the profile name (OFHelper::DeleteDir): a link there loses only
    // itself, said in the log, as is a folder that a link in its path keeps.
    static void DeleteProfileFolder(const std::string& name, const std::string& folder);
    // The numbers that entries of "profiles/" are named with, as a profile's folder would be,
    // whatever each entry is (a folder, a link, a file): a new profile takes none of them.
    static std::vector<int> ProfileEntriesOnDisk();
    // The numbers of the profile folders of the preferences folder's own (no link, none reached
    // through one) that hold any of a profile's files, sorted.
    static std::vector<int> ProfilesOnDisk();

    // The texts of "options.dat" and "player.data" as the game holds them.
    std::string OptionsText() const;
    std::string MissionStartText() const;
    // Reads the folders a list remembers leaving out.
    void ReadUnlistedSaid(const KIniReader& ini);

    bool listBehind = false;       // the last write of "profile.dat" failed
    KReadProblem listRefusal{};    // ProfileListRefusal
    bool writesDeferred = false;   // DeferWrites: what would be written is only noted
    bool listDeferred = false;     // "profile.dat" is to be written
    std::string folderDeferred;    // a new profile's folder is to be made, with its options
    std::vector<int> unlistedSaid; // sorted
};

static_assert(BUILD_COST_SPECIAL_WORTEX + 1 == OProfile::BUILD_COST_COUNT);

extern OProfile gProfile;
