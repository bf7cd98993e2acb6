// The ships the script sends: a pirate and a merchant record, each following at most one ship
// of its kind from the moment the script unfreezes it until it passes the arrival line, and
// the pirates who take a building.

#include "OWorld.h"

#include "IRunningGame.h"
#include "KRandom.h"
#include "OBackGround.h"
#include "OBuilding.h"
#include "OBuildingProto.h"
#include "OFHelper.h"
#include "OProfile.h"
#include "OSound.h"

#include <string>
#include <vector>

namespace {

// A ship that passes this line (its x below it) has arrived.
constexpr float kArrivalLine = 27.0f;
// The pirates fly to the building from this point relative to their ship.
constexpr pos2 kPirateLaunch{126, 160};

// Whether the arrival may raise its dialog: not once the palace is being built, nor under the
// screen saver, nor during the intro or the outro.
bool ArrivalShown() {
    return gProfile.Buildings.PalacePhase <= 0 && !gProfile.ScreenSaverActive &&
           gProfile.IntroOutroState != 1 && gProfile.IntroOutroState != 2;
}

} // namespace

void OWorld::CreatePirate(const char* scriptName, const char* textId, unsigned int shipNo,
                          const char* resource, unsigned int amount) {
    SendShip(pirate, Format("pir_ship_%02u_01.ent", shipNo).c_str(), scriptName, textId, shipNo);
    pirate.panel = Format("pirate%02u", shipNo);
    pirate.resource = resource ? resource : "";
    pirate.amount = int(amount);
}

void OWorld::CreateMerchant(const char* scriptName, const char* textId, unsigned int shipNo) {
    SendShip(merchant, Format("merch_ship_%02u_01.ent", shipNo).c_str(), scriptName, textId,
             shipNo);
    merchant.panel = Format("merchant%02u", shipNo);
    merchant.resource = "merchant";
}

void OWorld::SendShip(sSailor& record, const char* protoName, const char* scriptName,
                      const char* textId, unsigned int shipNo) {
    record.shipNo = int(shipNo);
    record.ship = UnFreezeBackGround(protoName);
    record.scriptName = scriptName ? scriptName : "";
    record.textId = textId ? textId : "";
    record.x = 0;
    record.y = 0;
}

void OWorld::PirateInfoRefresh(const char* resource, unsigned int amount) {
    pirate.resource = resource ? resource : "";
    pirate.amount = int(amount);
}

void OWorld::FollowShip(sSailor& record, bool isPirate) {
    if (record.ship.id == -1)
        return;
    // Only scenery sails. A record that names no ship (a save that does not fit the mission)
    // has nothing to follow and goes idle.
    OEntity* entity = record.ship.kind == ENTITY_BACKGROUND ? GetEntity(record.ship) : nullptr;
    if (!entity) {
        record.ship = {};
        return;
    }
    const OBackGround* ship = static_cast<OBackGround*>(entity);
    record.x = ship->position.x;
    record.y = ship->position.y;
    if (!(record.x < kArrivalLine))
        return;
    if (ArrivalShown())
        (isPirate ? gProfile.PirateArrived : gProfile.MerchantArrived) = true;
    // Idle before the callback, which may send the next ship of the kind.
    record.ship = {};
    if (gRunningGame)
        gRunningGame->CallEventFunction(
            Format("OnShipReachedPosition_%s", record.scriptName.c_str()).c_str());
}

void OWorld::PirateBuilding() {
    std::vector<OBuilding*> eligible;
    ForEachInUse(buildings, [&](OBuilding* building) {
        const OBuildingProto* proto = building->proto;
        if (building->IsFrozen() || building->pirated || building->percent < 100 || !proto ||
            proto->SpecialBuilding || proto->SpecialWortex || building->orbType != 0 ||
            proto->name.find("palace") != std::string::npos)
            return;
        eligible.push_back(building);
    });
    if (eligible.empty())
        return;
    OBuilding* chosen = eligible[size_t(KRandom::next()) % eligible.size()];
    const unsigned int pirateNumber = unsigned(KRandom::next() % 6 + 1);
    chosen->StartPirating({pirate.x + kPirateLaunch.x, pirate.y + kPirateLaunch.y}, pirateNumber);
    gSound.Play(gSound.slots[SOUND_PIRATE_SHOOT], false);
}
