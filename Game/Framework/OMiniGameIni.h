#pragma once
// Every tuning value of the seven mini-games and their reward text, read once from
// "minigame/minigame.ini" by the loading screen (gMiniGameIni). The mini-games read the values
// here each time they need them; nothing copies them.
//
// Each member record is one section of the file and each field is named after its key.
// Integers are written as they are; floats are written in thousandths (1500 reads as 1.5).
// The fields' initial values are the defaults: ClearVariables restores them and Load gives them
// to the keys the file lacks.
//
// It lives with the framework because it is one of the program's singletons, built in their
// fixed order, and the loading screen below the mini-games fills it.

class OMiniGameIni {
public:
    struct sFarm {
        int Box1x1 = 0; // meal for a closed crate of each size, before the multiplier
        int Box2x2 = 0;
        int Box3x3 = 0;
        int FullComplex = 0; // bonus meal for a completed crate group
        int FirstHouse = 0;  // summands of the meal multiplier per counted house
        int SecondHouse = 0;
        int ThirdHouse = 0;
        int FourthHouse = 0;
        int FirstFarm = 0; // summands of the meal multiplier per watered farm
        int SecondFarm = 0;
        int ThirdFarm = 0;
        int FourthFarm = 0;
    };
    struct sGoldmine {
        int FurnaceBonus = 0;
        int HintTime = 1; // seconds without a move before a hint
    };
    struct sSawmill {
        int SetComplete = 0;
        int MatchingBonus = 0;
        int StonePerMillisecond = 0;
        int Shuffle = 0;
        int DataFiles = 0; // level files "minigame/sawmill/%04d.dat" to choose from
        int SetClearedInTimeBonus = 0;
    };
    struct sStonemine {
        int DataFiles = 0; // level files "minigame/stonemine/%04d.dat" to choose from
        float Whiterock_5_Gravity = 0;
        float Whiterock_10_Gravity = 0;
        float Whiterock_15_Gravity = 0;
        float Whiterock_20_Gravity = 0;
        float Rock_5_Gravity = 0;
        float Rock_10_Gravity = 0;
        float Rock_15_Gravity = 0;
        float Rock_20_Gravity = 0;
        float Rock_5_SpeedX = 0;
        float Rock_10_SpeedX = 0;
        float Rock_15_SpeedX = 0;
        float Rock_20_SpeedX = 0;
        float Whiterock_5_SpeedY = 0;
        float Whiterock_10_SpeedY = 0;
        float Whiterock_15_SpeedY = 0;
        float Whiterock_20_SpeedY = 0;
        float Rock_5_SpeedY = 0;
        float Rock_10_SpeedY = 0;
        float Rock_15_SpeedY = 0;
        float Rock_20_SpeedY = 0;
        float Rock_5_SpinSpeed = 0;
        float Rock_10_SpinSpeed = 0;
        float Rock_15_SpinSpeed = 0;
        float Rock_20_SpinSpeed = 0;
    };
    struct sTavern {
        int Rawpizza = 0; // the ingredient values are read but used by nothing
        int Tomato = 0;
        int Onion = 0;
        int Salami = 0;
        int Mushroom = 0;
        int Egg = 0;
        int Corn = 0;
        int Cheese = 0;
        int Spices = 0;
        int Olive = 0;
        int Chili = 0;
        int HintTime = 0;       // milliseconds without progress before the hint
        int EffectHintTime = 0; // milliseconds between repeats of the hint effect
        int PeopleFedBy1pizza = 0;
        int PeelInitX = 0;
        int PeelInitY = 0;
        float PeelSpeedX = 0;
        float PeelSpeedY = 0;
        int PeelLimitTop = 0;
        int PeelLimitBottom = 0;
        float PeelHold = 0; // milliseconds, written as they are (not in thousandths)
        int BakingTime = 0; // milliseconds
    };
    struct sWatermill {
        int Match3 = 0; // read but used by nothing
        int NextLevel = 0;
    };
    struct sWindmill {
        int Production = 0;
        int BagFull = 0;
        int BagFullBonus = 0;
        int RecyclerCooldown = 0; // read but used by nothing
        float RecyclerSpeedX = 0;
    };
    struct sGlobal {
        int Wand = 0; // read but used by nothing
        int RewardFlashCounter = 0;
        int RewardFlashOnTime = 0;  // steps
        int RewardFlashOffTime = 0; // steps
        float RewardBlendSpeed = 0;
        float HelpScreenBlendSpeed = 0; // read but used by nothing
    };

    OMiniGameIni() { ClearVariables(); }
    virtual ~OMiniGameIni() = default;

    // Every value 0 except the gold mine's HintTime, which is 1.
    void ClearVariables();
    // Reads every key of the file; a key the file lacks takes its default. False, with the
    // values untouched, when the file cannot be read.
    bool Load();

    sFarm Farm;
    sGoldmine Goldmine;
    sSawmill Sawmill;
    sStonemine Stonemine;
    sTavern Tavern;
    sWatermill Watermill;
    sWindmill Windmill;
    sGlobal Global;
};

extern OMiniGameIni gMiniGameIni;
