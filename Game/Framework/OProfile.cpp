/*
 * Places the tavern queue on a wave once, resets the mission state before each mission, and keeps
 * the queue and the count of farms the water supplies. A queue place whose unit id is -1 is free.
 */
#include "OProfile.h"

#include <cmath>

OProfile::OProfile() {
    // The tavern queue stands on a gentle wave leading left from the tavern door.
    int angle = 162;
    for (int i = 0; i < TAVERN_QUEUE_PLACES; i++) {
        // The first place gets angle 180, so sin is 0: x 688, y 454. Each next place steps 17 left
        // and 18 degrees on.
        angle += 18;
        if (angle > 360)
            angle = 0;
        TavernQueuePositions[i].x = float(688 - 17 * i);
        TavernQueuePositions[i].y = float(454.0 + 10.0 * std::sin(angle / 57.295776));
    }
}

void OProfile::ClearBeforeMission() {
    BabyBornEnabled = true;
    KidGrowUpEnabled = true;
    PirateArrived = false;
    MerchantArrived = false;
    DiaryPage = 0;
    for (bool& seen : MailSeen)
        seen = false;
    MailCount = 0;
    DiaryOpenMail = MAIL_COUNT;
    DiaryFadeIn = true;
    MissionEnded = false;
    IntroOutroState = 0;
    MerchantItem = sMerchantItem{};
    Resources = sResources{};
    Buildings = sBuildings{};
    People = sPeople{};
    for (sEntityIdentifier& unit : TavernQueueUnits)
        unit = sEntityIdentifier{};
    ScreenSaverActive = false;
    SpecialWortexPresent = false;
    PiratedFarms = 0;
    PiratedHouses = 0;
    GameFinished = false;
}

unsigned OProfile::GetFirstFreeTavernQueuePositionIdx() const {
    for (unsigned i = 0; i < TAVERN_QUEUE_PLACES; i++) {
        if (TavernQueueUnits[i].id == -1)
            return i;
    }
    // A full queue also gives 0, so callers cannot tell it from a free first place.
    return 0;
}

bool OProfile::FeedTavernQueuePeople(sEntityIdentifier& fed) {
    fed = sEntityIdentifier{};
    if (People.TavernQueueCount == 0)
        return false;
    People.NotHungryAdults++;
    People.TavernQueueCount--;
    for (sEntityIdentifier& unit : TavernQueueUnits) {
        if (unit.id == -1)
            continue;
        fed = unit;
        // The place is freed whether or not the person still exists.
        unit = sEntityIdentifier{};
        break;
    }
    return People.TavernQueueCount > 0;
}

int OProfile::GetNotWateredFarmsNum() const {
    int water = Resources.Water;
    // Each 20 water supplies one farm, up to four: water 65 supplies 3, so 5 farms leave 2
    // unwatered.
    int supplied = water >= 80 ? 4 : water >= 60 ? 3 : water >= 40 ? 2 : water >= 20 ? 1 : 0;
    int notWatered = Buildings.NumFarms - supplied;
    return notWatered > 0 ? notWatered : 0;
}
