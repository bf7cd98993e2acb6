-- Mission 2, the test bed: every building, both ships, the chest, the diary, a cutscene, the
-- screen saver, the intro and the outro. It checks itself as it goes: the first failed check
-- leaves its text in QZ.fail. QZ.step numbers the stages:
--   1 started      everything allowed and built, the intro's timer running
--   2 intro        the airship brings Zoverove
--   3 merchant     the merchant sails in; Yes opens the ship, leaving it sends the pirate
--   4 pirate       the pirate sails in; Refuse has a building taken
--   5 cure         the matching potion from the chest cures the building
--   6 mail         a mail waits in the diary, which opens at the mails
--   7 cutscene     the three pages of "m02_cut"
--   8 screensaver  the screen saver button blinks until the screen saver has come and gone
--   9 outro        the airship takes the characters away, and the mission ends
-- Only QZ survives a continue, and the top level runs again before it comes back: the top
-- level sets QZ up and defines functions, and does nothing else.
QZ = QZ or {}

local BUILDINGS = {"House01", "House02", "House03", "House04", "Farm01", "Farm02", "Farm03",
                   "Farm04", "SawMill", "WindMill", "WaterMill", "Tavern", "GoldMine", "StoneMine"}
local MINIGAMES = {"Farm", "SawMill", "WaterMill", "WindMill", "Tavern", "StoneMine", "GoldMine"}

-- Keeps the first failure only.
local function check(ok, text)
  if not ok and not QZ.fail then
    QZ.fail = text
    _Log("check failed: " .. text)
  end
end

local function stage(step, name)
  check(QZ.step == step - 1, "stage " .. name .. " after stage " .. tostring(QZ.step))
  QZ.step = step
  _Log("stage " .. step .. ": " .. name)
end

-- The fields every callback's event holds.
local function checkEvent(where)
  check(type(event) == "table", where .. ": no event")
  check(type(event.Time) == "number" and event.Time >= 0, where .. ": event.Time")
  check(event.GameState == "MainGame" or event.GameState == "MiniGame", where .. ": GameState")
  for _, key in ipairs({"Gold", "Stone", "Wood", "Meal", "Flour", "Water", "NumHouses",
                        "NumFarms", "ActiveTimers", "Adults", "NotHungryAdults"}) do
    check(type(event[key]) == "number" and event[key] >= 0, where .. ": event." .. key)
  end
end

local function start()
  QZ.started = true
  QZ.step = 0
  QZ.completed = {}
  QZ.count = {}
  stage(1, "started")
  checkEvent("OnEverySecond")
  check(event.NumHouses == 0 and event.NumFarms == 0, "buildings before the start")
  -- Arguments of the wrong type are refused as a Lua error.
  local ok, err = pcall(_Build, 5, 0)
  check(not ok and string.find(tostring(err), "bad argument", 1, true) ~= nil,
        "_Build took a number: " .. tostring(err))
  _ShowGUI(true)
  for _, name in ipairs({"BabyBornEnabled", "KidGrowUpEnabled", "House01Enabled",
                         "House02Enabled", "House03Enabled", "House04Enabled", "Farm01Enabled",
                         "Farm02Enabled", "Farm03Enabled", "Farm04Enabled", "WindMillEnabled",
                         "TavernEnabled", "WaterMillEnabled", "StoneMineEnabled",
                         "GoldMineEnabled", "SawMillEnabled", "PalaceEnabled",
                         "SpecialBuildingEnabled", "SpecialWortexEnabled"}) do
    _SetVariableBool(name, true)
  end
  for _, game in ipairs(MINIGAMES) do
    _ActivateMiniGame(game, true)
  end
  for _, button in ipairs({"DiaryButton", "BuildButton", "ScreenSaverButton", "GemButton",
                           "MainMenuButton"}) do
    _EnableButton(button, true)
  end
  -- A change of stock shows in the next callback's event: the first building's completion,
  -- which the order raises inside the call.
  QZ.stone = event.Stone + 5
  _ModifyResource("Stone", 5)
  for _, name in ipairs(BUILDINGS) do
    _Build(name, 100)
    check(QZ.completed[name], name .. " was not completed inside _Build")
  end
  _ShowMiniGameDialog("NoMiniGame", "m02_start", "Zoverove", "OK")
  _OldMail(0)
  _SetActiveDiaryPage("Notes")
  _ShowObjective("m02_obj_trade")
  _ShowBuildingArrow("Tavern", true)
  _CreateTimer("never", 0, 600)
  _CreateTimer("intro", 0, 1)
end

function OnEverySecond()
  if not QZ.started then
    start()
    return
  end
  if QZ.step == 5 and not _IsAnyPiratedBuilding() then
    -- The potion cured the building.
    _HideWarning()
    _Blink("GemButton", false)
    _CompleteObjective("m02_obj_cure")
    stage(6, "mail")
    _SendMail(1)
    _SetActiveDiaryPage("Mails")
    _ShowDiary()
  end
end

function OnTimerEnded_intro()
  checkEvent("OnTimerEnded_intro")
  check(event.NumHouses == 4 and event.NumFarms == 4, "houses and farms after the start")
  check(event.ActiveTimers == 1, "timers beside 'never': " .. tostring(event.ActiveTimers))
  _KillTimer("never")
  stage(2, "intro")
  _StartIntro()
end

function OnIntroNPCsArrived() QZ.introArrived = true end

function OnIntroEnded()
  check(QZ.introArrived, "the intro ended before its characters arrived")
  check(event.ActiveTimers == 0, "the killed timer still runs")
  _StartParticle("m02_sparkle", 400, 300)
  _ShowDialog("Start", "m02_start", "Zoverove", "Go")
end

function OnDialogClosed_Start()
  _StopParticle()
  _ShowBuildingArrow("Tavern", false)
  stage(3, "merchant")
  _CreateMerchant("Trader", "m02_merchant", 1)
end

function OnShipReachedPosition_Trader() QZ.traderArrived = true end

function OnDialogClosed_InternalMerchant() QZ.merchantYes = true end
function OnDialogClosed2ndButton_InternalMerchant() QZ.merchantLater = true end
function OnDialogClosed_Trader()
  check(QZ.merchantYes, "the merchant's Yes came without the internal merchant's")
end
-- Later: the merchant comes back.
function OnDialogClosed2ndButton_Trader() _CreateTimer("trader", 0, 2) end
function OnTimerEnded_trader() _CreateMerchant("Trader", "m02_merchant", 1) end

function OnEnteredMerchant()
  checkEvent("OnEnteredMerchant")
  QZ.flour = event.Flour
end

function OnExitMerchant()
  checkEvent("OnExitMerchant")
  check(QZ.flour ~= nil, "left the merchant without entering")
  _CompleteObjective("m02_obj_trade")
  stage(4, "pirate")
  _CreatePirate("Raider", "m02_pirate", 1, "Wood", 50)
  _PirateInfoRefresh("Wood", 40)
end

function OnShipReachedPosition_Raider() QZ.raiderArrived = true end

-- Pay: the pirate takes the wood and comes back for more.
function OnDialogClosed_Raider()
  _ModifyResource("Wood", -40)
  _CreateTimer("raider", 0, 2)
end
function OnTimerEnded_raider() _CreatePirate("Raider", "m02_pirate", 1, "Wood", 40) end

-- Refuse: the pirates take a building.
function OnDialogClosed2ndButton_Raider()
  check(not _IsAnyPiratedBuilding(), "a building was taken before the refusal")
  _PirateBuilding()
  check(_IsAnyPiratedBuilding(), "_PirateBuilding took no building")
  stage(5, "cure")
  _ShowObjective("m02_obj_cure")
  _ShowWarning("m02_warn_cure")
  _Blink("GemButton", true)
end

function OnChestOpened() QZ.count.chest = (QZ.count.chest or 0) + 1 end
function OnChestClosed() QZ.count.chestClosed = (QZ.count.chestClosed or 0) + 1 end
function OnChestClosedExit() QZ.count.chestExit = (QZ.count.chestExit or 0) + 1 end
function OnOrbUsed() QZ.count.orbs = (QZ.count.orbs or 0) + 1 end

function OnDiaryOpenedAtNotes() QZ.count.notes = (QZ.count.notes or 0) + 1 end
function OnDiaryOpenedAtMails() QZ.count.mails = (QZ.count.mails or 0) + 1 end

function OnDiaryClosed()
  if QZ.step ~= 6 then return end
  check((QZ.count.mails or 0) > 0, "the diary closed without showing the mails")
  stage(7, "cutscene")
  _StartCutscene("m02_cut", 3, 2)
end

function OnCutsceneEnded_m02_cut()
  stage(8, "screensaver")
  _EnableButton("ScreenSaverButton", true)
  _Blink("ScreenSaverButton", true)
end

function OnScreenSaverActivated()
  checkEvent("OnScreenSaverActivated")
  QZ.screenSaver = true
end

function OnScreenSaverDeactivated()
  if QZ.step ~= 8 then return end
  check(QZ.screenSaver, "the screen saver ended without starting")
  _Blink("ScreenSaverButton", false)
  stage(9, "outro")
  _StartOutro()
end

function OnOutroNPCsArrived() QZ.outroArrived = true end

function OnOutroEnded()
  check(QZ.outroArrived, "the outro ended before its characters arrived")
  check(QZ.step == 9, "the outro ended at stage " .. tostring(QZ.step))
  _EndMission()
end

function OnBuildMenuOpened() QZ.count.buildMenu = (QZ.count.buildMenu or 0) + 1 end
function OnBuildMenuClosed() QZ.count.buildMenuClosed = (QZ.count.buildMenuClosed or 0) + 1 end

-- Each building as it is completed; the first also checks the change of stock.
local function completed(name)
  return function()
    if QZ.stone then
      check(event.Stone == QZ.stone, "event.Stone " .. tostring(event.Stone) .. " after +5")
      QZ.stone = nil
    end
    QZ.completed[name] = true
  end
end
for _, name in ipairs(BUILDINGS) do
  _G["OnBuildingCompleted_" .. name] = completed(name)
end
for _, name in ipairs({"Palace", "Special", "Wortex"}) do
  _G["OnBuildingCompleted_" .. name] = completed(name)
end

function OnBabyBorn() QZ.count.babies = (QZ.count.babies or 0) + 1 end

for _, game in ipairs(MINIGAMES) do
  _G["OnMiniGameEnter_" .. game] = function()
    check(event.GameState == "MiniGame", "entered " .. game .. " in the kingdom view")
    _ShowMiniGameDialog("MiniGame" .. game, "m02_minigame", "Zoverove", "OK")
  end
  _G["OnMiniGameExit_" .. game] = function() QZ.count.miniGames = (QZ.count.miniGames or 0) + 1 end
end
-- The tavern: each pizza served and each guest it feeds.
function OnPizzaFinished() QZ.count.pizzas = (QZ.count.pizzas or 0) + 1 end
function OnOneManNoHungry() QZ.count.fed = (QZ.count.fed or 0) + 1 end
function OnBoxComplexCompleted() QZ.count.boxes = (QZ.count.boxes or 0) + 1 end
function OnSackCompleted() QZ.count.sacks = (QZ.count.sacks or 0) + 1 end
-- The stone mine: each white rock caught.
function OnStoneCaught() QZ.count.whiteRocks = (QZ.count.whiteRocks or 0) + 1 end
