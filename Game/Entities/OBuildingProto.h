#pragma once
// The prototype of a kind of building, from one ".ent" file of the class "OBuildingProto":
// houses, farms, the mills and mines, the tavern, the palace and the special buildings. One
// prototype serves every building made from its file (the four houses share one); buildings
// read its fields directly.
//
// [Base] keys: "Model" (the pictures' base name; a name containing "palace", in small letters,
// makes the palace), "ModelDir" (the folder below "models/"; empty: "buildings/<Model>"),
// "MiniGame" (which mini-game the building opens, by the key of MiniGameInfo, any letter case;
// anything else: none), "SpecialBuilding", "SpecialWortex". [Build] "Builders" (4),
// "ConstructionTime" (60 seconds), "Anim_Man", "Anim_Woman" (the builders' work animations).
// [Positions] the fifty named points below as "<name>X" and "<name>Y" in whole pixels from the
// picture's top-left corner (the garden and tree points are layout points); (0, 0) is absent.
//
// The model folder's "_glyphs.ini" describes the sprites; a name without a section there is a
// picture file "<name>.png" of its own in the folder. Numbered lists end before the first
// sprite that does not exist.

#include "OEntityProto.h"
#include "OSprite.h"
#include "eMiniGameType.h"
#include "pos2.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OIniReader;

// The named points of a building, and the building's occupied flags.
enum eBuildingPos : uint32_t {
    BPOS_PIVOT = 0,           // the point of the picture the building's position stands for
    BPOS_ENTRANCE = 1,        // where inhabitants appear, enter and leave
    BPOS_CHIMNEY = 2,         // chimney smoke
    BPOS_GARDEN_SPRITE01 = 3, // to 6: layout point of the garden of building number 1 to 4
    BPOS_TREE_SPRITE01 = 7,   // to 10: layout point of the trees of building number 1 to 4
    BPOS_GARDEN01 = 11,
    BPOS_GARDEN02 = 12,
    BPOS_TRANSPORT = 13,
    BPOS_BUILDER01 = 14, // to 28
    BPOS_ICON = 29,      // anchor of the warning, orb and locked icons
    BPOS_FLAG01 = 30,    // to 35: the palace's flags
    BPOS_PHASE01 = 36,   // to 39: the palace's phase offsets
    BPOS_WORK01 = 40,    // to 43: mill workers
    BPOS_WINDOW01 = 44,  // to 48: story characters
    BPOS_ARROW = 49,     // anchor of the script's arrow
    BPOS_COUNT = 50,
};

class OBuildingProto : public OEntityProto {
public:
    static constexpr int STAGE_COUNT = 5; // construction stages, at 0, 20, 40, 60 and 80 %
    static constexpr int PIRATE_EFFECT_COUNT = 6;
    static constexpr int ORB_COUNT = 5;
    static constexpr int PIPE_COUNT = 5;
    static constexpr uint32_t MOST_BUILDERS = 100;

    // The key names of the fifty points ("Pivot", "Entrance" ... "Arrow").
    static const char* const positionNames[BPOS_COUNT];

    explicit OBuildingProto(const std::string& name) : OEntityProto(name) {}
    ~OBuildingProto() override;

    // A new building, not yet created.
    OEntity* CreateInstance() override;
    // Reads the keys; loads no picture.
    void Init(OIniReader* ini) override;
    // The pictures and the particle effects; sets loaded.
    void LoadData() override;
    // Releases every sprite and empties every list; the particle effects stay loaded.
    void UnLoadData() override;
    // The buildings that open a mini-game load at the loading screen and stay loaded.
    bool ShouldLoadBeforeMainMenu() override { return miniGameType != MINIGAME_NONE; }
    std::string PictureFolder() const override { return ModelDir; }

    bool HasPosition(eBuildingPos pos) const {
        return Positions[pos].x != 0 || Positions[pos].y != 0;
    }

    std::string Model;
    std::string ModelDir; // full path after Init
    std::array<pos2, BPOS_COUNT> Positions{};
    eMiniGameType miniGameType = MINIGAME_NONE;
    OSprite shadowSprite, lowSprite, highSprite;
    OSprites gardenSprites, treeSprites, animSprites, specialSprites;
    OSprite pipeSprites[PIPE_COUNT];
    OSprite foodWarningIcon, waterWarningIcon, flourWarningIcon, commonWarningIcon, lockedIcon,
        arrowSprite;
    OSprite orbIcons[ORB_COUNT]; // orb types 1 to 5
    OSprite groundBaseSprite, phase05Sprite, phase04Sprite, phase02bSprite, phase03Sprite,
        phase02aSprite, phase01Sprite, brownfieldSprite, greenfieldSprite;
    OSprites palaceFrames;
    // One list of frames per stage, always STAGE_COUNT after LoadData; a stage may be empty.
    std::vector<std::unique_ptr<OSprites>> constructionHigh;
    std::vector<std::unique_ptr<OSprites>> constructionLow;
    // Both divide the construction rate: a value below 1 reads as 1. Builders is also the
    // number of builder and of transport jobs a construction queues, at most MOST_BUILDERS.
    uint32_t Builders = 4;
    uint32_t ConstructionTime = 60; // seconds with every builder at work
    std::string Anim_Man;
    std::string Anim_Woman;
    // Particle prototype handles; -1 none.
    int chimneyEffect = -1;
    int pirateSplineEffect = -1;
    int pirateBuildingEffects[PIRATE_EFFECT_COUNT] = {-1, -1, -1, -1, -1, -1};
    int buildStartEffect = -1;
    int wortexEffect = -1;
    int palaceDustEffect = -1;
    bool hasTrees = false; // tree pictures were loaded: the farms
    bool SpecialBuilding = false;
    bool SpecialWortex = false;
    bool isPalace = false;

private:
    // The single sprites of LoadData, for release.
    std::vector<OSprite*> SingleSprites();
};
