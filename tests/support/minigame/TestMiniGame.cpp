/*
 * Builds the test mini-game. Its world creates one unit and one background from the frame's sample
 * entities and adds a reward text. Its logic owns the world and the round data and counts updates
 * and restarts. ScopedTestMiniGame points the kingdom's creator for one type at it.
 */
#include "TestMiniGame.h"

#include "MiniGameHarness.h"
#include "OEntityProtoRegistry.h"
#include "OGame.h"
#include "OMiniGameProto.h"
#include "OMiniGameRewardTxt.h"

// Shared by every test game and read by each view as it is constructed; a ScopedTestMiniGame
// overwrites this default row.
sMiniGameInfo TestGameLogic::info = MiniGameInfo(MINIGAME_SAWMILL);

TestWorld::TestWorld(const sMiniGameInfo& info, IMiniGameKingdom& kingdom)
    : OMiniGameWorld(info, kingdom) {
    // The list indexes are kept so tests can pass them to EntitiesOf.
    units = AddList(ENTITY_MINIGAME_UNIT);
    pictures = AddList(ENTITY_MINIGAME_BG, COLLECTION_STATIC);
}

void TestWorld::Create(unsigned int inWidth, unsigned int inHeight) {
    OMiniGameWorld::Create(inWidth, inHeight);
    CreateEntity(gEntityProtoRegistry->CreateDefaultMiniGameUnitDesc("frame_unit.ent"));
    CreateEntity(gEntityProtoRegistry->CreateDefaultMiniGameBGDesc("frame_bg.ent"));
    reward = AddRewardText("frame_reward", pos2{400, 300});
}

// Draw order: particle group 2 behind the entities, group 1 above them, reward texts on top.
void TestWorld::RefreshEntities() {
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_2);
    for (int list = 0; list < ListCount(); list++)
        ForEach(list, [](OEntity* entity) { entity->Render(); });
    effects.RenderEffect(PARTICLE_GROUP_MINIGAME_1);
    RenderRewardTexts();
}

void TestGameLogic::Create() {
    world = std::make_unique<TestWorld>(info, kingdom);
    world->Create(800, 600);
    data = std::make_unique<TestGameData>();
}

void TestGameLogic::Update() {
    updates++;
    // The first update after creation or a Restart switches setup to play and counts one round;
    // later updates only refresh the world.
    if (state == STATE_SETUP) {
        state = STATE_PLAY;
        data->rounds++;
    }
    world->GameRefresh();
}

void TestGameLogic::Restart() {
    restarts++;
    state = STATE_SETUP;
}

namespace {

OGismo* NewTestGame(IWorld*) {
    return new TestGame(ProfileKingdom());
}

} // namespace

ScopedTestMiniGame::ScopedTestMiniGame(eMiniGameType type) : type(type) {
    // The folder is set after copying the type's row, so every type's test game takes its effects
    // from "frame".
    TestGameLogic::info = MiniGameInfo(type);
    TestGameLogic::info.folder = "frame";
    OGame::SetMiniGameCreator(type, NewTestGame);
}

ScopedTestMiniGame::~ScopedTestMiniGame() {
    // The type's creator is set to null, not to the creator it had before.
    OGame::SetMiniGameCreator(type, nullptr);
}
