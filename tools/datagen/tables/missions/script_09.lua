-- Mission 9, letters from home: a mail waits in the diary; reading it and visiting the saw mill
-- win.
Mission.enabled = {"House01Enabled", "House04Enabled", "SawMillEnabled"}
Mission.built = {"House01", "SawMill"}
Mission.goals = {"m09_obj_mail", "m09_obj_visit"}
Mission.arrows = {m09_obj_visit = "SawMill"}
function Mission.Start()
  _EnableButton("DiaryButton", true)
  _SendMail(1)
  _ShowDialog("Start", "m09_start", "Zoverove", "OK")
end
function Mission.Won() _ShowDialog("Won", "m09_won", "Zoverove", "OK") end
function OnDiaryOpenedAtMails() QZ.read = true end
function OnDiaryClosed()
  if QZ.read then Mission.Met("m09_obj_mail") end
end
function OnMiniGameEnter_SawMill() Mission.Met("m09_obj_visit") end
