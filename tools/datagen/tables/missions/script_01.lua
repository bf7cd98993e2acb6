QZ = QZ or {}
function OnEverySecond()
  if QZ.started then return end
  QZ.started = true
  _SetVariableBool("BabyBornEnabled", true); _SetVariableBool("KidGrowUpEnabled", true)
  _SetVariableBool("House01Enabled", true); _SetVariableBool("Farm01Enabled", true)
  _SetVariableBool("SawMillEnabled", true)
  _Build("House01", 100)                       -- a man and a woman move in at once
  _ShowObjective("m01_obj_farm"); _CreateTimer("welcome", 0, 2)
end
function OnTimerEnded_welcome() _ShowDialog("Welcome", "m01_welcome", "Zoverove", "OK") end
function OnDialogClosed_Welcome() _ShowWarning("m01_warn_build"); _Blink("BuildButton", true) end
function OnBuildMenuOpened() _Blink("BuildButton", false); _HideWarning() end
function OnBuildingCompleted_Farm01() _CompleteObjective("m01_obj_farm"); _ShowObjective("m01_obj_sawmill") end
function OnBuildingCompleted_SawMill() _CompleteObjective("m01_obj_sawmill"); _CreateTimer("finish", 0, 3) end
function OnTimerEnded_finish() _EndMission() end
