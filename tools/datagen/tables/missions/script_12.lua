-- Mission 12, fields of grain: the farm stands; visiting it and reading the diary's notes win.
Mission.enabled = {"House01Enabled", "Farm02Enabled", "House03Enabled"}
Mission.built = {"House01", "Farm02"}
Mission.goals = {"m12_obj_farm", "m12_obj_notes"}
Mission.arrows = {m12_obj_farm = "Farm02"}
function Mission.Start()
  _EnableButton("DiaryButton", true)
  _SetActiveDiaryPage("Notes")
  _ShowDialog("Start", "m12_start", "Zoverove", "OK")
end
function Mission.Won() _ShowDialog("Won", "m12_won", "Zoverove", "OK") end
function OnMiniGameEnter_Farm() Mission.Met("m12_obj_farm") end
function OnDiaryOpenedAtNotes() Mission.Met("m12_obj_notes") end
