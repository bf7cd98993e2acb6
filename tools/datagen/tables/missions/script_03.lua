-- Mission 3, by the stream: the water mill stands; the player visits it and builds a new
-- house.
Mission.enabled = {"House01Enabled", "House02Enabled", "House03Enabled", "WaterMillEnabled"}
Mission.built = {"House01", "House03", "WaterMill"}
Mission.goals = {"m03_obj_visit", "m03_obj_house"}
Mission.arrows = {m03_obj_visit = "WaterMill"}
function Mission.Start() _ShowDialog("Start", "m03_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m03_won", "Zoverove", "OK") end
function OnMiniGameEnter_WaterMill() Mission.Met("m03_obj_visit") end
function OnBuildingCompleted_House02() Mission.Met("m03_obj_house") end
