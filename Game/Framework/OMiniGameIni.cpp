/*
 * Fills the mini-game section records of gMiniGameIni from the mini-game settings file. Each
 * section has a constant table that pairs key names with member pointers. ReadSection walks a
 * table and, through std::visit, sends each field to the int or float overload of ReadKey, with
 * the value that field has in a default-built record as the fallback. Load sets the file first and
 * reads nothing if that fails, then reads the sections one by one; ClearVariables resets the
 * records to their initializers without opening the file.
 */
#include "OMiniGameIni.h"

#include "OFHelper.h"
#include "OIniReader.h"

#include <variant>

namespace {

using sFarm = OMiniGameIni::sFarm;
using sGoldmine = OMiniGameIni::sGoldmine;
using sSawmill = OMiniGameIni::sSawmill;
using sStonemine = OMiniGameIni::sStonemine;
using sTavern = OMiniGameIni::sTavern;
using sWatermill = OMiniGameIni::sWatermill;
using sWindmill = OMiniGameIni::sWindmill;
using sGlobal = OMiniGameIni::sGlobal;

// One key of a section and the field it fills. The field's type says how the written integer
// is read: an int as it stands, a float in thousandths.
template <class S> struct sKey {
    const char* name;
    // Which alternative the variant holds decides which ReadKey overload runs, so a field's
    // declared type alone chooses how its key is read, and a table entry needs no separate type
    // tag.
    std::variant<int S::*, float S::*> field;
};

// The keys of each section in the order of their fields.
constexpr sKey<sFarm> kFarm[] = {
    {"Box1x1", &sFarm::Box1x1},         {"Box2x2", &sFarm::Box2x2},
    {"Box3x3", &sFarm::Box3x3},         {"FullComplex", &sFarm::FullComplex},
    {"FirstHouse", &sFarm::FirstHouse}, {"SecondHouse", &sFarm::SecondHouse},
    {"ThirdHouse", &sFarm::ThirdHouse}, {"FourthHouse", &sFarm::FourthHouse},
    {"FirstFarm", &sFarm::FirstFarm},   {"SecondFarm", &sFarm::SecondFarm},
    {"ThirdFarm", &sFarm::ThirdFarm},   {"FourthFarm", &sFarm::FourthFarm},
};
// Listing a field in its table is all it takes for Load to read it; ReadSection touches only
// listed fields, so a field left out keeps whatever it held before Load.
constexpr sKey<sGoldmine> kGoldmine[] = {
    {"FurnaceBonus", &sGoldmine::FurnaceBonus},
    {"HintTime", &sGoldmine::HintTime},
};
constexpr sKey<sSawmill> kSawmill[] = {
    {"SetComplete", &sSawmill::SetComplete},
    {"MatchingBonus", &sSawmill::MatchingBonus},
    {"StonePerMillisecond", &sSawmill::StonePerMillisecond},
    {"Shuffle", &sSawmill::Shuffle},
    {"DataFiles", &sSawmill::DataFiles},
    {"SetClearedInTimeBonus", &sSawmill::SetClearedInTimeBonus},
};
constexpr sKey<sStonemine> kStonemine[] = {
    {"DataFiles", &sStonemine::DataFiles},
    {"Whiterock_5_Gravity", &sStonemine::Whiterock_5_Gravity},
    {"Whiterock_10_Gravity", &sStonemine::Whiterock_10_Gravity},
    {"Whiterock_15_Gravity", &sStonemine::Whiterock_15_Gravity},
    {"Whiterock_20_Gravity", &sStonemine::Whiterock_20_Gravity},
    {"Rock_5_Gravity", &sStonemine::Rock_5_Gravity},
    {"Rock_10_Gravity", &sStonemine::Rock_10_Gravity},
    {"Rock_15_Gravity", &sStonemine::Rock_15_Gravity},
    {"Rock_20_Gravity", &sStonemine::Rock_20_Gravity},
    {"Rock_5_SpeedX", &sStonemine::Rock_5_SpeedX},
    {"Rock_10_SpeedX", &sStonemine::Rock_10_SpeedX},
    {"Rock_15_SpeedX", &sStonemine::Rock_15_SpeedX},
    {"Rock_20_SpeedX", &sStonemine::Rock_20_SpeedX},
    {"Whiterock_5_SpeedY", &sStonemine::Whiterock_5_SpeedY},
    {"Whiterock_10_SpeedY", &sStonemine::Whiterock_10_SpeedY},
    {"Whiterock_15_SpeedY", &sStonemine::Whiterock_15_SpeedY},
    {"Whiterock_20_SpeedY", &sStonemine::Whiterock_20_SpeedY},
    {"Rock_5_SpeedY", &sStonemine::Rock_5_SpeedY},
    {"Rock_10_SpeedY", &sStonemine::Rock_10_SpeedY},
    {"Rock_15_SpeedY", &sStonemine::Rock_15_SpeedY},
    {"Rock_20_SpeedY", &sStonemine::Rock_20_SpeedY},
    {"Rock_5_SpinSpeed", &sStonemine::Rock_5_SpinSpeed},
    {"Rock_10_SpinSpeed", &sStonemine::Rock_10_SpinSpeed},
    {"Rock_15_SpinSpeed", &sStonemine::Rock_15_SpinSpeed},
    {"Rock_20_SpinSpeed", &sStonemine::Rock_20_SpinSpeed},
};
// PeelHold is not in this table: Load reads it on its own after this section, so it never goes
// through the float overload.
constexpr sKey<sTavern> kTavern[] = {
    {"Rawpizza", &sTavern::Rawpizza},
    {"Tomato", &sTavern::Tomato},
    {"Onion", &sTavern::Onion},
    {"Salami", &sTavern::Salami},
    {"Mushroom", &sTavern::Mushroom},
    {"Egg", &sTavern::Egg},
    {"Corn", &sTavern::Corn},
    {"Cheese", &sTavern::Cheese},
    {"Spices", &sTavern::Spices},
    {"Olive", &sTavern::Olive},
    {"Chili", &sTavern::Chili},
    {"HintTime", &sTavern::HintTime},
    {"EffectHintTime", &sTavern::EffectHintTime},
    {"PeopleFedBy1pizza", &sTavern::PeopleFedBy1pizza},
    {"PeelInitX", &sTavern::PeelInitX},
    {"PeelInitY", &sTavern::PeelInitY},
    {"PeelSpeedX", &sTavern::PeelSpeedX},
    {"PeelSpeedY", &sTavern::PeelSpeedY},
    {"PeelLimitTop", &sTavern::PeelLimitTop},
    {"PeelLimitBottom", &sTavern::PeelLimitBottom},
    {"BakingTime", &sTavern::BakingTime},
};
constexpr sKey<sWatermill> kWatermill[] = {
    {"Match3", &sWatermill::Match3},
    {"NextLevel", &sWatermill::NextLevel},
};
constexpr sKey<sWindmill> kWindmill[] = {
    {"Production", &sWindmill::Production},
    {"BagFull", &sWindmill::BagFull},
    {"BagFullBonus", &sWindmill::BagFullBonus},
    {"RecyclerCooldown", &sWindmill::RecyclerCooldown},
    {"RecyclerSpeedX", &sWindmill::RecyclerSpeedX},
};
constexpr sKey<sGlobal> kGlobal[] = {
    {"Wand", &sGlobal::Wand},
    {"RewardFlashCounter", &sGlobal::RewardFlashCounter},
    {"RewardFlashOnTime", &sGlobal::RewardFlashOnTime},
    {"RewardFlashOffTime", &sGlobal::RewardFlashOffTime},
    {"RewardBlendSpeed", &sGlobal::RewardBlendSpeed},
    {"HelpScreenBlendSpeed", &sGlobal::HelpScreenBlendSpeed},
};

// The default passed in is the field's initializer, so a missing key yields that value, e.g. 1 for
// Goldmine.HintTime and 0 for the others.
void ReadKey(OIniReader& ini, const char* section, const char* name, int& value, int initial) {
    value = int(ini.getValue(section, name, initial));
}

void ReadKey(OIniReader& ini, const char* section, const char* name, float& value, float initial) {
    value = ini.GetFloat(section, name, initial);
}

// Reads every key of a section into its record; a key the file lacks takes the record's
// default, whatever the field held before.
template <class S, size_t N>
void ReadSection(OIniReader& ini, const char* section, S& values, const sKey<S> (&keys)[N]) {
    // One value-initialized record per section type, built once: its fields hold the member
    // initializers, so defaults.*field is what ClearVariables would give that field.
    static constexpr S defaults{};
    for (const sKey<S>& key : keys) {
        // The lambda's parameter takes whichever member pointer the variant holds, so
        // values.*field and defaults.*field share one type and overload resolution picks the
        // matching ReadKey.
        std::visit(
            [&](auto field) { ReadKey(ini, section, key.name, values.*field, defaults.*field); },
            key.field);
    }
}

} // namespace

// Assigning {} applies each record's member initializers again, so this reset and ReadSection's
// fallbacks always agree.
void OMiniGameIni::ClearVariables() {
    Farm = {};
    Goldmine = {};
    Sawmill = {};
    Stonemine = {};
    Tavern = {};
    Watermill = {};
    Windmill = {};
    Global = {};
}

bool OMiniGameIni::Load() {
    OIniReader ini;
    // When the file cannot be set, every record keeps what it held, whether its initializers or
    // the values of an earlier Load.
    if (!ini.SetIni(gFH.MakeFullPath("minigame/minigame.ini")))
        return false;
    // These tables, with PeelHold below, cover every field of every record, so after a successful
    // Load each value comes from the file or from its initializer, never from before.
    ReadSection(ini, "Farm", Farm, kFarm);
    ReadSection(ini, "Goldmine", Goldmine, kGoldmine);
    ReadSection(ini, "Sawmill", Sawmill, kSawmill);
    ReadSection(ini, "Stonemine", Stonemine, kStonemine);
    // PeelHold is read after this section with getValue: its initializer goes in as a long
    // default, and the whole number returned becomes the float, bypassing GetFloat.
    ReadSection(ini, "Tavern", Tavern, kTavern);
    // The one float written as it is: milliseconds, not thousandths.
    Tavern.PeelHold = float(ini.getValue("Tavern", "PeelHold", long(sTavern{}.PeelHold)));
    ReadSection(ini, "Watermill", Watermill, kWatermill);
    ReadSection(ini, "Windmill", Windmill, kWindmill);
    ReadSection(ini, "Global", Global, kGlobal);
    return true;
}
