-- Mission 5, the trader's island: a merchant ship calls once the greeting is read; going aboard
-- and leaving it wins. Later sends it round again.
Mission.enabled = {"House01Enabled", "House02Enabled", "SawMillEnabled"}
Mission.built = {"House01", "SawMill"}
Mission.goals = {"m05_obj_trade"}
function Mission.Start() _ShowDialog("Start", "m05_start", "Zoverove", "OK") end
function Mission.Won() _ShowDialog("Won", "m05_won", "Zoverove", "OK") end
function OnDialogClosed_Start() _CreateMerchant("Trader", "m05_merchant", 1) end
function OnDialogClosed2ndButton_Trader() _CreateTimer("trader", 0, 5) end
function OnTimerEnded_trader() _CreateMerchant("Trader", "m05_merchant", 1) end
function OnEnteredMerchant() QZ.aboard = true end
function OnExitMerchant()
  if QZ.aboard then Mission.Met("m05_obj_trade") end
end
