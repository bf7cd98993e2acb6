-- Mission 2, the test bed: every building, both ships, the chest, the diary, a cutscene, the
-- screen saver, the intro and the outro. It checks itself as it goes: the first failed check
-- leaves its text in QZ.fail. QZ.step numbers the stages:
--   1 started      everything allowed and built, the intro's timer running
--   2 intro        the airship brings Zoverove
--   3 merchant     the merchant sails in; Yes opens the ship, leaving it sends the pirates
--   4 pirate       the pirates sail in. Paid, they sail off with the wood and come back once for
--                  more; Refuse has a building taken
--   5 cure / paid  a building taken waits for its potion: from the chest, or from the merchant,
--                  who calls with potions every half minute while it may be missing and never
--                  once it is cured; a potion that does not fit is said; paid twice, the pirates
--                  leave for good
--   6 mail         a mail waits in the diary, which opens at the mails
--   7 cutscene     the three pages of "m02_cut"
--   8 screensaver  the screen saver button blinks until the screen saver has come and gone
--   9 outro        the airship takes the characters away; the word of victory follows, and
--                  closing it ends the mission
-- Every stage has its objective on the strip under the kingdom; the first one says what the
-- player waits for, since nothing can be done while the airship lands. Only QZ survives a
-- continue, and the top level runs again before it comes back: the top level sets QZ up, holds
-- the merchant's prices and defines functions, and does nothing else.
QZ = QZ or {}

-- What merchant 1, the one this island sends, charges: the prices the game makes of
-- "missions/merchant.ini", each orb's in the resource of its own, and the price of a raw good.
-- No script reads that file: the data generator writes this table from the rows that write the
-- file (the row of this script in missions.tbl), and a test of the sample data checks it
-- against the game's own pricing of the file.
MERCHANT = ${MERCHANT}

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

-- The strip shows the objective still open, kept in QZ.objective, and is hidden while none is.
-- A continued mission shows the last objective of its save by name, which may be one met long
-- ago (or every one met, the mission won), so the strip is set again in the first second of
-- every run of this file.
local stripShown = false
local function showObjective(id)
  QZ.objective = id
  stripShown = true
  _SetVariableBool("ShowObjectiveText", true)
  _ShowObjective(id)
end
local function completeObjective(id)
  if QZ.objective == id then QZ.objective = nil end
  _CompleteObjective(id)
end
-- No objective open: the strip stays hidden, in the save as well.
local function hideStrip()
  stripShown = true
  _SetVariableBool("ShowObjectiveText", false)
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
  showObjective("m02_obj_guest")
  _CreateTimer("never", 0, 600)
  _CreateTimer("intro", 0, 1)
end

-- The script sees nothing of the chest; it judges a visit to the merchant from the stock on
-- boarding and on leaving, by what he charges (MERCHANT). He sold a potion only when nothing
-- else can have been paid: no stock rose (goods and the scroll's gift raise one), and the fall
-- of the resource that pays for potions is made up by potions alone, or by potions with orbs of
-- that resource, never by orbs alone; an orb bought alone, or the scroll, whose gift may land in
-- any resource, leaves the potion possibly missing. QZ.potionBought: since the building was
-- taken, a visit sold a potion and none tried since failed to free it. Only then does the
-- script take the potion to be in the chest: the warning sends the player there and the
-- merchant stays away, however the chest is opened and closed. What was bought before the
-- pirates came counts for nothing. The order in which he ranks the resources he takes (PAID_IN)
-- and the cap of a counter (LIMIT) are his shop's: a test of the sample data plays visits with
-- the game's shop and checks the script's judgement of them.
local PAID_IN = {"Wood", "Stone", "Gold", "Meal"}
local SOLD = {"Gold", "Stone", "Wood", "Meal", "Flour"}
-- The most a counter holds: the merchant's figures bring a counter above it back to it.
local LIMIT = 9999
local function counters()
  local now = {}
  for _, name in ipairs(SOLD) do now[name] = event[name] end
  return now
end
local function anyRose(before)
  for _, name in ipairs(SOLD) do
    if event[name] > before[name] then return true end
  end
  return false
end
-- The largest of the resources he takes on boarding (but except), equal ones in PAID_IN's
-- order: the largest pays for potions and goods, the next one for the scroll.
local function largest(stock, except)
  local best
  for _, name in ipairs(PAID_IN) do
    if name ~= except and (not best or stock[name] > stock[best]) then best = name end
  end
  return best
end
-- What may be paid in a resource besides the scroll: the potions when it pays for them, and
-- the orbs of that resource, one of each.
local function itemsPaidIn(resource, paying)
  local items = {}
  if resource == paying then
    for _, price in ipairs(MERCHANT.potions) do items[#items + 1] = {price, true} end
  end
  for _, orb in ipairs(MERCHANT.orbs) do
    if orb[1] == resource then items[#items + 1] = {orb[2], false} end
  end
  return items
end
-- Whether amount is made up by some of the items with a potion among them, and whether by some
-- without one; goods, when given, is the price of a raw good, which may come in any number.
local function madeUpBy(amount, items, goods)
  local withPotion, without = false, false
  local function try(i, left, potion)
    if left < 0 then return end
    if i > #items then
      if left == 0 or (goods and left % goods == 0) then
        if potion then withPotion = true else without = true end
      end
      return
    end
    try(i + 1, left, potion)
    try(i + 1, left - items[i][1], potion or items[i][2])
  end
  try(1, amount, false)
  return withPotion, without
end
-- A raw good bought leaves no trace but its price when its counter stood at the limit on
-- boarding; every good but the paying resource is on sale.
local function goodsUnseen(before, paying)
  for _, name in ipairs(SOLD) do
    if name ~= paying and before[name] >= LIMIT then return true end
  end
  return false
end
local function soldAPotion(before)
  if not before then return false end
  if anyRose(before) then return false end
  local paying = largest(before)
  -- The scroll may have been bought, its gift landing in the paying resource: unsure.
  local scroll = largest(before, paying)
  local scrollFall = before[scroll] - event[scroll]
  local _, scrollPaid = madeUpBy(scrollFall - MERCHANT.scroll, itemsPaidIn(scroll, paying))
  if scrollPaid then return false end
  local goods = goodsUnseen(before, paying) and MERCHANT.goods or nil
  local potion, other = madeUpBy(before[paying] - event[paying], itemsPaidIn(paying, paying), goods)
  return potion and not other
end

-- Potions are wanted while a building is taken and its potion may be missing.
local function potionsWanted()
  return QZ.step == 5 and _IsAnyPiratedBuilding() and not QZ.potionBought
end
-- Where the warning sends the player for the potion.
local function potionWarning()
  if QZ.potionBought then
    _ShowWarning("m02_warn_cure")
  else
    _ShowWarning("m02_warn_buy_potion")
  end
end
-- Every half minute while a building is taken he sails in with potions if they are wanted; the
-- half minute starts again as he leaves, so a ship that has called is out of sight before it
-- sails again.
local HALF_MINUTE = 30
local function potionsInHalfAMinute() _CreateTimer("potions", 0, HALF_MINUTE) end
-- The merchant is wanted for the trade, and for potions.
local function merchantWanted()
  return QZ.step == 3 or potionsWanted()
end
-- While potions are wanted, he comes with them. QZ.merchantSailing: his ship is on its way.
local function merchantSails()
  QZ.merchantSailing = true
  if QZ.step == 5 then
    _CreateMerchant("Trader", "m02_merchant_potions", MERCHANT.number)
  else
    _CreateMerchant("Trader", "m02_merchant", MERCHANT.number)
  end
end
-- The pirates' demand; paying takes what they asked.
local function sendPirates(amount)
  QZ.demand = amount
  _CreatePirate("Raider", "m02_pirate", 1, "Wood", amount + 10)
  _PirateInfoRefresh("Wood", amount)
end

-- The building is cured, or the pirates were paid off: on to the mail. A merchant on his way
-- with potions no longer calls: sent again while his ship sails, the island's one merchant ship
-- is not sent twice, and the world lets it sail on past the island.
local function piratesGone()
  if QZ.merchantSailing then
    QZ.merchantSailing = nil
    _CreateMerchant("Trader", "m02_merchant", MERCHANT.number)
  end
  QZ.merchantSent = nil
  QZ.potionBought = nil
  QZ.potionTried = nil
  _HideWarning()
  _Blink("GemButton", false)
  if QZ.objective == "m02_obj_cure" then completeObjective("m02_obj_cure") end
  stage(6, "mail")
  showObjective("m02_obj_mail")
  _SendMail(1)
  _SetActiveDiaryPage("Mails")
  _ShowDiary()
end

function OnEverySecond()
  if not QZ.started then
    start()
    return
  end
  if not stripShown then
    if QZ.objective then showObjective(QZ.objective) else hideStrip() end
  end
  if QZ.step == 5 then
    if not _IsAnyPiratedBuilding() then
      piratesGone()
    elseif QZ.potionTried then
      -- A potion was taken from the chest and the building is still taken: it did not fit (the
      -- game gave it back into the chest), and the one of the mark may be missing after all.
      QZ.potionTried = nil
      QZ.potionBought = nil
      _ShowWarning("m02_warn_wrong_potion")
    end
  end
  -- A dialog stops the kingdom's clock, so this second comes again only once it is closed.
  if QZ.won and event.GameState == "MainGame" then
    _ShowDialog("Won", "m02_won", "Zoverove", "OK")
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
  completeObjective("m02_obj_guest")
  _StartParticle("m02_sparkle", 400, 300)
  _ShowDialog("Start", "m02_start", "Zoverove", "Go")
end

function OnDialogClosed_Start()
  _StopParticle()
  -- A save made while an arrow stood over the tavern during the wait keeps it: hidden here.
  _ShowBuildingArrow("Tavern", false)
  stage(3, "merchant")
  showObjective("m02_obj_trade")
  -- The first visit at once: his ship waits beyond the edge.
  QZ.merchantSent = true
  merchantSails()
end

-- He calls out what is wanted now: a building cured since he was sent makes him call with his
-- goods, never about potions (sent again as he arrives, his ship still sails and is not sent
-- twice; only his words change).
function OnShipReachedPosition_Trader()
  QZ.traderArrived = true
  QZ.merchantSailing = nil
  if not merchantWanted() then _CreateMerchant("Trader", "m02_merchant", MERCHANT.number) end
end

function OnDialogClosed_InternalMerchant() QZ.merchantYes = true end
function OnDialogClosed2ndButton_InternalMerchant() QZ.merchantLater = true end
function OnDialogClosed_Trader()
  check(QZ.merchantYes, "the merchant's Yes came without the internal merchant's")
end
-- Later: for the trade he comes back once his ship has sailed out of sight; with potions, after
-- the usual half minute.
function OnDialogClosed2ndButton_Trader()
  if QZ.step == 3 then
    _CreateTimer("trader", 0, 5)
    return
  end
  QZ.merchantSent = nil
  if potionsWanted() then potionsInHalfAMinute() end
end
function OnTimerEnded_trader()
  if merchantWanted() then
    merchantSails()
  else
    QZ.merchantSent = nil
  end
end

function OnEnteredMerchant()
  checkEvent("OnEnteredMerchant")
  QZ.flour = event.Flour
  QZ.aboard = counters()
end

function OnExitMerchant()
  checkEvent("OnExitMerchant")
  check(QZ.flour ~= nil, "left the merchant without entering")
  QZ.merchantSent = nil
  local potion = soldAPotion(QZ.aboard)
  QZ.aboard = nil
  -- Back with a potion, the player is sent to the chest; without one, he comes again.
  if QZ.step == 5 and _IsAnyPiratedBuilding() then
    if potion then QZ.potionBought = true end
    potionWarning()
    potionsInHalfAMinute()
  end
  if QZ.step ~= 3 then return end
  completeObjective("m02_obj_trade")
  stage(4, "pirate")
  showObjective("m02_obj_pirates")
  sendPirates(40)
end

function OnShipReachedPosition_Raider()
  QZ.raiderArrived = true
  _HideWarning()
end

-- Pay: the pirates take the wood and come back once for more (once their ship has sailed out
-- of sight); paid again, they leave for good.
function OnDialogClosed_Raider()
  if QZ.step ~= 4 then return end
  _ModifyResource("Wood", -QZ.demand)
  QZ.paid = (QZ.paid or 0) + 1
  if QZ.paid == 1 then
    _ShowWarning("m02_warn_paid")
    _CreateTimer("raider", 0, 5)
    return
  end
  completeObjective("m02_obj_pirates")
  stage(5, "paid")
  _ShowDialog("Paid", "m02_paid", "Zoverove", "OK")
end
function OnTimerEnded_raider() sendPirates(80) end

-- Refuse: the pirates take a building. The chest's potion of its mark cures it.
function OnDialogClosed2ndButton_Raider()
  if QZ.step ~= 4 then return end
  check(not _IsAnyPiratedBuilding(), "a building was taken before the refusal")
  _PirateBuilding()
  check(_IsAnyPiratedBuilding(), "_PirateBuilding took no building")
  completeObjective("m02_obj_pirates")
  stage(5, "cure")
  showObjective("m02_obj_cure")
  QZ.potionBought = nil
  potionWarning()
  _Blink("GemButton", true)
  potionsInHalfAMinute()
end
function OnTimerEnded_potions()
  if QZ.step ~= 5 or not _IsAnyPiratedBuilding() then return end
  if potionsWanted() and not QZ.merchantSent then
    QZ.merchantSent = true
    merchantSails()
  end
  potionsInHalfAMinute()
end

function OnChestOpened() QZ.count.chest = (QZ.count.chest or 0) + 1 end
-- A potion or orb taken from the chest (a mini-game's help screen raises this too).
function OnChestClosed()
  QZ.count.chestClosed = (QZ.count.chestClosed or 0) + 1
  if QZ.step == 5 and event.GameState == "MainGame" then QZ.potionTried = true end
end
-- Left empty-handed: the player may have looked only, so this says nothing of the potion.
function OnChestClosedExit() QZ.count.chestExit = (QZ.count.chestExit or 0) + 1 end
function OnOrbUsed()
  QZ.count.orbs = (QZ.count.orbs or 0) + 1
  QZ.potionTried = nil
end

function OnDiaryOpenedAtNotes() QZ.count.notes = (QZ.count.notes or 0) + 1 end
function OnDiaryOpenedAtMails() QZ.count.mails = (QZ.count.mails or 0) + 1 end

function OnDiaryClosed()
  if QZ.step ~= 6 then return end
  check((QZ.count.mails or 0) > 0, "the diary closed without showing the mails")
  completeObjective("m02_obj_mail")
  stage(7, "cutscene")
  showObjective("m02_obj_cutscene")
  _StartCutscene("m02_cut", 3, 2)
end

function OnCutsceneEnded_m02_cut()
  completeObjective("m02_obj_cutscene")
  stage(8, "screensaver")
  showObjective("m02_obj_rest")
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
  completeObjective("m02_obj_rest")
  stage(9, "outro")
  showObjective("m02_obj_farewell")
  _StartOutro()
end

function OnOutroNPCsArrived() QZ.outroArrived = true end

-- The word of victory waits for the kingdom view (see OnEverySecond); closing it ends the
-- mission.
function OnOutroEnded()
  check(QZ.outroArrived, "the outro ended before its characters arrived")
  check(QZ.step == 9, "the outro ended at stage " .. tostring(QZ.step))
  completeObjective("m02_obj_farewell")
  hideStrip()
  QZ.won = true
end
function OnDialogClosed_Won() _EndMission() end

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
