-- Mission 1, the first island. The story runs on timers; everything the mission must
-- remember across a save lives in QZ, which the game writes to "save.lua".

QZ = QZ or {
    Stage = 0,      -- 0 arrival, 1 welcomed, 2 hinted, 3 reminded
    Seconds = 0,    -- game seconds played
    MiniGames = 0,  -- mini-games entered
}

-- A continued mission runs this file again and only then gets its QZ and its timers back, so
-- the story starts on the first second of a new mission, not at the top of the file.
function OnEverySecond()
    if QZ.Seconds == 0 then
        _CreateTimer("Welcome", 0, 3)
        _CreateTimer("Reminder", 60, 0)
    end
    QZ.Seconds = QZ.Seconds + 1
end

function OnTimerEnded_Welcome()
    QZ.Stage = 1
    _Log("Stage 1: welcome")
    _CreateTimer("FirstHint", 0, 10)
end

function OnTimerEnded_FirstHint()
    QZ.Stage = 2
    _Log("Stage 2: first hint")
    -- The player found the way alone: the reminder is not needed.
    _KillTimer("Reminder")
end

function OnTimerEnded_Reminder()
    QZ.Stage = 3
    _Log("Stage 3: reminder")
end

function OnMiniGameEnter_Farm()
    QZ.MiniGames = QZ.MiniGames + 1
end
