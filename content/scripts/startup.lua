-- Engine start-up script: the engine's Lua host runs it once, after the renderer, the 3D view,
-- the effects bank and the cameras exist. It configures them as their functions are bound to
-- scripts. Written in the Lua 5.0 style of all our scripts.

-- Waits in scaled game time inside a command or effect script.
function WaitSeconds(seconds)
    pause(seconds)
end

ENGINE_STARTUP_DONE = true

-- The unit command scripts are read the first time a node plays one of them.
units_executesimplecommand = "scripts\\unit_commands.lua"
