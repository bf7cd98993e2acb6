#pragma once
// People for tests: a model folder written by the test (animations as strips or single frames
// on "NULL" sheets, which have sizes but no pictures, or on a real sheet whose draws the
// headless pictures record), prototypes read from it, persons made with scripted random draws
// in a 40 × 30 grid world, and a fake clock. The profile values the people read are put back
// afterwards.

#include "GameFolders.h"
#include "GridWorld.h"
#include "KRandom.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "ZADAPictures.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The files of one model folder "models/<dir>" with the model name "<model>".
class ModelFiles {
public:
    static inline const std::vector<unsigned> ALL = {0, 1, 2, 3, 4, 5, 6, 7};

    ModelFiles(const std::string& model, const std::string& dir) : model(model), dir(dir) {}

    // A strip of `frames` frames of width × height per listed direction, on `sheet`.
    void Strip(eAnimationState state, unsigned frames, pos2 pivot,
               const std::vector<unsigned>& directions = ALL, const std::string& sheet = "NULL",
               int width = 24, int height = 40) {
        for (unsigned d : directions) {
            std::string name = Name(state, d);
            Pivot(name, pivot);
            numFrames += name + "=" + std::to_string(frames) + "\n";
            Glyph(name, sheet, 0, int(d) * height, int(frames) * width, height);
        }
    }
    // `frames` single frames per listed direction ("<animation>_0000" on).
    void Singles(eAnimationState state, unsigned frames, pos2 pivot,
                 const std::vector<unsigned>& directions = ALL, const std::string& sheet = "NULL") {
        for (unsigned d : directions) {
            std::string name = Name(state, d);
            Pivot(name, pivot);
            for (unsigned f = 0; f < frames; f++)
                Glyph(Format("%s_%04u", name.c_str(), f), sheet, int(f) * 24, 0, 24, 40);
        }
    }
    void Shadow(const std::string& sheet = "NULL") { Glyph("_shadow", sheet, 0, 400, 16, 6); }

    std::string Name(eAnimationState state, unsigned direction) const {
        return Format("%s_%s_%03u", model.c_str(), animationStateNames[state], direction * 45);
    }
    // Writes "_pivots.ini", "_numframes.ini" and "_glyphs.ini".
    void Write(const ScopedGameFolders& folders) const {
        folders.WriteData("models/" + dir + "/_pivots.ini", pivots);
        folders.WriteData("models/" + dir + "/_numframes.ini", numFrames);
        folders.WriteData("models/" + dir + "/_glyphs.ini", glyphs);
    }

    std::string model, dir;
    std::string pivots = "[Pivots]\n";
    std::string numFrames = "[NumFrames]\n";
    std::string glyphs;

private:
    void Pivot(const std::string& name, pos2 pivot) {
        pivots += Format("Pivot_%s_X=%d\nPivot_%s_Y=%d\n", name.c_str(), int(pivot.x), name.c_str(),
                         int(pivot.y));
    }
    void Glyph(const std::string& name, const std::string& sheet, int x, int y, int w, int h) {
        glyphs += Format("[%s]\nSpriteFontFile=%s\nPosX=%d\nPosY=%d\nWidth=%d\nHeight=%d\n",
                         name.c_str(), sheet.c_str(), x, y, w, h);
    }
};

class PeopleTest : public testing::Test {
protected:
    PeopleTest() {
        ZADA::setHeadlessGraphics(true);
        folders.app->setMilliseconds(1000);
        KRandom::script({});
    }
    ~PeopleTest() override {
        units.clear();
        protos.clear();
        KRandom::script({});
        gProfile = savedProfile;
        ZADA::setHeadlessGraphics(false);
    }

    // A prototype read from "entities/<fileName>" whose model is "test" in "units/test".
    OUnitProto* Proto(const std::string& fileName = "man.ent", const std::string& keys = "") {
        std::string path = folders.WriteData("entities/" + fileName,
                                             "[Base]\nClass=OUnitProto\nModel=test\n" + keys);
        OIniReader ini;
        EXPECT_TRUE(ini.SetIni(path.c_str()));
        protos.push_back(std::make_unique<OUnitProto>(fileName));
        protos.back()->Init(&ini);
        protos.back()->LoadData();
        return protos.back().get();
    }
    // A person of the prototype at the position (z 0) in the world, facing `direction`, with
    // speed 1 and idle delay 250 drawn.
    OUnit* Unit(OUnitProto* proto, pos2 at, int direction = 2) {
        KRandom::script({0, 10, 0});
        auto desc = std::make_unique<OUnitDesc>(proto);
        desc->position = {at.x, at.y, 0};
        desc->direction = float(direction);
        units.emplace_back(static_cast<OUnit*>(desc->CreateEntity(&world)));
        return units.back().get();
    }

    ScopedGameFolders folders;
    ModelFiles model{"test", "units/test"};
    GridWorld world;
    OProfile savedProfile = gProfile;
    std::vector<std::unique_ptr<OUnitProto>> protos;
    std::vector<std::unique_ptr<OUnit>> units;
};
