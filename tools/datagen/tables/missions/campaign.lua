-- The frame the small missions of the campaign (03 to 14) share; the data generator puts the
-- mission's own part after it. That part fills Mission: the flags it enables, the buildings it
-- builds at once, its objectives in the order they are to be met, the building each objective
-- is about (arrows: the arrow over it shows while that objective is on the strip), Start (after
-- the objectives are shown) and Won (the word of victory, a dialog named "Won"), and defines its
-- own callbacks, which call Mission.Met. The mission is won once every objective is met; the word
-- of it waits for the kingdom view (the player may be in a mini-game then) and closing it ends
-- the mission, so no mini-game is cut short. Only QZ is kept at the top level; a continued
-- mission runs this file again before QZ comes back.
QZ = QZ or {}
local Mission = {enabled = {}, built = {}, goals = {}, arrows = {}}

-- The strip under the kingdom shows one objective: the first one still open, with the arrow over
-- its building; with none open (the mission won) it is hidden, in the save as well. Completing
-- any objective empties it, and a continued mission shows the last objective by name (one met
-- long ago, or every one met), so the strip is set again after each objective met and once in
-- every run of this file.
local stripShown = false
local function pointAt(id, show)
  if Mission.arrows[id] then _ShowBuildingArrow(Mission.arrows[id], show) end
end
-- Shows the first objective still open; false when every one is met.
local function showOpenObjective()
  stripShown = true
  for _, id in ipairs(Mission.goals) do
    if not QZ.met[id] then
      _SetVariableBool("ShowObjectiveText", true)
      _ShowObjective(id)
      pointAt(id, true)
      return true
    end
  end
  _SetVariableBool("ShowObjectiveText", false)
  return false
end

-- Completes an objective once; the last one wins the mission.
function Mission.Met(id)
  if QZ.met[id] then return end
  QZ.met[id] = true
  _CompleteObjective(id)
  pointAt(id, false)
  if not showOpenObjective() then QZ.won = true end
end

-- The buildings the player may still order: those the mission enables, less those built at
-- the start and those ordered since. With none left the build menu is empty, and a word says
-- why while it is open.
local BUILDINGS = {"House01", "House02", "House03", "House04", "Farm01", "Farm02", "Farm03",
                   "Farm04", "SawMill", "WindMill", "WaterMill", "Tavern", "GoldMine", "StoneMine"}
for _, name in ipairs(BUILDINGS) do
  _G["OnBuildingStarted_" .. name] = function()
    QZ.ordered = QZ.ordered or {}
    QZ.ordered[name] = true
  end
end
local function nothingToBuild()
  for _, flag in ipairs(Mission.enabled) do
    local name = string.match(flag, "^(%w+)Enabled$")
    if name and not (QZ.ordered or {})[name] then return false end
  end
  return true
end
function OnBuildMenuOpened()
  if nothingToBuild() then
    QZ.nothingToBuild = true
    _ShowWarning("msg_nothing_to_build")
  end
end
function OnBuildMenuClosed()
  if QZ.nothingToBuild then
    QZ.nothingToBuild = nil
    _HideWarning()
  end
end

function OnEverySecond()
  if not QZ.started then
    QZ.started = true
    QZ.met = {}
    QZ.ordered = {}
    for _, name in ipairs(Mission.enabled) do
      _SetVariableBool(name, true)
    end
    for _, name in ipairs(Mission.built) do
      QZ.ordered[name] = true
      _Build(name, 100)
    end
    -- Every objective in the diary from the start; the first one on the strip.
    for i = #Mission.goals, 2, -1 do
      _ShowObjective(Mission.goals[i])
    end
    showOpenObjective()
    Mission.Start()
    return
  end
  if not stripShown then showOpenObjective() end
  if Mission.EverySecond then Mission.EverySecond() end
  -- A dialog stops the kingdom's clock, so this second comes again only once it is closed.
  if QZ.won and event.GameState == "MainGame" then Mission.Won() end
end
function OnDialogClosed_Won() _EndMission() end
