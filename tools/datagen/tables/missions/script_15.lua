-- The last island: the kingdom is complete, so the mission ends two seconds in. Only QZ is
-- kept at the top level; a continued mission runs this file again before QZ comes back.
-- A timer takes its first step in the second it is made: from 0 to 3 it ends at second 2.
QZ = QZ or {}
function OnEverySecond()
  if QZ.started then return end
  QZ.started = true
  _CreateTimer("finish", 0, 3)
end
function OnTimerEnded_finish() _EndMission() end
