-- Mission 11, a gift of magic: an orb lies in the chest; used on the saw mill, it wins.
Mission.enabled = {"House01Enabled", "SawMillEnabled", "GoldMineEnabled", "Orb02"}
Mission.built = {"House01", "SawMill"}
Mission.goals = {"m11_obj_orb"}
function Mission.Start()
  _EnableButton("GemButton", true)
  _Blink("GemButton", true)
  _ShowDialog("Start", "m11_start", "Zoverove", "OK")
end
function Mission.Won() _ShowDialog("Won", "m11_won", "Zoverove", "OK") end
function OnChestOpened() _Blink("GemButton", false) end
function OnOrbUsed() Mission.Met("m11_obj_orb") end
