/*
 * Implements the steps that scenery prototypes share. InitScenery reads the keys; a subclass's
 * load then opens the folder's glyphs, loads the split pictures or the single picture, and calls
 * LoadFrames; UnLoadScenery releases all of it and also runs from the destructor. Drawing lays the
 * split pictures edge to edge and picks frames from the entity's counters.
 */
#include "OSceneryProto.h"

#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OIniReader.h"
#include "OModelFolder.h"

// Indexed by eSceneryPos; InitScenery reads each name under [Positions].
const char* const OSceneryProto::positionNames[SCENERY_POS_COUNT] = {
    "Pivot", "Flag01", "Flag02", "Flag03", "Propeller01", "Propeller02", "Propeller03",
};

OSceneryProto::~OSceneryProto() {
    UnLoadScenery();
}

bool OSceneryProto::HasPosition(eSceneryPos pos) const {
    // Exactly (0, 0) stands for absent.
    return positions[pos].x != 0 || positions[pos].y != 0;
}

pos3 OSceneryProto::PlacedAt(const OEntityDesc& desc) const {
    const pos3& at = desc.position;
    // Any nonzero coordinate makes the stored position win, so (0, 0, 5) is used as it is.
    if (at.x != 0 || at.y != 0 || at.z != 0)
        return at;
    const pos2& pivot = positions[SCENERY_PIVOT];
    // Example: WindowPos (100, 50) and Pivot (30, 40) give (130, 90, 0).
    return {desc.WindowPos.x + pivot.x, desc.WindowPos.y + pivot.y, 0};
}

float OSceneryProto::Width() const {
    if (!splitPictures.empty()) {
        float width = 0;
        for (const OSprite& part : splitPictures)
            width += part.GetWidth();
        return width;
    }
    return picture.IsValid() ? picture.GetWidth() : 0;
}

void OSceneryProto::AdvanceFrame(float& frame, float step, size_t count) {
    frame += step;
    // The fraction is dropped on the wrap: with count 4, frame 3.5 and step 0.7 the frame reaches
    // 4.2 and becomes 0, not 0.2.
    if (frame >= float(count))
        frame = 0;
}

void OSceneryProto::InitScenery(OIniReader* ini, const char* defaultDir, float speedScale) {
    Model = ini->GetString("Base", "Model");
    std::string folder = ini->GetString("Base", "ModelDir");
    if (folder.empty())
        folder = Format(defaultDir, Model.c_str());
    ModelDir = gFH.MakeFullPath(("models/" + folder).c_str());
    SplittedTextures = uint32_t(ini->getValue("Base", "SplittedTextures", 0));
    Tiled = ini->GetBool("Base", "Tiled");
    // With speedScale 1, a ScrollSpeedX of 2000 is stored as 2000.
    scrollSpeed = ini->GetFloat("Base", "ScrollSpeedX", 0) * speedScale;
    for (int pos = 0; pos < SCENERY_POS_COUNT; pos++)
        positions[pos] = ini->GetPos("Positions", positionNames[pos]);
}

OIniReader* OSceneryProto::OpenGlyphs() const {
    return OModelFolder::Glyphs(ModelDir);
}

void OSceneryProto::CreateJpgOrPng(OSprite& sprite, OIniReader* glyphs, const char* name) const {
    // Released first, so a failed load leaves an invalid sprite rather than the previous one.
    sprite.Release();
    // Only what exists is loaded: the picture that is missing is reported as a PNG.
    if (OSprite::Exists(glyphs, ModelDir.c_str(), name, "jpg"))
        sprite.Create(glyphs, ModelDir.c_str(), name, "jpg");
    // Also reached when a jpg exists but did not load.
    if (!sprite.IsValid())
        sprite.Create(glyphs, ModelDir.c_str(), name, "png");
}

void OSceneryProto::LoadSplitPictures(OIniReader* glyphs) {
    // A damaged count could ask for billions of pictures: the parts end at the first one that
    // cannot be loaded.
    for (uint32_t i = 1; i <= SplittedTextures; i++) {
        OSprite part;
        // Numbering starts at 1: "<Model>_split1" is the leftmost part.
        CreateJpgOrPng(part, glyphs, Format("%s_split%u", Model.c_str(), i).c_str());
        if (!part.IsValid())
            break;
        splitPictures.push_back(part);
    }
}

void OSceneryProto::LoadFrames(OIniReader* glyphs) {
    auto load = [&](OSprites& frames, eSceneryPos first, const char* pattern) {
        // Without Flag01 no flag frames load at all, even when Flag02 or Flag03 is set.
        if (!HasPosition(first))
            return;
        for (unsigned frame = 0;; frame++) {
            std::string name = Format(pattern, frame);
            // The list ends at the first frame AddSprite cannot add, so a gap hides every later
            // frame.
            if (name.empty() || !frames.AddSprite(glyphs, ModelDir.c_str(), name.c_str()))
                break;
        }
        // Only the first frame gets the high-quality texture.
        if (!frames.sprites.empty())
            frames.sprites[0]->SetHighQualityTexture(true);
    };
    load(flagFrames, SCENERY_FLAG01, "Flag_%04u");
    load(propellerFrames, SCENERY_PROPELLER01, "Propeller_%04u");
}

void OSceneryProto::UnLoadScenery() {
    picture.Release();
    for (OSprite& part : splitPictures)
        part.Release();
    splitPictures.clear();
    flagFrames.Clear();
    propellerFrames.Clear();
}

void OSceneryProto::DrawSplitPictures(pos2 pos) {
    for (OSprite& part : splitPictures) {
        part.BlitAlphaRectF(pos, false, false);
        pos.x += part.GetWidth();
    }
    // Example: parts 400 and 300 wide drawn at x 0 land at 0 and 400; when tiled, the first part
    // is drawn again at 700.
    if (Tiled && !splitPictures.empty())
        splitPictures.front().BlitAlphaRectF(pos, false, false);
}

namespace {

// Draws the frames at up to three positions: the first the counter's frame, each further one
// three frames on from the one used before it, round the frames.
void DrawAtPositions(OSprites& frames, float counter, const pos2* positions, pos2 at) {
    const size_t count = frames.sprites.size();
    if (count == 0)
        return;
    size_t frame = 0; // stays 0 without the first position
    for (int i = 0; i < 3; i++) {
        const pos2& offset = positions[i];
        if (offset.x == 0 && offset.y == 0)
            continue;
        if (i == 0)
            frame = counter > 0 && counter < float(count) ? size_t(counter) : 0;
        else
            frame = (frame + 3) % count;
        frames.sprites[frame]->BlitAlphaRectF({at.x + offset.x, at.y + offset.y}, false, false);
    }
}

} // namespace

void OSceneryProto::DrawFlagsAndPropellers(pos2 pos, float flagFrame, float propellerFrame) {
    // The three flag entries follow each other in eSceneryPos, as do the three propeller entries,
    // so a pointer to the first reaches all three.
    DrawAtPositions(flagFrames, flagFrame, &positions[SCENERY_FLAG01], pos);
    DrawAtPositions(propellerFrames, propellerFrame, &positions[SCENERY_PROPELLER01], pos);
}
