// The profile's section of "mission.save": the merchant items, the resources, the buildings and
// the people, each after its lead word, then the mission's other state and "Profile_END". Values
// that index or size something are read within their range; the resources are kept within
// their limits, stored multiplied by a factor of their own.

#include "OProfile.h"
#include "OSaveFields.h"

#include <array>
#include <cstdint>

namespace {

// Each block starts with its lead word, which is written when saving and checked when loading, so
// a block read out of step fails at its start.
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

// A resource stored with its factor: written within its limits; any stored number reads, the
// counter kept in its limits.
bool Resource(OSaveWriter& out, int counter, eResource resource, int factor) {
    // The counter is limited before it is multiplied: a gold counter of 5 is stored as 35.
    return out.Int(sResources::Limited(resource, counter) * factor);
}
bool Resource(OSaveReader& in, int& counter, eResource resource, int factor) {
    int32_t stored = 0;
    if (!in.Int(stored))
        return false;
    // Integer division drops any remainder, so a stored 36 of gold reads as 5; Limited then keeps
    // it within the resource's limits.
    counter = sResources::Limited(resource, stored / factor);
    return true;
}

// The building flags after NumFarms, in their order in the file.
template <typename B> auto FarmAndMillFlags(B& b) {
    // The array's order is the file's order, so reordering or adding a pointer changes what
    // existing files read into.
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

// A tavern queue place: empty (0, -1) or a person (1, id).
bool QueuePlace(OSaveWriter& out, const sEntityIdentifier& unit) {
    // Writing checks nothing; the pair's shape is checked only when it is read back.
    return out.Unsigned(unit.kind) && out.Int(unit.id);
}
bool QueuePlace(OSaveReader& in, sEntityIdentifier& unit) {
    int32_t kind = 0;
    int32_t id = 0;
    // The id may be -1 or more. Kind 0 must pair with id -1, and PERSON_KIND with an id of 0 or
    // more, so (1, 4) reads while (0, 3) or kind 2 fails the check.
    if (!in.Int(kind) || !in.Int(id, -1, INT32_MAX) ||
        !in.Check((kind == 0 && id == -1) || (uint32_t(kind) == PERSON_KIND && id >= 0)))
        return false;
    // unit is assigned only once every check has passed, so a failed place leaves it as it was.
    unit = sEntityIdentifier{uint32_t(kind), id};
    return true;
}

// The records, each after its lead word, in file order.
template <typename Archive, typename Items> bool MerchantItemFields(Archive& ar, Items& m) {
    if (!ar.Word(MERCHANT_ITEMS_LEAD))
        return false;
    // As many flags as m.Items holds, with no count written before them.
    for (auto& item : m.Items)
        if (!ar.Flag(item))
            return false;
    return ar.Int(m.ActiveOrbCount);
}

template <typename Archive, typename Stock> bool ResourceFields(Archive& ar, Stock& r) {
    // The && chain stops at the first value that fails, so later resources are neither written nor
    // read.
    return ar.Word(RESOURCES_LEAD) && Resource(ar, r.Gold, RESOURCE_GOLD, GOLD_FACTOR) &&
           Resource(ar, r.Stone, RESOURCE_STONE, STONE_FACTOR) &&
           Resource(ar, r.Wood, RESOURCE_WOOD, WOOD_FACTOR) &&
           Resource(ar, r.Meal, RESOURCE_MEAL, MEAL_FACTOR) &&
           Resource(ar, r.Flour, RESOURCE_FLOUR, FLOUR_FACTOR) &&
           Resource(ar, r.Water, RESOURCE_WATER, WATER_FACTOR);
}

template <typename Archive, typename B> bool BuildingFields(Archive& ar, B& b) {
    // Only PalacePhase is read within limits, 0 to 5; NumHouses, NumFarms and PalacePhasesBuilt
    // are read as any int, and the flag lists follow in file order.
    return ar.Word(BUILDINGS_LEAD) && ar.Int(b.NumHouses) && FlagList(ar, HouseFlags(b)) &&
           ar.Int(b.NumFarms) && FlagList(ar, FarmAndMillFlags(b)) && ar.Flag(b.PalaceEnabled) &&
           ar.Int(b.PalacePhasesBuilt) && ar.Int(b.PalacePhase, 0, 5) &&
           ar.Flag(b.PalaceFinished) && FlagList(ar, SpecialFlags(b));
}

template <typename Archive, typename People> bool PeopleFields(Archive& ar, People& p) {
    // The queue count, read last, is kept within 0 and OProfile::TAVERN_QUEUE_PLACES; the other
    // counts are read as any int.
    return ar.Word(PEOPLE_LEAD) && ar.Int(p.Adults) && ar.Int(p.NotHungryAdults) &&
           ar.Int(p.Males) && ar.Int(p.Females) &&
           ar.Int(p.TavernQueueCount, 0, OProfile::TAVERN_QUEUE_PLACES);
}

template <typename Archive, typename Profile> bool ProfileFields(Archive& ar, Profile& p) {
    // The four records come first, each through its own SaveMissionDuring or LoadMissionDuring, in
    // the order merchant items, resources, buildings, people.
    if (!RecordFields(ar, p.MerchantItem) || !RecordFields(ar, p.Resources) ||
        !RecordFields(ar, p.Buildings) || !RecordFields(ar, p.People))
        return false;
    // IntroOutroState is read within 0 to 2, MailCount within 0 and OProfile::MAIL_COUNT, and
    // DiaryOpenMail as any number not below zero.
    if (!ar.Int(p.IntroOutroState, 0, 2) ||
        !FlagList(ar, std::array{&p.BabyBornEnabled, &p.KidGrowUpEnabled, &p.PirateArrived,
                                 &p.MerchantArrived}) ||
        !ar.Int(p.DiaryPage) || !ar.Int(p.MailCount, 0, OProfile::MAIL_COUNT) ||
        !ar.Int(p.DiaryOpenMail, 0, INT32_MAX) ||
        !FlagList(ar, std::array{&p.DiaryFadeIn, &p.MissionEnded, &p.SpecialWortexPresent}))
        return false;
    // Every MailSeen entry is written and read, whatever MailCount says.
    for (auto& seen : p.MailSeen)
        if (!ar.Flag(seen))
            return false;
    // Every queue place goes through QueuePlace, not only the first TavernQueueCount of them.
    for (auto& unit : p.TavernQueueUnits)
        if (!QueuePlace(ar, unit))
            return false;
    // The end word closes the section, so a load whose values ran out of step fails here.
    return ar.Word(PROFILE_END);
}

} // namespace

bool OProfile::sMerchantItem::SaveMissionDuring(OSaveWriter& out) const {
    return MerchantItemFields(out, *this);
}

bool OProfile::sMerchantItem::LoadMissionDuring(OSaveReader& in) {
    return MerchantItemFields(in, *this);
}

bool sResources::SaveMissionDuring(OSaveWriter& out) const {
    return ResourceFields(out, *this);
}

bool sResources::LoadMissionDuring(OSaveReader& in) {
    return ResourceFields(in, *this);
}

bool OProfile::sBuildings::SaveMissionDuring(OSaveWriter& out) const {
    return BuildingFields(out, *this);
}

bool OProfile::sBuildings::LoadMissionDuring(OSaveReader& in) {
    return BuildingFields(in, *this);
}

bool OProfile::sPeople::SaveMissionDuring(OSaveWriter& out) const {
    return PeopleFields(out, *this);
}

bool OProfile::sPeople::LoadMissionDuring(OSaveReader& in) {
    return PeopleFields(in, *this);
}

void OProfile::SaveMissionDuring(FILE* file) const {
    OSaveWriter out(file);
    // Saving goes through the same ProfileFields as loading, so both directions keep one order of
    // values.
    ProfileFields(out, *this);
}

void OProfile::LoadMissionDuring(FILE* file) {
    OSaveReader in(file);
    // LoadError is only set here, never cleared, so a failure from an earlier part stays reported.
    if (!ProfileFields(in, *this))
        LoadError = true;
}
