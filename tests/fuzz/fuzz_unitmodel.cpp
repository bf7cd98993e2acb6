// A person's model folder on arbitrary bytes: the input, cut at its first NUL byte, is the
// folder's "_pivots.ini" and then its "_numframes.ini" (a file the input does not reach is
// missing), read by the prototype of the person. The folder's "_glyphs.ini" is fixed: for the
// first three animation states, in every direction, a strip 120 × 40 pixels and two single
// frames, all on "NULL" sheets. Whatever the files hold, an animation exists only with a pivot,
// a strip's frames fit within its width, and a person built on the prototype animates and draws
// each of those states in every direction with its frame within the animation.

#include "FuzzCheck.h"
#include "FuzzDataFolder.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OProfile.h"
#include "OUnit.h"
#include "OUnitProto.h"
#include "ZADAPictures.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kDrawnStates = 3;

// The model folder "models/units/fz", with its glyphs, made on first use.
const std::string& ModelFolder() {
    static const std::string folder = [] {
        ZADA::setHeadlessGraphics(true);
        const std::string path = fuzzAppFolder("unitmodel") + "/data/models/units/fz/";
        std::string glyphs = "[_shadow]\nSpriteFontFile=NULL\nWidth=16\nHeight=8\n";
        for (int state = 0; state < kDrawnStates; state++) {
            for (unsigned direction = 0; direction < DIRECTION_COUNT; direction++) {
                const std::string name =
                    Format("fz_%s_%03u", animationStateNames[state], direction * 45);
                glyphs += "[" + name + "]\nSpriteFontFile=NULL\nWidth=120\nHeight=40\n";
                for (const char* frame : {"_0000", "_0001"})
                    glyphs += "[" + name + frame + "]\nSpriteFontFile=NULL\nWidth=20\nHeight=40\n";
            }
        }
        fuzzWriteText(path + "_glyphs.ini", glyphs);
        fuzzKeepListings();
        return path;
    }();
    return folder;
}

void WriteOrRemove(const std::string& path, const char* data, size_t size, bool present) {
    if (present)
        fuzzWriteText(path, std::string(data, size));
    else
        std::filesystem::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = ModelFolder();
    const char* text = reinterpret_cast<const char*>(data);
    const size_t cut = strnlen(text, size);
    WriteOrRemove(folder + "_pivots.ini", text, cut, true);
    WriteOrRemove(folder + "_numframes.ini", text + cut + 1, cut < size ? size - cut - 1 : 0,
                  cut < size);

    OIniReader entFile;
    static const char kEnt[] = "[Base]\nModel=fz\n";
    entFile.setIni(kEnt, long(sizeof kEnt - 1));
    OUnitProto proto("fz.ent");
    proto.Init(&entFile);
    proto.LoadData();

    for (unsigned i = 0; i < OUnitProto::ANIMATION_COUNT; i++) {
        const OUnitProto::sAnimationData* animation = proto.Animation(i);
        Check(animation != nullptr);
        OSprites* sprites = proto.Sprites(i);
        const bool hasPivot = animation->pivot.x != 0 || animation->pivot.y != 0;
        Check(hasPivot || sprites == nullptr);
        if (!hasPivot || i >= kDrawnStates * DIRECTION_COUNT)
            continue;
        Check(sprites != nullptr);
        if (animation->frameCount == 0) {
            Check(!sprites->inLine && sprites->sprites.size() == 2);
        } else {
            Check(sprites->inLine && sprites->sprites.size() == 1);
            const auto* strip = static_cast<const OSpritesInLine*>(sprites->sprites[0]);
            Check(strip->frameCount == animation->frameCount);
            Check(strip->frameWidth >= 0 && strip->frameHeight == 40);
            Check(double(strip->frameWidth) * strip->frameCount <= 120);
        }
    }

    OUnitDesc desc(&proto);
    OUnit person;
    person.Create(&desc, nullptr);
    gProfile.RenderThisStep = true;
    for (int state = 0; state < kDrawnStates; state++) {
        for (uint32_t direction = 0; direction < DIRECTION_COUNT; direction++) {
            person.direction = direction;
            person.SetAnimationState(eAnimationState(state));
            for (int step = 0; step < 4; step++) {
                person.StepAnimationFrame();
                Check(person.FrameCount() == 0 || person.animFrame < float(person.FrameCount()));
                person.Render();
            }
        }
    }
    return 0;
}
