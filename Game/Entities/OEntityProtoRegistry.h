#pragma once
// The one owner of every entity prototype (gEntityProtoRegistry). It reads the list
// "entities/entities.dat" and each ".ent" file named there, makes one prototype per file of
// the class that the file's [Base] "Class" names, keeps the prototypes in twelve lists by
// class, loads their pictures one prototype at a time for the loading screen, hands out
// creation records by prototype name and releases the pictures of one mission or one
// mini-game when its world ends.
//
// The classes are known by name from a table: each layer adds the classes it builds (the
// mini-games lie above this library) with AddProtoClass before the loading screen makes the
// registry, under the name protoClassNames gives its list. A file whose class is not in the
// table makes no prototype.

#include "OEntityDesc.h"
#include "OEntityProto.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The twelve lists, one per prototype class.
enum eProtoList {
    PROTO_UNITS,
    PROTO_BUILDINGS,
    PROTO_BACKGROUNDS,
    PROTO_POST_EFFECTS,
    PROTO_MINIGAME_UNITS,
    PROTO_MINIGAME_BGS,
    PROTO_BOX_BGS,
    PROTO_ANIM_BGS,
    PROTO_BAG_BGS,
    PROTO_MILL_STONES,
    PROTO_STONE_BGS,
    PROTO_GOLD_STONES,
    PROTO_LIST_COUNT,
};

// The [Base] "Class" name of each list's prototype class ("OUnitProto" for PROTO_UNITS).
extern const char* const protoClassNames[PROTO_LIST_COUNT];

// A prototype class: the [Base] "Class" value that names it (any letter case in the file), the
// list its prototypes join and how one is made from the file's name.
struct sProtoClass {
    const char* className;
    eProtoList list;
    OEntityProto* (*make)(const std::string& name);
};

// The usual maker: new T(name).
template <typename T> OEntityProto* MakeProto(const std::string& name) {
    return new T(name);
}

// One ".ent" file handed from the list reader to the file reader.
struct sFileData {
    std::string path; // full path
    std::string name; // the text after its last '/' or '\'
};

class OEntityProtoRegistry {
public:
    using ProtoList = std::vector<std::unique_ptr<OEntityProto>>;

    // Adds a class to the table of every registry made from then on; a class of the same name
    // (without regard to letter case) is replaced.
    static void AddProtoClass(const sProtoClass& protoClass);
    // Back to the classes this library builds in, without those added since (for tests).
    static void ResetProtoClasses();

    // The indices below num, in ascending order, whose key "NN=" the list text could hold;
    // every other index finds nothing. Every look-up reads the whole text, so a damaged Num is
    // never walked index by index.
    static std::vector<long> IndicesToRead(const std::vector<unsigned char>& text, long num);

    // Reads the list and the ".ent" files. A missing list leaves every list empty.
    OEntityProtoRegistry();
    // Reads only the list: the ".ent" files follow in ReadFiles, in the same order, so that a
    // registry read in steps ends up the same as one read whole.
    struct sInSteps {};
    explicit OEntityProtoRegistry(sInSteps);
    OEntityProtoRegistry(const OEntityProtoRegistry&) = delete;
    OEntityProtoRegistry& operator=(const OEntityProtoRegistry&) = delete;
    ~OEntityProtoRegistry();

    // Reads the next ".ent" files of the list until budgetMs have passed (at least one file);
    // true once every file is read (at once when there is nothing left).
    bool ReadFiles(uint32_t budgetMs);

    // The prototypes of one class in the order their files were listed.
    const ProtoList& GetList(eProtoList list) const { return lists[list]; }

    // One step of the staged loading: at most one LoadData. Stages 0 to 7 load every
    // prototype of the post effects, box, animated, bag, millstone, stone and gold-stone
    // backgrounds and mini-game units; stages 8 and 9 take one call each and load nothing;
    // stages 10 and 11 visit the buildings and then the people and load those that load
    // before the main menu. An empty list takes one call. True once every stage is done, on
    // the call after the last one and on every later call. A prototype whose TexturesOnDemand
    // is true loads its sheets with their textures on demand (ODataHandler::TexturesOnDemand).
    bool LoadOneResource();
    // The prototypes the staged loading visits: all but the backgrounds and mini-game
    // backgrounds, which load on first use.
    uint32_t GetAllResourcesNum() const;
    // What the staged loading will load, in its order: for each prototype that a call of
    // LoadOneResource loads, the call's number (from 1), the prototype's picture folder
    // (those without one are left out) and whether its pictures make their textures on demand.
    struct sStagedFolder {
        uint32_t call;
        std::string folder;
        bool texturesOnDemand = false;
    };
    std::vector<sStagedFolder> StagedPictureFolders() const;
    // The picture folder of the first prototype of the list whose name equals protoName without
    // regard to letter case, without loading it; empty when there is none or it has none.
    std::string PictureFolderOf(eProtoList list, const char* protoName) const;

    // Description makers: a new record holding the first prototype of the list whose name
    // equals protoName without regard to letter case (its data loaded first when it is not
    // loaded), or holding null when there is none. Position and WindowPos are zero and frozen
    // is false.
    std::unique_ptr<OUnitDesc> CreateDefaultUnitDesc(const char* protoName); // direction -1
    std::unique_ptr<OBuildingDesc> CreateDefaultBuildingDesc(const char* protoName);
    std::unique_ptr<OEntityDesc> CreateDefaultBackGroundDesc(const char* protoName);
    std::unique_ptr<OEntityDesc> CreateDefaultPostEffectDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameUnitDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameBGDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameBoxBGDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameAnimBGDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameBagBGDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameMillStoneDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameStoneBGDesc(const char* protoName);
    std::unique_ptr<OMiniGameEntityDesc> CreateDefaultMiniGameGoldStoneDesc(const char* protoName);

    // Each mini-game world, when it ends: unloads every mini-game background prototype.
    void UnloadMiniGameBGResources();
    // The kingdom world, when it ends: unloads the loaded people and buildings that do not load
    // before the main menu, and every background.
    void UnloadMissionSpecificEntityResources();

private:
    void ReadList();
    void LoadEntityProtoFile(const sFileData& file);
    // The prototype of the name in the list, its data loaded; null when there is none.
    OEntityProto* FindProto(eProtoList list, const char* protoName);

    std::vector<sFileData> filesToRead; // listed and not read yet, from nextFile on
    size_t nextFile = 0;
    uint32_t loadStage = 0;    // 0 to 12
    uint32_t indexInStage = 0; // the next prototype of the stage's list
    ProtoList lists[PROTO_LIST_COUNT];
};

// Made by the loading screen, deleted by the main window; null before.
extern OEntityProtoRegistry* gEntityProtoRegistry;
