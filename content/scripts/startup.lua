-- Engine start-up script: the engine's Lua host runs it once, after the renderer, the 3D view,
-- the effects bank and the cameras exist. It configures them as their functions are bound to
-- scripts. Written in the Lua 5.0 style of all our scripts.

-- Waits in scaled game time inside a command or effect script.
function WaitSeconds(seconds)
    pause(seconds)
end

-- The model kinds of the unit roster (content/scripts/units.lua): their script sets play the unit
-- command scripts.
UNIT_MODEL_KINDS = {81, 82, 83, 84, 85, 86, 87, 88, 90, 91, 92, 93, 135, 136, 137, 138, 139, 140, 141,
                    142, 144, 145, 146, 147, 148, 156, 157}

-- The scene's functions are there when the host runs beside the 3D view.
if registerCommand ~= nil then
    executeScript("scripts\\unit_commands.lua")
    RegisterUnitCommands(UNIT_MODEL_KINDS)
end

ENGINE_STARTUP_DONE = true

