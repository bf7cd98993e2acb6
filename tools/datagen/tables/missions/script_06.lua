-- Mission 6, the quarry: the stone mine stands; a white rock caught in it wins.
Mission.enabled = {"House01Enabled", "StoneMineEnabled"}
Mission.built = {"House01", "StoneMine"}
Mission.goals = {"m06_obj_rock"}
Mission.arrows = {m06_obj_rock = "StoneMine"}
function Mission.Start() _ShowDialog("Start", "m06_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m06_won", "Zoverove", "OK") end
function OnStoneCaught() Mission.Met("m06_obj_rock") end
