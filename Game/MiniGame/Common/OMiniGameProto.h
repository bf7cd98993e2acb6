#pragma once
// The base of the eight mini-game prototype classes, each made from a ".ent" file whose [Base]
// "Class" names it. Every class reads these [Base] keys first:
//   Model           the picture's name (a section of the folder's "_glyphs.ini", or a file)
//   ModelDir        the picture folder below "models/" (default: "models/" itself)
//   PivotX, PivotY  the point of the picture that stands at the entity's position
//   InitX, InitY    the entity's own position when its creation record gives none
//   CollectionType  the list of its world the entity joins (names below)
// then its own keys. Integers default to 0, floats are written in thousandths, booleans are
// "true" or "1" in any letter case, strings empty when missing.

#include "OEntity.h"
#include "OEntityProto.h"
#include "OSprite.h"
#include "pos2.h"

#include <string>

class OIniReader;

// The lists of a mini-game world, by the names of "CollectionType" (any letter case). Names 0
// to 6 are accepted by every class, the others only by the classes noted.
enum eCollectionType : int {
    COLLECTION_NONE = -1, // missing, unknown, or not accepted by the class: joins no list
    COLLECTION_BACKGROUND = 0,
    COLLECTION_STATIC = 1,
    COLLECTION_STATIC_ANIM = 2,
    COLLECTION_LOGO = 3,
    COLLECTION_LOGO_FADE = 4,
    COLLECTION_PRODUCTION = 5,
    COLLECTION_TRANSPORT = 6,
    COLLECTION_ANIM_BACKGROUND = 7, // animated backgrounds
    COLLECTION_BAG = 8,             // bags and millstones
    COLLECTION_MILLSTONE = 9,       // millstones
    COLLECTION_STONE = 10,          // stones and gold stones
    COLLECTION_GOLDSTONE = 11,      // gold stones
    COLLECTION_INDICATE = 12,       // backgrounds
    COLLECTION_ARROW = 13,          // animated backgrounds
    COLLECTION_BALL = 14,           // backgrounds
    COLLECTION_WATER = 15,          // backgrounds
    COLLECTION_WHEEL = 16,          // animated backgrounds
    COLLECTION_ORDER = 17,          // backgrounds
    COLLECTION_RAWING = 18,         // units
    COLLECTION_BAKED = 19,          // backgrounds
    COLLECTION_RAWING_ING = 20,     // units
    COLLECTION_COUNT = 21,
};

// The value of a "CollectionType" name for a class making entities of kind; COLLECTION_NONE
// for a name that is unknown or that the class does not accept.
int CollectionTypeOf(const std::string& name, EntityKind kind);

class OMiniGameProto : public OEntityProto {
public:
    // kind: the entity kind the class makes, which decides the collections it accepts.
    OMiniGameProto(const std::string& name, EntityKind kind) : OEntityProto(name), kind(kind) {}

    // The common keys, then the class's own.
    void Init(OIniReader* ini) final;
    std::string PictureFolder() const override { return ModelDir; }
    // The kingdom never shows a mini-game's pictures.
    bool TexturesOnDemand() const override { return true; }

    std::string Model;
    std::string ModelDir = ModelsFolder();
    pos2 Pivot;
    pos2 InitPos; // the keys "InitX" and "InitY"
    int CollectionType = COLLECTION_NONE;

protected:
    virtual void ReadKeys(OIniReader* ini) = 0;
    // The file "_glyphs.ini" of ModelDir (OModelFolder::Glyphs), when it can be read.
    OIniReader* Glyphs() const;

private:
    static std::string ModelsFolder();

    EntityKind kind;
};

// A class of one picture: Model in the folder's "_glyphs.ini", else the file "Model.jpg", else
// "Model.png". A picture that is not found leaves the prototype loaded with an invalid picture.
class OMiniGamePictureProto : public OMiniGameProto {
public:
    using OMiniGameProto::OMiniGameProto;
    ~OMiniGamePictureProto() override { picture.Release(); }

    void LoadData() override;
    void UnLoadData() override;

    OSprite picture;
};

// A class of frames: "0000", "0001" and on (pictures ".png"), up to the first that is missing.
class OMiniGameFramesProto : public OMiniGameProto {
public:
    using OMiniGameProto::OMiniGameProto;
    ~OMiniGameFramesProto() override { frames.Clear(); }

    void LoadData() override;
    void UnLoadData() override;

    OSprites frames;
};

// The [Base] keys of the pictures, crates, animated pictures and stones.
struct sPictureKeys {
    int Size = 0;
    int SplittedTextures = 0;
    bool Tiled = false;
    float ScrollSpeedX = 0, ScrollSpeedY = 0;
    float BlendSpeed = 0, ZoomSpeed = 0;
    int InitRotate = 0;
    int MinY = 0, MaxY = 0; // the height spread
    int Frequency = 0;
    bool MouseClickEnabled = false;
    std::string FilledBoxEnt;
    int MatchID = 0;
    int LifeTime = 0;
    int Score = 0;

    void Read(OIniReader* ini);
};

// The [Base] keys of the sacks and millstones.
struct sSackKeys {
    int Size = 0;
    int EndPosY = 0;
    float ScrollSpeedX = 0, ScrollSpeedY = 0;
    int MinY = 0, MaxY = 0; // the height spread
    int Frequency = 0;
    bool MouseClickEnabled = false;
    int TextXOffset = 0, TextYOffset = 0; // where the number stands, from the top-left corner

    void Read(OIniReader* ini);
};

// Adds the eight classes to the prototype registry's table of classes; before the registry is
// made.
void RegisterMiniGameProtoClasses();
