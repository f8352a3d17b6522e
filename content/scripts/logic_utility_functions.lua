-- Helpers for scenario scripts, in the Lua 5.0 style scenario scripts are written in. The game's
-- Lua host runs this after the identifiers.

-- Waits the given seconds of game time inside an event function.
function Wait(seconds)
    pause(seconds)
end

-- True when the list holds the value.
function Contains(list, value)
    for i = 1, table.getn(list) do
        if list[i] == value then
            return true
        end
    end
    return false
end

-- The other side of a game; neutral stays neutral.
function OtherSide(side)
    if side == SIDE_1 then
        return SIDE_2
    elseif side == SIDE_2 then
        return SIDE_1
    end
    return side
end

-- The value limited to [low, high].
function Clamp(value, low, high)
    if value < low then
        return low
    elseif value > high then
        return high
    end
    return value
end
