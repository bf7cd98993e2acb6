-- Mission 13, visitors: the airship brings Zavorud and Vuzede; once they have landed, a rest
-- under the screen saver wins.
Mission.enabled = {"House01Enabled", "House02Enabled", "House03Enabled"}
Mission.built = {"House01", "House02"}
Mission.goals = {"m13_obj_guests", "m13_obj_rest"}
function Mission.Start() _StartIntro() end
function Mission.Won() _ShowDialog("Won", "m13_won", "Zoverove", "OK") end
function OnIntroEnded()
  Mission.Met("m13_obj_guests")
  _ShowDialog("Start", "m13_start", "Zoverove", "OK")
end
function OnDialogClosed_Start()
  _EnableButton("ScreenSaverButton", true)
  _Blink("ScreenSaverButton", true)
end
function OnScreenSaverDeactivated()
  if not QZ.met["m13_obj_guests"] then return end
  _Blink("ScreenSaverButton", false)
  Mission.Met("m13_obj_rest")
end
