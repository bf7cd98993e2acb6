#include "OMiniGameIni.h"

#include "OFHelper.h"
#include "OIniReader.h"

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
    if (!ini.SetIni(gFH.MakeFullPath("minigame/minigame.ini")))
        return false;
    const char* section = "";
    auto Int = [&](const char* key, int defaultValue = 0) {
        return int(ini.getValue(section, key, defaultValue));
    };
    auto Float = [&](const char* key) { return ini.GetFloat(section, key, 0.0f); };

    section = "Farm";
    Farm.Box1x1 = Int("Box1x1");
    Farm.Box2x2 = Int("Box2x2");
    Farm.Box3x3 = Int("Box3x3");
    Farm.FullComplex = Int("FullComplex");
    Farm.FirstHouse = Int("FirstHouse");
    Farm.SecondHouse = Int("SecondHouse");
    Farm.ThirdHouse = Int("ThirdHouse");
    Farm.FourthHouse = Int("FourthHouse");
    Farm.FirstFarm = Int("FirstFarm");
    Farm.SecondFarm = Int("SecondFarm");
    Farm.ThirdFarm = Int("ThirdFarm");
    Farm.FourthFarm = Int("FourthFarm");

    section = "Goldmine";
    Goldmine.FurnaceBonus = Int("FurnaceBonus");
    Goldmine.HintTime = Int("HintTime", 1);

    section = "Sawmill";
    Sawmill.SetComplete = Int("SetComplete");
    Sawmill.MatchingBonus = Int("MatchingBonus");
    Sawmill.StonePerMillisecond = Int("StonePerMillisecond");
    Sawmill.Shuffle = Int("Shuffle");
    Sawmill.DataFiles = Int("DataFiles");
    Sawmill.SetClearedInTimeBonus = Int("SetClearedInTimeBonus");

    section = "Stonemine";
    Stonemine.DataFiles = Int("DataFiles");
    Stonemine.Whiterock_5_Gravity = Float("Whiterock_5_Gravity");
    Stonemine.Whiterock_10_Gravity = Float("Whiterock_10_Gravity");
    Stonemine.Whiterock_15_Gravity = Float("Whiterock_15_Gravity");
    Stonemine.Whiterock_20_Gravity = Float("Whiterock_20_Gravity");
    Stonemine.Rock_5_Gravity = Float("Rock_5_Gravity");
    Stonemine.Rock_10_Gravity = Float("Rock_10_Gravity");
    Stonemine.Rock_15_Gravity = Float("Rock_15_Gravity");
    Stonemine.Rock_20_Gravity = Float("Rock_20_Gravity");
    Stonemine.Rock_5_SpeedX = Float("Rock_5_SpeedX");
    Stonemine.Rock_10_SpeedX = Float("Rock_10_SpeedX");
    Stonemine.Rock_15_SpeedX = Float("Rock_15_SpeedX");
    Stonemine.Rock_20_SpeedX = Float("Rock_20_SpeedX");
    Stonemine.Whiterock_5_SpeedY = Float("Whiterock_5_SpeedY");
    Stonemine.Whiterock_10_SpeedY = Float("Whiterock_10_SpeedY");
    Stonemine.Whiterock_15_SpeedY = Float("Whiterock_15_SpeedY");
    Stonemine.Whiterock_20_SpeedY = Float("Whiterock_20_SpeedY");
    Stonemine.Rock_5_SpeedY = Float("Rock_5_SpeedY");
    Stonemine.Rock_10_SpeedY = Float("Rock_10_SpeedY");
    Stonemine.Rock_15_SpeedY = Float("Rock_15_SpeedY");
    Stonemine.Rock_20_SpeedY = Float("Rock_20_SpeedY");
    Stonemine.Rock_5_SpinSpeed = Float("Rock_5_SpinSpeed");
    Stonemine.Rock_10_SpinSpeed = Float("Rock_10_SpinSpeed");
    Stonemine.Rock_15_SpinSpeed = Float("Rock_15_SpinSpeed");
    Stonemine.Rock_20_SpinSpeed = Float("Rock_20_SpinSpeed");

    section = "Tavern";
    Tavern.Rawpizza = Int("Rawpizza");
    Tavern.Tomato = Int("Tomato");
    Tavern.Onion = Int("Onion");
    Tavern.Salami = Int("Salami");
    Tavern.Mushroom = Int("Mushroom");
    Tavern.Egg = Int("Egg");
    Tavern.Corn = Int("Corn");
    Tavern.Cheese = Int("Cheese");
    Tavern.Spices = Int("Spices");
    Tavern.Olive = Int("Olive");
    Tavern.Chili = Int("Chili");
    Tavern.HintTime = Int("HintTime");
    Tavern.EffectHintTime = Int("EffectHintTime");
    Tavern.PeopleFedBy1pizza = Int("PeopleFedBy1pizza");
    Tavern.PeelInitX = Int("PeelInitX");
    Tavern.PeelInitY = Int("PeelInitY");
    Tavern.PeelSpeedX = Float("PeelSpeedX");
    Tavern.PeelSpeedY = Float("PeelSpeedY");
    Tavern.PeelLimitTop = Int("PeelLimitTop");
    Tavern.PeelLimitBottom = Int("PeelLimitBottom");
    // A float that holds the written number itself, not thousandths.
    Tavern.PeelHold = float(Int("PeelHold"));
    Tavern.BakingTime = Int("BakingTime");

    section = "Watermill";
    Watermill.Match3 = Int("Match3");
    Watermill.NextLevel = Int("NextLevel");

    section = "Windmill";
    Windmill.Production = Int("Production");
    Windmill.BagFull = Int("BagFull");
    Windmill.BagFullBonus = Int("BagFullBonus");
    Windmill.RecyclerCooldown = Int("RecyclerCooldown");
    Windmill.RecyclerSpeedX = Float("RecyclerSpeedX");

    section = "Global";
    Global.Wand = Int("Wand");
    Global.RewardFlashCounter = Int("RewardFlashCounter");
    Global.RewardFlashOnTime = Int("RewardFlashOnTime");
    Global.RewardFlashOffTime = Int("RewardFlashOffTime");
    Global.RewardBlendSpeed = Float("RewardBlendSpeed");
    Global.HelpScreenBlendSpeed = Float("HelpScreenBlendSpeed");
    return true;
}
