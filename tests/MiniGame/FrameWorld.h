#pragma once
// A mini-game world for the frame's tests, over the "minigame_frame" sample data: it keeps the
// units, the plain and the fading pictures, and one list of each other class (gold stones
// none), and its refresh draws its lists with the effect groups around them and its reward
// texts, running a test's own code in the middle.

#include "MiniGameHarness.h"
#include "MiniGameInfo.h"
#include "OEntityDesc.h"
#include "OFHelper.h"
#include "OMiniGameProto.h"
#include "OMiniGameWorld.h"
#include "OSprite.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The saw mill's sounds with the effects of the folder "frame".
inline const sMiniGameInfo& FrameInfo() {
    static const sMiniGameInfo info = [] {
        sMiniGameInfo row = MiniGameInfo(MINIGAME_SAWMILL);
        row.folder = "frame";
        return row;
    }();
    return info;
}

class FrameWorld : public OMiniGameWorld {
public:
    explicit FrameWorld(IMiniGameKingdom& kingdom, const sMiniGameInfo& info = FrameInfo())
        : OMiniGameWorld(info, kingdom) {
        units = AddList(ENTITY_MINIGAME_UNIT);
        pictures = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
        logos = AddList(ENTITY_MINIGAME_BG, COLLECTION_LOGO_FADE);
        for (EntityKind kind :
             {ENTITY_MINIGAME_BOX_BG, ENTITY_MINIGAME_ANIM_BG, ENTITY_MINIGAME_BAG_BG,
              ENTITY_MINIGAME_MILL_STONE, ENTITY_MINIGAME_STONE_BG})
            AddList(kind);
        refused = AddList(ENTITY_MINIGAME_BG, COLLECTION_NONE);
    }

    // A new entity of the class from the registry's record maker, at a position when given.
    template <typename T> T* Make(std::unique_ptr<OMiniGameEntityDesc> desc, pos3 position = {}) {
        if (desc)
            desc->position = position;
        return static_cast<T*>(CreateEntity(std::move(desc)));
    }

    int units = -1, pictures = -1, logos = -1, refused = -1;
    // Runs in every refresh, after the lists are drawn.
    std::function<void()> during;
    std::vector<std::string> log;

protected:
    void RefreshEntities() override {
        log.push_back("refresh " + std::to_string(StepCount));
        effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
        for (int list = 0; list < ListCount(); list++)
            ForEach(list, [](OEntity* entity) { entity->Render(); });
        if (during)
            during();
        effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
        RenderRewardTexts();
    }
};

// The draws on a picture's sheet since the last call, one text each: "part X,Y of SX1,SY1 to
// SX2,SY2 at DX,DY" for a plain blit (sheet coordinates made relative to the sprite's corner), and
// "at DX,DY angle A zoom Z alpha L" for a turned one; what is not a blit is left out.
inline std::vector<std::string> Drawn(const OSprite& sprite) {
    std::vector<std::string> texts;
    for (const KDrawCall& call : WidgetHarness::TakeDraws(sprite)) {
        const std::vector<float>& a = call.args;
        if (call.op == "blitAlphaRectF")
            texts.push_back(Format("%g,%g-%g,%g at %g,%g", double(a[0] - sprite.rect.x1),
                                   double(a[1] - sprite.rect.y1), double(a[2] - sprite.rect.x1),
                                   double(a[3] - sprite.rect.y1), double(a[4]), double(a[5])));
        else if (call.op == "blitAlphaRectFxF")
            texts.push_back(Format("at %g,%g angle %g zoom %g alpha %g", double(a[4]), double(a[5]),
                                   double(a[6]), double(a[7]), double(a[8])));
        else if (call.op.rfind("blit", 0) == 0)
            texts.push_back(call.op);
    }
    return texts;
}
