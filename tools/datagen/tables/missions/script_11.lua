-- Mission 11, a gift of magic: an orb lies in the chest; used on the saw mill, it wins. An orb
-- that no building took goes back into the chest: a warning says so, and the chest's button
-- blinks again.
Mission.enabled = {"House01Enabled", "SawMillEnabled", "GoldMineEnabled", "Orb02"}
Mission.built = {"House01", "SawMill"}
Mission.goals = {"m11_obj_orb"}
Mission.arrows = {m11_obj_orb = "SawMill"}
function Mission.Start()
  _EnableButton("GemButton", true)
  _Blink("GemButton", true)
  _ShowDialog("Start", "m11_start", "Zoverove", "OK")
end
function Mission.Won() _ShowDialog("Won", "m11_won", "Zoverove", "OK") end
function OnChestOpened() _Blink("GemButton", false) end
-- An orb taken out (a mini-game's help screen raises this too).
function OnChestClosed()
  if event.GameState == "MainGame" then QZ.orbTaken = true end
end
function OnOrbUsed()
  QZ.orbTaken = nil
  _HideWarning()
  Mission.Met("m11_obj_orb")
end
function Mission.EverySecond()
  if QZ.orbTaken then
    QZ.orbTaken = nil
    _ShowWarning("m11_warn_orb")
    _Blink("GemButton", true)
  end
end
