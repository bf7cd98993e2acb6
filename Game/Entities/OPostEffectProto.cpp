/*
 * Loads and releases the foreground prototype's pictures: the shared scenery picture or split
 * pictures and the flag and propeller frames, plus the basket, rope and doors when the model is
 * the airship. LoadData releases everything first, so loading twice keeps no sprites from the
 * earlier load.
 */
#include "OPostEffectProto.h"

#include "OIniReader.h"
#include "OPostEffect.h"

OPostEffectProto::~OPostEffectProto() {
    ReleaseShipParts();
}

OEntity* OPostEffectProto::CreateInstance() {
    return new OPostEffect;
}

void OPostEffectProto::Init(OIniReader* ini) {
    InitScenery(ini, "posteffects/%s", 1.0f);
}

void OPostEffectProto::LoadData() {
    UnLoadScenery();
    ReleaseShipParts();
    OIniReader* ini = OpenGlyphs();
    if (SplittedTextures > 0) {
        LoadSplitPictures(ini);
    } else {
        picture.Create(ini, ModelDir.c_str(), Model.c_str(), "png");
        // Only a picture that drifts and is not tiled gets the high-quality texture.
        if (scrollSpeed != 0 && !Tiled)
            picture.SetHighQualityTexture(true);
    }
    if (Model == "icd_ship_big") {
        const char* dir = ModelDir.c_str();
        basket.Create(ini, dir, "basket", "png");
        rope.Create(ini, dir, "rope", "png");
        leftDoor.Create(ini, dir, "door_left", "png");
        rightDoor.Create(ini, dir, "door_right", "png");
    }
    LoadFrames(ini);
    loaded = true;
}

void OPostEffectProto::UnLoadData() {
    UnLoadScenery();
    ReleaseShipParts();
    loaded = false;
}

void OPostEffectProto::ReleaseShipParts() {
    basket.Release();
    rope.Release();
    leftDoor.Release();
    rightDoor.Release();
}
