-- Mission 4, the gold seam: the gold mine stands; a group of gold stones lined up in it wins.
Mission.enabled = {"House01Enabled", "GoldMineEnabled"}
Mission.built = {"House01", "GoldMine"}
Mission.goals = {"m04_obj_gold"}
Mission.arrows = {m04_obj_gold = "GoldMine"}
function Mission.Start() _ShowDialog("Start", "m04_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m04_won", "Zoverove", "OK") end
function OnGoldMatch() Mission.Met("m04_obj_gold") end
