#pragma once
// What the prototypes of scenery (OBackGroundProto) and of foreground objects
// (OPostEffectProto) share: one picture or a row of split pictures from a model folder, named
// positions on it, and the animated flags and propellers drawn at those positions.
//
// [Base] keys: "Model" (the picture's name), "ModelDir" (the folder below "models/"; empty: the
// class's default folder with the model's name), "SplittedTextures" (the number of split
// pictures "<Model>_split1", "_split2", ...; 0: one picture), "Tiled" (a second copy right of
// the first), "ScrollSpeedX" (pixels per tick in thousandths; each class scales it).
// [Positions] "Pivot", "Flag01" to "Flag03", "Propeller01" to "Propeller03", each as the keys
// "<name>X" and "<name>Y" in pixels from the picture's top-left corner; (0, 0) is absent.
// The model folder's "_glyphs.ini" describes the sprites; a name without a section there is a
// picture file of its own in the folder.

#include "OEntityProto.h"
#include "OSprite.h"
#include "pos2.h"
#include "pos3.h"

#include <cstdint>
#include <string>
#include <vector>

class OEntityDesc;
class OIniReader;

enum eSceneryPos {
    SCENERY_PIVOT = 0,
    SCENERY_FLAG01 = 1,
    SCENERY_FLAG02 = 2,
    SCENERY_FLAG03 = 3,
    SCENERY_PROPELLER01 = 4,
    SCENERY_PROPELLER02 = 5,
    SCENERY_PROPELLER03 = 6,
    SCENERY_POS_COUNT = 7,
};

class OSceneryProto : public OEntityProto {
public:
    static const char* const positionNames[SCENERY_POS_COUNT];

    using OEntityProto::OEntityProto;
    ~OSceneryProto() override;
    std::string PictureFolder() const override { return ModelDir; }

    bool HasPosition(eSceneryPos pos) const;
    // Where an entity of the description stands: its position, or, when that is (0, 0, 0),
    // its WindowPos plus the Pivot (z 0), so that the pivot point is where the picture shows
    // it.
    pos3 PlacedAt(const OEntityDesc& desc) const;
    // The sum of the split pictures' widths, else the picture's width, else 0.
    float Width() const;

    // Advances an animation frame by step; back to 0 once it reaches count.
    static void AdvanceFrame(float& frame, float step, size_t count);

    // The split pictures from left to right at pos, and the first once more when tiled.
    void DrawSplitPictures(pos2 pos);
    // The flags and the propellers at their positions from pos. The first of each draws the
    // frame its counter names; each further one the frame three on from the one drawn before
    // it, counted round the frames.
    void DrawFlagsAndPropellers(pos2 pos, float flagFrame, float propellerFrame);

    std::string Model;
    std::string ModelDir; // full path of the picture folder
    pos2 positions[SCENERY_POS_COUNT];
    OSprites flagFrames;
    OSprites propellerFrames;
    OSprite picture;
    std::vector<OSprite> splitPictures; // left to right
    uint32_t SplittedTextures = 0;
    bool Tiled = false;
    float scrollSpeed = 0; // pixels per tick; negative moves left

protected:
    // Reads the shared keys; the folder defaults to defaultDir formatted with the model, and
    // the scroll speed is "ScrollSpeedX" times speedScale.
    void InitScenery(OIniReader* ini, const char* defaultDir, float speedScale);
    // The folder's "_glyphs.ini" (OModelFolder::Glyphs); the reader to hand on, or null.
    OIniReader* OpenGlyphs() const;
    // The split pictures "<Model>_split<i>", each a "jpg", else a "png".
    void LoadSplitPictures(OIniReader* glyphs);
    // "Flag_0000", "Flag_0001", ... while Flag01 is present, and the propellers' frames while
    // Propeller01 is present, each list until the first missing frame.
    void LoadFrames(OIniReader* glyphs);
    // Releases the picture, the split pictures and the frames.
    void UnLoadScenery();

    // A sprite of the folder as a "jpg", else as a "png".
    void CreateJpgOrPng(OSprite& sprite, OIniReader* glyphs, const char* name) const;
};
