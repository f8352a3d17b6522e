-- Unit command scripts. Each runs as a coroutine of the engine's Lua host on the node that plays
-- the command (uniGetExecutor); the node's next command starts when the script returns.

-- The simple command (17 in every script set): runs the internal command its record carries,
-- which kills a child effect, gives a model its hit points, shows a number on a label or makes an
-- effect on the node.
function units_executesimplecommand()
    uniGetExecutor():executeInternalCommand()
end
