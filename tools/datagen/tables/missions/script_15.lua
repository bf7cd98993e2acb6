-- The last island: the kingdom is complete, so the mission ends two seconds in. Only QZ is
-- kept at the top level; a continued mission runs this file again before QZ comes back.
QZ = QZ or {}
function OnEverySecond()
  if QZ.started then return end
  QZ.started = true
  _CreateTimer("finish", 0, 2)
end
function OnTimerEnded_finish() _EndMission() end
