/*
 * Reads a scenery prototype's [Base] settings, loads and releases its pictures, and picks the
 * height at which its backgrounds are placed. Init takes the keys every scenery prototype shares,
 * then its own. LoadData starts from an unloaded state and loads either the split pictures or one
 * picture with its frames. ChooseY is what OBackGround calls on creation and on each return.
 */
#include "OBackGroundProto.h"

#include "KRandom.h"
#include "OBackGround.h"
#include "OIniReader.h"

OEntity* OBackGroundProto::CreateInstance() {
    return new OBackGround;
}

void OBackGroundProto::Init(OIniReader* ini) {
    InitScenery(ini, "backgrounds/%s", 0.5f);
    MinY = int(ini->getValue("Base", "MinY", 0));
    MaxY = int(ini->getValue("Base", "MaxY", 0));
    Frequency = int(ini->getValue("Base", "Frequency", 0));
    MouseClickEnabled = ini->GetBool("Base", "MouseClickEnabled");
    SelfFreeze = ini->GetBool("Base", "SelfFreeze");
    Wave = ini->GetBool("Base", "Wave");
}

void OBackGroundProto::LoadData() {
    // Unloads first, so that loading twice keeps only the pictures of the latest load.
    UnLoadScenery();
    OIniReader* ini = OpenGlyphs();
    if (SplittedTextures > 0) {
        LoadSplitPictures(ini);
    } else {
        CreateJpgOrPng(picture, ini, Model.c_str());
        // Moving pictures are drawn at fractions of a pixel: they are filtered.
        if ((scrollSpeed != 0 && !Tiled) || Wave)
            picture.SetHighQualityTexture(true);
        LoadFrames(ini);
    }
    loaded = true;
}

void OBackGroundProto::UnLoadData() {
    UnLoadScenery();
    loaded = false;
}

float OBackGroundProto::ChooseY(float placementY) const {
    if (MinY == 0 && MaxY == 0)
        return placementY;
    const float pivotY = positions[SCENERY_PIVOT].y;
    if (MinY == MaxY)
        return float(MinY) + pivotY;
    // For example, MinY 100 and MaxY 140 give a range of 40, so the result is 100 plus 0 to 39
    // plus the pivot's y.
    const unsigned range = unsigned(MaxY) - unsigned(MinY);
    return float(MinY) + float(unsigned(KRandom::next()) % range) + pivotY;
}
