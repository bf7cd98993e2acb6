// The profile's section of "mission.save": the merchant items, the resources, the buildings and
// the people, each after its lead word, then the mission's other state and "Profile_END". Values
// that index or size something are read within their range; the resources are kept within
// their limits, stored multiplied by a factor of their own.

#include "OProfile.h"
#include "OSaveReader.h"

#include <array>
#include <cstdint>

namespace {

const char* const MERCHANT_ITEMS_LEAD = "222";
const char* const RESOURCES_LEAD = "12";
const char* const BUILDINGS_LEAD = "127";
const char* const PEOPLE_LEAD = "4";
const char* const PROFILE_END = "Profile_END";

// The stored resource is the counter times its factor.
constexpr int GOLD_FACTOR = 7;
constexpr int STONE_FACTOR = 11;
constexpr int WOOD_FACTOR = 13;
constexpr int MEAL_FACTOR = 17;
constexpr int FLOUR_FACTOR = 19;
constexpr int WATER_FACTOR = 23;
// The entity kind of a person, the only one who stands in the tavern queue.
constexpr uint32_t PERSON_KIND = 1;

void WriteInt(FILE* file, int value) {
    fprintf(file, "%d\n", value);
}

void WriteFlag(FILE* file, bool value) {
    fprintf(file, "%d\n", value ? 1 : 0);
}

// The same list of flags written or read in order.
template <typename Flags> void WriteFlags(FILE* file, const Flags& flags) {
    for (const bool* flag : flags)
        WriteFlag(file, *flag);
}
template <typename Flags> bool ReadFlags(OSaveReader& in, const Flags& flags) {
    for (bool* flag : flags)
        if (!in.Flag(*flag))
            return false;
    return true;
}

// A resource stored with its factor: any stored number reads, the counter kept in its limits.
bool ReadResource(OSaveReader& in, int& counter, eResource resource, int factor) {
    int32_t stored = 0;
    if (!in.Int(stored))
        return false;
    counter = sResources::Limited(resource, stored / factor);
    return true;
}

// The building flags after NumFarms, in their order in the file.
template <typename B> auto FarmAndMillFlags(B& b) {
    return std::array{&b.FarmBuilt,
                      &b.Farm01Built,
                      &b.Farm01Enabled,
                      &b.Farm02Built,
                      &b.Farm02Enabled,
                      &b.Farm03Built,
                      &b.Farm03Enabled,
                      &b.Farm04Built,
                      &b.Farm04Enabled,
                      &b.WindMillBuilt,
                      &b.WindMillCompleted,
                      &b.TavernBuilt,
                      &b.TavernCompleted,
                      &b.WaterMillBuilt,
                      &b.StoneMineBuilt,
                      &b.GoldMineBuilt,
                      &b.SawMillBuilt,
                      &b.SpecialBuildingBuilt,
                      &b.SpecialBuildingCompleted,
                      &b.SpecialWortexBuilt,
                      &b.WindMillEnabled,
                      &b.TavernEnabled,
                      &b.WaterMillEnabled,
                      &b.StoneMineEnabled,
                      &b.GoldMineEnabled,
                      &b.SawMillEnabled};
}
template <typename B> auto HouseFlags(B& b) {
    return std::array{&b.HouseBuilt,       &b.House01Built, &b.House01Enabled,
                      &b.House01Completed, &b.House02Built, &b.House02Enabled,
                      &b.House02Completed, &b.House03Built, &b.House03Enabled,
                      &b.House03Completed, &b.House04Built, &b.House04Enabled,
                      &b.House04Completed};
}
template <typename B> auto SpecialFlags(B& b) {
    return std::array{&b.SpecialBuildingEnabled, &b.SpecialWortexEnabled,
                      &b.SpecialElevationEnabled};
}

} // namespace

void OProfile::sMerchantItem::SaveMissionDuring(FILE* file) const {
    fprintf(file, "%s\n", MERCHANT_ITEMS_LEAD);
    for (bool item : Items)
        WriteFlag(file, item);
    WriteInt(file, ActiveOrbCount);
}

bool OProfile::sMerchantItem::LoadMissionDuring(OSaveReader& in) {
    if (!in.Word(MERCHANT_ITEMS_LEAD))
        return false;
    for (bool& item : Items)
        if (!in.Flag(item))
            return false;
    return in.Int(ActiveOrbCount);
}

void sResources::SaveMissionDuring(FILE* file) const {
    fprintf(file, "%s\n", RESOURCES_LEAD);
    WriteInt(file, Limited(RESOURCE_GOLD, Gold) * GOLD_FACTOR);
    WriteInt(file, Limited(RESOURCE_STONE, Stone) * STONE_FACTOR);
    WriteInt(file, Limited(RESOURCE_WOOD, Wood) * WOOD_FACTOR);
    WriteInt(file, Limited(RESOURCE_MEAL, Meal) * MEAL_FACTOR);
    WriteInt(file, Limited(RESOURCE_FLOUR, Flour) * FLOUR_FACTOR);
    WriteInt(file, Limited(RESOURCE_WATER, Water) * WATER_FACTOR);
}

bool sResources::LoadMissionDuring(OSaveReader& in) {
    return in.Word(RESOURCES_LEAD) && ReadResource(in, Gold, RESOURCE_GOLD, GOLD_FACTOR) &&
           ReadResource(in, Stone, RESOURCE_STONE, STONE_FACTOR) &&
           ReadResource(in, Wood, RESOURCE_WOOD, WOOD_FACTOR) &&
           ReadResource(in, Meal, RESOURCE_MEAL, MEAL_FACTOR) &&
           ReadResource(in, Flour, RESOURCE_FLOUR, FLOUR_FACTOR) &&
           ReadResource(in, Water, RESOURCE_WATER, WATER_FACTOR);
}

void OProfile::sBuildings::SaveMissionDuring(FILE* file) const {
    fprintf(file, "%s\n", BUILDINGS_LEAD);
    WriteInt(file, NumHouses);
    WriteFlags(file, HouseFlags(*this));
    WriteInt(file, NumFarms);
    WriteFlags(file, FarmAndMillFlags(*this));
    WriteFlag(file, PalaceEnabled);
    WriteInt(file, PalacePhasesBuilt);
    WriteInt(file, PalacePhase);
    WriteFlag(file, PalaceFinished);
    WriteFlags(file, SpecialFlags(*this));
}

bool OProfile::sBuildings::LoadMissionDuring(OSaveReader& in) {
    return in.Word(BUILDINGS_LEAD) && in.Int(NumHouses) && ReadFlags(in, HouseFlags(*this)) &&
           in.Int(NumFarms) && ReadFlags(in, FarmAndMillFlags(*this)) && in.Flag(PalaceEnabled) &&
           in.Int(PalacePhasesBuilt) && in.Int(PalacePhase, 0, 5) && in.Flag(PalaceFinished) &&
           ReadFlags(in, SpecialFlags(*this));
}

void OProfile::sPeople::SaveMissionDuring(FILE* file) const {
    fprintf(file, "%s\n", PEOPLE_LEAD);
    for (int value : {Adults, NotHungryAdults, Males, Females, TavernQueueCount})
        WriteInt(file, value);
}

bool OProfile::sPeople::LoadMissionDuring(OSaveReader& in) {
    return in.Word(PEOPLE_LEAD) && in.Int(Adults) && in.Int(NotHungryAdults) && in.Int(Males) &&
           in.Int(Females) && in.Int(TavernQueueCount, 0, TAVERN_QUEUE_PLACES);
}

void OProfile::SaveMissionDuring(FILE* file) const {
    MerchantItem.SaveMissionDuring(file);
    Resources.SaveMissionDuring(file);
    Buildings.SaveMissionDuring(file);
    People.SaveMissionDuring(file);
    WriteInt(file, IntroOutroState);
    WriteFlags(file,
               std::array{&BabyBornEnabled, &KidGrowUpEnabled, &PirateArrived, &MerchantArrived});
    WriteInt(file, DiaryPage);
    WriteInt(file, MailCount);
    WriteInt(file, DiaryOpenMail);
    WriteFlags(file, std::array{&DiaryFadeIn, &MissionEnded, &SpecialWortexPresent});
    for (bool seen : MailSeen)
        WriteFlag(file, seen);
    for (const sEntityIdentifier& unit : TavernQueueUnits)
        fprintf(file, "%d\n%d\n", int(unit.kind), unit.id);
    fprintf(file, "%s\n", PROFILE_END);
}

void OProfile::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    bool read = MerchantItem.LoadMissionDuring(in) && Resources.LoadMissionDuring(in) &&
                Buildings.LoadMissionDuring(in) && People.LoadMissionDuring(in) &&
                in.Int(IntroOutroState, 0, 2) &&
                ReadFlags(in, std::array{&BabyBornEnabled, &KidGrowUpEnabled, &PirateArrived,
                                         &MerchantArrived}) &&
                in.Int(DiaryPage) && in.Int(MailCount, 0, MAIL_COUNT) &&
                in.Int(DiaryOpenMail, 0, INT32_MAX) &&
                ReadFlags(in, std::array{&DiaryFadeIn, &MissionEnded, &SpecialWortexPresent});
    for (bool& seen : MailSeen)
        read = read && in.Flag(seen);
    for (sEntityIdentifier& unit : TavernQueueUnits) {
        int32_t kind = 0;
        int32_t id = 0;
        read = read && in.Int(kind) && in.Int(id, -1, INT32_MAX) &&
               ((kind == 0 && id == -1) || (uint32_t(kind) == PERSON_KIND && id >= 0));
        if (read)
            unit = sEntityIdentifier{uint32_t(kind), id};
    }
    if (!read || !in.Word(PROFILE_END))
        LoadError = true;
}
