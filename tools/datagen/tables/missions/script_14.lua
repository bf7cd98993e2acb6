-- Mission 14, before the last island: the saw mill and the stone mine stand; visiting both
-- wins.
Mission.enabled = {"House01Enabled", "House04Enabled", "SawMillEnabled", "StoneMineEnabled"}
Mission.built = {"House01", "SawMill", "StoneMine"}
Mission.goals = {"m14_obj_saw", "m14_obj_stone"}
Mission.arrows = {m14_obj_saw = "SawMill", m14_obj_stone = "StoneMine"}
function Mission.Start() _ShowDialog("Start", "m14_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m14_won", "Zoverove", "OK") end
function OnMiniGameEnter_SawMill() Mission.Met("m14_obj_saw") end
function OnMiniGameEnter_StoneMine() Mission.Met("m14_obj_stone") end
