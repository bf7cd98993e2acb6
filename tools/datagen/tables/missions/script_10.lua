-- Mission 10, the tavern: a cutscene shows the new tavern; visiting it wins.
Mission.enabled = {"House01Enabled", "House02Enabled", "TavernEnabled"}
Mission.built = {"House01", "Tavern"}
Mission.goals = {"m10_obj_tavern"}
Mission.arrows = {m10_obj_tavern = "Tavern"}
function Mission.Start() _StartCutscene("m10_cut", 2, 2) end
function Mission.Won() _ShowDialog("Won", "m10_won", "Zoverove", "OK") end
function OnMiniGameEnter_Tavern() Mission.Met("m10_obj_tavern") end
