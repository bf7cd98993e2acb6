// The rows of the prototype registry's class table that the mini-games add.

#include "OEntityProtoRegistry.h"
#include "OMiniGameAnimBG.h"
#include "OMiniGameBG.h"
#include "OMiniGameBagBG.h"
#include "OMiniGameBoxBG.h"
#include "OMiniGameGoldStone.h"
#include "OMiniGameMillStone.h"
#include "OMiniGameStoneBG.h"
#include "OMiniGameUnit.h"

// Builds a table of the eight mini-game prototype classes and hands each row to
// OEntityProtoRegistry. Each row holds the class name string, a PROTO_ constant and MakeProto
// instantiated for that class.
void RegisterMiniGameProtoClasses() {
    const sProtoClass classes[] = {
        {"OMiniGameUnitProto", PROTO_MINIGAME_UNITS, MakeProto<OMiniGameUnitProto>},
        {"OMiniGameBGProto", PROTO_MINIGAME_BGS, MakeProto<OMiniGameBGProto>},
        {"OMiniGameBoxBGProto", PROTO_BOX_BGS, MakeProto<OMiniGameBoxBGProto>},
        {"OMiniGameAnimBGProto", PROTO_ANIM_BGS, MakeProto<OMiniGameAnimBGProto>},
        {"OMiniGameBagBGProto", PROTO_BAG_BGS, MakeProto<OMiniGameBagBGProto>},
        {"OMiniGameMillStoneProto", PROTO_MILL_STONES, MakeProto<OMiniGameMillStoneProto>},
        {"OMiniGameStoneBGProto", PROTO_STONE_BGS, MakeProto<OMiniGameStoneBGProto>},
        {"OMiniGameGoldStoneProto", PROTO_GOLD_STONES, MakeProto<OMiniGameGoldStoneProto>},
    };
    // The table lives on the stack only for this call, so every row goes to AddProtoClass while it
    // still exists. Rows are added in table order.
    for (const sProtoClass& protoClass : classes)
        OEntityProtoRegistry::AddProtoClass(protoClass);
}
