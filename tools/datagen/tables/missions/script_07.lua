-- Mission 7, sails on the sea: a pirate ship calls once the greeting is read. Paying it wins;
-- refused, it comes back.
Mission.enabled = {"House01Enabled", "House03Enabled", "SawMillEnabled"}
Mission.built = {"House01", "SawMill"}
Mission.goals = {"m07_obj_pirates"}
local function sendPirates() _CreatePirate("Raider", "m07_pirate", 1, "Wood", 20) end
function Mission.Start() _ShowDialog("Start", "m07_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m07_won", "Zoverove", "OK") end
function OnDialogClosed_Start() sendPirates() end
function OnDialogClosed_Raider()
  _ModifyResource("Wood", -20)
  Mission.Met("m07_obj_pirates")
end
function OnDialogClosed2ndButton_Raider() _CreateTimer("raider", 0, 5) end
function OnTimerEnded_raider() sendPirates() end
