-- The first island, the tutorial: the family's house becomes a farm, then a saw mill is built
-- (offered only once the farm stands). The mission is won once the saw mill stands; the word of
-- it waits for the kingdom view (the player may be in a mini-game then), and the mission ends
-- when that word is closed, so no mini-game is cut short. Only QZ is kept at the top level; a
-- continued mission runs this file again before QZ comes back.
QZ = QZ or {}
-- The objective still open (QZ.objective) is shown again in the first second of every run of
-- this file, and the strip hidden once none is (in the save as well): a continued mission shows
-- the last objective of its save by name, met or not.
local stripShown = false
local function showObjective(id)
  QZ.objective = id; stripShown = true
  _SetVariableBool("ShowObjectiveText", true); _ShowObjective(id)
end
local function hideStrip() stripShown = true; _SetVariableBool("ShowObjectiveText", false) end
function OnEverySecond()
  if not QZ.started then
    QZ.started = true
    _SetVariableBool("BabyBornEnabled", true); _SetVariableBool("KidGrowUpEnabled", true)
    _SetVariableBool("House01Enabled", true); _SetVariableBool("Farm01Enabled", true)
    _Build("House01", 100)                     -- a man and a woman move in at once
    showObjective("m01_obj_farm"); _CreateTimer("welcome", 0, 2)
    return
  end
  if not stripShown then
    if QZ.objective then showObjective(QZ.objective) else hideStrip() end
  end
  -- A dialog stops the kingdom's clock, so this second comes again only once it is closed.
  if QZ.won and event.GameState == "MainGame" then
    _ShowDialog("Won", "m01_won", "Zoverove", "OK")
  end
end
function OnTimerEnded_welcome() _ShowDialog("Welcome", "m01_welcome", "Zoverove", "OK") end
function OnDialogClosed_Welcome() _ShowWarning("m01_warn_build"); _Blink("BuildButton", true) end
function OnBuildMenuOpened() _Blink("BuildButton", false); _HideWarning() end
function OnBuildingCompleted_Farm01()
  _CompleteObjective("m01_obj_farm")
  _SetVariableBool("SawMillEnabled", true)
  showObjective("m01_obj_sawmill")
end
function OnBuildingCompleted_SawMill()
  _CompleteObjective("m01_obj_sawmill"); QZ.objective = nil; hideStrip(); QZ.won = true
end
function OnDialogClosed_Won() _EndMission() end
