// The ships the script sends: the records that follow them to the arrival line, the arrival
// flags and callbacks, the records' texts for the dialogs, and the pirates taking a building.

#include "BuildingKit.h"
#include "FakeRunningGame.h"
#include "KingdomHarness.h"
#include "OBackGround.h"
#include "OEntityDesc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Tick, Events, Order and Played come from BuildingKit. The world here has people, buildings and
// ships.
class WorldShips : public BuildingKit {
protected:
    WorldShips() : BuildingKit(true, {"people", "buildings", "ships"}) {}

    // A ship of the sample prototype, parked frozen beyond the right edge as missions place
    // them.
    OBackGround* Park(const char* proto, float y = 100) {
        // The description starts from the registry's default for the prototype. It is frozen and
        // placed at x 800 before the entity is made, so the ship exists already parked.
        auto desc = gEntityProtoRegistry->CreateDefaultBackGroundDesc(proto);
        EXPECT_NE(desc->proto, nullptr) << proto;
        desc->frozen = true;
        desc->WindowPos = {800, y};
        return static_cast<OBackGround*>(desc->CreateEntity(&world));
    }
    void Ticks(int count) {
        for (int i = 0; i < count; i++)
            Tick();
    }

    // The identifier a record holds while it follows no ship.
    const sEntityIdentifier kIdle{};
};

// What a record holds while it follows this ship: the scenery kind and the ship's slot id.
sEntityIdentifier Id(const OBackGround* ship) {
    return {ENTITY_BACKGROUND, ship->id};
}

TEST_F(WorldShips, APirateAndAMerchantSailInAndArriveInThatOrder) {
    OBackGround* pirateShip = Park("pir_ship_01_01.ent");
    OBackGround* merchantShip = Park("merch_ship_01_01.ent", 40);
    world.merchant.amount = 7;
    world.CreatePirate("Blackbeard", "PirateText", 1, "Stone", 30);
    // The refresh replaces the Stone demand with Gold and sets the amount to 30, which the checks
    // below expect.
    world.PirateInfoRefresh("Gold", 30);
    world.CreateMerchant("Trader", "MerchantText", 1);

    EXPECT_EQ(world.pirate.ship, Id(pirateShip));
    EXPECT_FALSE(pirateShip->IsFrozen());
    EXPECT_EQ(world.pirate.scriptName, "Blackbeard");
    EXPECT_EQ(world.pirate.textId, "PirateText");
    // The panel name follows the ship number: number 1 gives pirate01, and number 3 gives pirate03
    // in a later test.
    EXPECT_EQ(world.pirate.panel, "pirate01");
    EXPECT_EQ(world.pirate.resource, "Gold");
    EXPECT_EQ(world.pirate.amount, 30);
    EXPECT_EQ(world.pirate.shipNo, 1);
    EXPECT_EQ(world.merchant.ship, Id(merchantShip));
    EXPECT_EQ(world.merchant.panel, "merchant01");
    EXPECT_EQ(world.merchant.resource, "merchant");
    EXPECT_EQ(world.merchant.amount, 7) << "a merchant demands nothing; the amount stays";

    Tick();
    // After one tick the record's position matches its ship's, which has already moved left of
    // 800.
    EXPECT_EQ(world.pirate.x, pirateShip->position.x) << "the record follows its ship";
    EXPECT_EQ(world.pirate.y, 100);
    EXPECT_LT(world.pirate.x, 800);
    EXPECT_EQ(world.merchant.y, 40);

    // Both sail at the same speed and arrive in the same tick, the pirate first.
    std::vector<std::string> events;
    // Ticks for up to 1000 steps and stops at the first tick that reports any event.
    for (int i = 0; i < 1000 && events.empty(); i++) {
        Tick();
        events = Events();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"event OnShipReachedPosition_Blackbeard",
                                                "event OnShipReachedPosition_Trader"}));
    EXPECT_TRUE(gProfile.PirateArrived);
    EXPECT_TRUE(gProfile.MerchantArrived);
    EXPECT_EQ(world.pirate.ship, kIdle);
    EXPECT_EQ(world.merchant.ship, kIdle);
    // After arrival the record stops following but keeps the last x, between 25 and 27.
    // PirateBuilding starts the pirates from that point.
    EXPECT_LT(world.pirate.x, 27) << "the last position stays for the pirates";
    EXPECT_GE(world.pirate.x, 25);

    // The ships sail on, out of the picture, and park frozen for the next call; no second
    // arrival.
    gProfile.PirateArrived = false;
    // A further 200 ticks carry the ships out of the picture. The pirate ship parks frozen at x
    // 800 again, so a new CreatePirate finds it.
    Ticks(200);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(gProfile.PirateArrived);
    EXPECT_TRUE(pirateShip->IsFrozen());
    EXPECT_EQ(pirateShip->position.x, 800);
    world.CreatePirate("Again", "PirateText", 1, "Wood", 5);
    EXPECT_EQ(world.pirate.ship, Id(pirateShip));
}

TEST_F(WorldShips, NobodyToSeeTheArrivalSuppressesTheFlagButNotTheCallback) {
    struct sCase {
        const char* what;
        int palacePhase;
        bool screenSaver;
        int introOutro;
        bool flagged;
    };
    const sCase cases[] = {
        {"normal play", 0, false, 0, true},      {"a palace phase begun", 1, false, 0, false},
        {"the screen saver", 0, true, 0, false}, {"the intro", 0, false, 1, false},
        {"the outro", 0, false, 2, false},
    };
    OBackGround* pirateShip = Park("pir_ship_01_01.ent");
    OBackGround* merchantShip = Park("merch_ship_01_01.ent", 40);
    const OProfile before = gProfile;
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same profile, so the flags set by one case do not leak into
        // the next.
        gProfile = before;
        world.CreatePirate("P", "t", 1, "Gold", 1);
        world.CreateMerchant("M", "t", 1);
        // Just past the line: a self-freezing ship holds before it while the screen saver
        // runs, so only one that passed it sooner arrives then.
        pirateShip->position.x = 26.5f;
        merchantShip->position.x = 26.5f;
        gProfile.Buildings.PalacePhase = c.palacePhase;
        gProfile.ScreenSaverActive = c.screenSaver;
        gProfile.IntroOutroState = c.introOutro;
        Tick();
        EXPECT_EQ(Events(), (std::vector<std::string>{"event OnShipReachedPosition_P",
                                                      "event OnShipReachedPosition_M"}));
        EXPECT_EQ(gProfile.PirateArrived, c.flagged);
        EXPECT_EQ(gProfile.MerchantArrived, c.flagged);
        EXPECT_EQ(world.pirate.ship, kIdle);
        // Park them again for the next case.
        pirateShip->Freeze(true);
        merchantShip->Freeze(true);
    }
}

TEST_F(WorldShips, ARecordWithoutAShipStaysIdle) {
    // No frozen ship of the number: nothing sails.
    OBackGround* pirateShip = Park("pir_ship_01_01.ent");
    // No parked ship has number 3, so the record stays idle. Its panel name is still set from the
    // number.
    world.CreatePirate("P", "t", 3, "Gold", 1);
    EXPECT_EQ(world.pirate.ship, kIdle);
    EXPECT_EQ(world.pirate.panel, "pirate03");
    EXPECT_TRUE(pirateShip->IsFrozen());

    // The same ship twice: the second call finds it sailing already; neither call arrives.
    world.CreatePirate("First", "t", 1, "Gold", 1);
    EXPECT_EQ(world.pirate.ship, Id(pirateShip));
    // The ship is already sailing, so this call finds no frozen ship of number 1 and leaves the
    // record idle. The first voyage then loses its record and reports no arrival within 600 ticks.
    world.CreatePirate("Second", "t", 1, "Gold", 1);
    EXPECT_EQ(world.pirate.ship, kIdle);
    Ticks(600);
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(gProfile.PirateArrived);

    // A record that names no ship (a save that does not fit the mission) goes idle, quietly.
    for (sEntityIdentifier bad :
         {sEntityIdentifier{ENTITY_BACKGROUND, 40}, sEntityIdentifier{ENTITY_BUILDING, 0},
          sEntityIdentifier{ENTITY_UNIT, Id(pirateShip).id}}) {
        // A scenery id past the list, a building, and a person id equal to the ship's slot are
        // each dropped to idle on the next tick without an event.
        world.merchant.ship = bad;
        Tick();
        EXPECT_EQ(world.merchant.ship, kIdle);
    }
    EXPECT_TRUE(Events().empty());
}

TEST_F(WorldShips, AShipSentFromTheArrivalCallbackIsFollowed) {
    OBackGround* first = Park("pir_ship_01_01.ent");
    OBackGround* second = Park("pir_ship_01_01.ent", 140);
    game.onEvent = [&](const std::string& name) {
        if (name == "OnShipReachedPosition_First")
            world.CreatePirate("Second", "t", 1, "Stone", 9);
    };
    world.CreatePirate("First", "t", 1, "Gold", 1);
    // At x 28 one tick is enough to cross the line.
    first->position.x = 28;
    Tick();
    EXPECT_EQ(Events(), std::vector<std::string>{"event OnShipReachedPosition_First"});
    // The new ship sent from inside the arrival callback is kept, rather than being cleared by the
    // arrival that called it.
    EXPECT_EQ(world.pirate.ship, Id(second)) << "the callback's ship is followed";
    EXPECT_EQ(world.pirate.scriptName, "Second");
    second->position.x = 28;
    Tick();
    EXPECT_EQ(Events(), std::vector<std::string>{"event OnShipReachedPosition_Second"});
}

TEST_F(WorldShips, PiratesTakeOnlyAFinishedOrdinaryBuilding) {
    OBuilding* unfinished = Order("house.ent", 99, "Unfinished");
    OBuilding* frozen = Order("house.ent", 100, "Frozen");
    frozen->Freeze(true);
    OBuilding* pirated = Order("sawmill.ent", 100, "Pirated");
    pirated->StartPirating({0, 0}, 2);
    OBuilding* withOrb = Order("sawmill.ent", 100, "Orb");
    withOrb->orbType = 1;
    OBuilding* special = Order("special.ent", 100, "Special");
    OBuilding* vortex = Order("wortex.ent", 100, "Wortex");
    OBuilding* palace = Order("palace.ent", 100, "Palace");
    const std::vector<OBuilding*> refused{unfinished, frozen, withOrb, special, vortex, palace};
    Events();

    // Two draws are queued. Since no building qualifies, both stay unused.
    KRandom::script({0, 0});
    world.PirateBuilding();
    for (OBuilding* building : refused)
        EXPECT_FALSE(building->pirated) << building->ScriptName;
    EXPECT_EQ(pirated->pirateId, 2) << "a pirated building is not taken again";
    EXPECT_EQ(Played(SOUND_PIRATE_SHOOT), 0u) << "nothing to take, no shot";
    EXPECT_EQ(KRandom::scriptLeft(), 2) << "no draw either";

    // A finished house is taken: the second draw names the potion, the pirates start from
    // their ship's last position moved by (126, 160).
    OBuilding* house = Order("house.ent", 100, "House");
    world.pirate.x = 20;
    world.pirate.y = 100;
    // Worked numbers: pirateId is 10 % 6 + 1 = 5, and the start is (20 + 126, 100 + 160) = (146,
    // 260).
    KRandom::script({7, 10});
    world.PirateBuilding();
    EXPECT_TRUE(house->pirated);
    EXPECT_EQ(house->pirateId, 10 % 6 + 1);
    EXPECT_EQ(house->spline.start.x, 146);
    EXPECT_EQ(house->spline.start.y, 260);
    EXPECT_EQ(Played(SOUND_PIRATE_SHOOT), 1u);
    EXPECT_TRUE(world.IsAnyPiratedBuilding());
}

TEST_F(WorldShips, EitherOfTwoEligibleBuildingsIsTaken) {
    OBuilding* a = Order("house.ent", 100, "A");
    OBuilding* b = Order("sawmill.ent", 100, "B");
    std::set<std::string> taken;
    // Forty seeds are tried. Each taken building is released again, so both stay eligible, and
    // over the seeds each of the two is taken at least once.
    for (uint64_t seed = 1; seed <= 40; seed++) {
        KRandom::seed(seed);
        world.PirateBuilding();
        for (OBuilding* building : {a, b}) {
            if (building->pirated) {
                taken.insert(building->ScriptName);
                EXPECT_GE(building->pirateId, 1);
                EXPECT_LE(building->pirateId, 6);
                // The id is within 1 to 6, as the % 6 + 1 above gives.
                building->StopPirating(building->pirateId);
            }
        }
    }
    EXPECT_EQ(taken, (std::set<std::string>{"A", "B"}));
}

TEST(SampleShips, MissionOneParksAPirateAndAMerchantThatArriveWhenSent) {
    KingdomHarness kingdom{{"entities", "world", "ships"}};
    gProfile.Mission = 1;
    gProfile.Profiles = {{"Tester", 4}};
    gProfile.ActiveProfile = 0;
    std::filesystem::create_directories(kingdom.folders.Prefs("profiles/04"));
    OWorld world;
    world.Create(800, 600);
    std::vector<std::string> log;
    FakeRunningGame game(&log);
    game.AttachWorld(world);

    world.CreatePirate("Pirate", "PirateText", 1, "Gold", 20);
    world.CreateMerchant("Merchant", "MerchantText", 1);
    // An id of -1 here would mean the call found no parked ship of number 1.
    ASSERT_NE(world.pirate.ship.id, -1);
    ASSERT_NE(world.merchant.ship.id, -1);
    // The record's id indexes the scenery list directly, and that ship sits where it was parked,
    // at x 800.
    EXPECT_EQ(world.backGrounds[world.pirate.ship.id]->position.x, 800) << "parked on the right";
    // Runs ticks and frames until both arrivals are logged, for at most 1000 ticks.
    for (int tick = 0; tick < 1000 && log.size() < 2; tick++) {
        world.GameRefresh();
        world.Render();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"event OnShipReachedPosition_Pirate",
                                             "event OnShipReachedPosition_Merchant"}));
    // Normal play, so both arrival flags are set.
    EXPECT_TRUE(gProfile.PirateArrived);
    EXPECT_TRUE(gProfile.MerchantArrived);
    // The pirates land on the island, below the sea's rows.
    EXPECT_FALSE(world.IsBlockedPos({world.pirate.x + 126, world.pirate.y + 160}));
}

} // namespace
