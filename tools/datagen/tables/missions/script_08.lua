-- Mission 8, the windy island: the wind mill stands; flour ground in it wins.
Mission.enabled = {"House01Enabled", "WindMillEnabled"}
Mission.built = {"House01", "WindMill"}
Mission.goals = {"m08_obj_flour"}
Mission.arrows = {m08_obj_flour = "WindMill"}
function Mission.Start() _ShowDialog("Start", "m08_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m08_won", "Zoverove", "OK") end
-- The flour the store held when the player first went in; more than that was ground.
function OnMiniGameEnter_WindMill() QZ.flour = QZ.flour or event.Flour end
function Mission.EverySecond()
  if QZ.flour and event.Flour > QZ.flour then Mission.Met("m08_obj_flour") end
end
