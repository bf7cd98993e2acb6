#pragma once
// The prototype of a kind of person, from one ".ent" file of the class "OUnitProto": its model
// folder, one animation per state and direction (512: state × 8 + direction) with its pivot,
// its frame count and, once loaded, its sprites, the shadow drawn under every person, and the
// kind of person the file's name gives.
//
// [Base] keys: "Model" (the model's name, the first part of every animation name) and
// "ModelDir" (the folder below "models/"; empty: "units/<Model>"). The model folder holds
//   _pivots.ini     [Pivots] Pivot_<animation>_X and _Y: the standing point in a frame; an
//                   animation whose pivot is (0, 0) does not exist for the model
//   _numframes.ini  [NumFrames] <animation>: 0 or missing for single frames "<animation>_0000",
//                   "_0001"...; n for one strip of n equal frames (in the subfolder "strips"
//                   when it is a picture of its own)
//   _glyphs.ini     the sprites, and "_shadow"
// A file that cannot be read leaves its values at 0; nothing is reported.

#include "OEntityProto.h"
#include "OSprite.h"
#include "eAnimationState.h"
#include "pos2.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OIniReader;

// The kind of person, from the prototype's file name (exact letter case).
enum eUnitType : int {
    UNIT_OTHER = 0,
    UNIT_MAN = 1,
    UNIT_WOMAN = 2,
    UNIT_CHILD = 3,
    UNIT_ZAVORUD = 4,
    UNIT_VAVIDADO = 5,
    UNIT_ZOVEROVE = 6,
    UNIT_QUEEN = 7,
    UNIT_VUZEDE = 8,
};

class OUnitProto : public OEntityProto {
public:
    static constexpr unsigned ANIMATION_COUNT = ANIMATION_STATE_COUNT * DIRECTION_COUNT;

    // One animation of one direction.
    struct sAnimationData {
        std::string name; // "<Model>_<state>_<angle>", angle = direction × 45 in three digits
        pos2 pivot;       // from a frame's top-left corner to the standing point; (0, 0): none
        uint32_t frameCount = 0; // 0: single frames; n: one strip of n frames
    };

    explicit OUnitProto(const std::string& name);
    ~OUnitProto() override;

    // A new person, not yet created.
    OEntity* CreateInstance() override;
    // The kind from the file name, the model folder and the 512 animations; loads no picture.
    void Init(OIniReader* ini) override;
    // The sprites of every animation that exists, and the shadow.
    void LoadData() override;
    // Gives the sprites back; the animations' names, pivots and frame counts stay.
    void UnLoadData() override;
    // Men, women and children are loaded at the loading screen; the story characters when a
    // mission first needs them.
    bool ShouldLoadBeforeMainMenu() override;
    std::string PictureFolder() const override { return modelFolder; }

    // Appends the eight directions of one state, reading the two files when they are given.
    void LoadPivot(OIniReader* pivots, OIniReader* frameCounts, const char* stateName,
                   eAnimationState state);
    // The state of a building's work-animation name ("specials_dig"); the hammer for any name
    // it does not know.
    static eAnimationState GetAnimationState(const std::string& name);
    // The kind of person a prototype file name gives.
    static int UnitTypeOf(const std::string& fileName);

    // The animation at state × 8 + direction, or null outside the table.
    const sAnimationData* Animation(unsigned index) const;
    // Its sprites, or null where it does not exist or nothing is loaded.
    OSprites* Sprites(unsigned index) const;

    std::string Model;
    std::string modelFolder;                                 // full path, after Init
    std::vector<sAnimationData> animationData;               // 512 after Init
    std::vector<std::unique_ptr<OSprites>> animationSprites; // parallel; null where none
    OSprite shadow;
    int UnitType = UNIT_OTHER;
};
