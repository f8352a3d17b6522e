-- Unit command scripts. Each runs as a coroutine of the engine's Lua host on the node that plays
-- the command (uniGetExecutor); the node's next command starts when the script returns.

-- The simple command (17 in every script set): runs the internal command its record carries,
-- which kills a child effect, gives a model its hit points, shows a number on a label or makes an
-- effect on the node.
function units_executesimplecommand()
    uniGetExecutor():executeInternalCommand()
end

-- Scene command numbers the 3D view starts on unit models (and the model's own death command).
UNIT_COMMAND_MOVE = 1
UNIT_COMMAND_FIRE = 2
UNIT_COMMAND_FIRE_SECOND = 3
UNIT_COMMAND_LOAD = 4
UNIT_COMMAND_UNLOAD = 5
UNIT_COMMAND_SELECT = 6
UNIT_COMMAND_IDLE = 7
UNIT_COMMAND_SELECT_SECOND = 10
UNIT_COMMAND_PLACE = 11
UNIT_COMMAND_DIE = 12
UNIT_COMMAND_SELECT_THIRD = 18
UNIT_COMMAND_REPLACE = 19
UNIT_COMMAND_RELOAD = 20
UNIT_COMMAND_BOARD = 21

-- The camera's script set and its flights.
CAMERA_SCRIPT_SET = 25
CAMERA_FLIGHT_TO_OBJECT = 1
-- Script sets of the capital flags and of the super-weapon's body (the effects bank's templates).
CAPITAL_FLAG_SCRIPT_SET = 120
SUPER_WEAPON_SCRIPT_SET = 121

-- Effect kinds of the effects bank these scripts make.
UNIT_EFFECT_EXPLOSION = 44
UNIT_EFFECT_SMOKE = 21
UNIT_EFFECT_BLAST = 37
UNIT_EFFECT_BURNING = 53
-- The selection rings: the first, second and third look of a selected unit.
UNIT_EFFECT_SELECT = 301
UNIT_EFFECT_SELECT_SECOND = 374
UNIT_EFFECT_SELECT_THIRD = 386
-- The path mover that drives a unit along its command's path.
UNIT_EFFECT_PATH_MOVER = 7

-- Animations of the unit models' skins.
UNIT_ANIMATION_IDLE = 0
UNIT_ANIMATION_MOVE = 1
UNIT_ANIMATION_FIRE = 2

UNIT_MOVE_SPEED = 120
UNIT_SHOT_TIME = 0.4
UNIT_WRECK_TIME = 3
UNIT_MOVE_LIMIT = 60
UNIT_BOARD_LIMIT = 20
UNIT_FLAG_TIME = 0.5
UNIT_PLACE_TIME = 0.1
CAMERA_FLIGHT_SPEED = 1500
CAMERA_FLIGHT_PITCH_SLOPE = 1.25

-- Waits until a node made by the script has done its work: the holder keeps it, so the script can
-- ask it even after its owner let it go.
local function WaitForEnd(node, limit)
    if node == nil then
        return
    end
    local holder = enHolder:new(node)
    local waited = 0
    while node:isAlive() and waited < limit do
        pause(0.05)
        waited = waited + 0.05
    end
    holder:delete()
end

-- Move: along the command's path (the path mover), walking; a command without a path (or with the
-- engine's mover switched off) goes straight to its position.
function units_move()
    local self = uniGetExecutor()
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_MOVE, 1000)
    local mover = self:addMoveEffect(UNIT_EFFECT_PATH_MOVER, UNIT_MOVE_SPEED, nil, UNIT_MOVE_LIMIT)
    if mover ~= nil then
        WaitForEnd(mover, UNIT_MOVE_LIMIT)
    else
        local to = uniGetPosition()
        to.y = getHeight(to.x, to.z)
        WaitForEnd(self:linearFly(to, UNIT_MOVE_SPEED, true), UNIT_MOVE_LIMIT)
        self:setLocalPosition(to.x, to.y, to.z)
    end
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Fire: the shot's animation and smoke on the shooter, the shot's arrow from the shooter to the
-- target (it stands until the combat phase ends, as a loaded game draws the phase's shots), the
-- explosion on the target, which takes the command's life value as damage; a target whose life
-- is spent plays its death itself.
function units_fire()
    local self = uniGetExecutor()
    local target = uniGetTarget()
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_FIRE, 1)
    self:addSimpleEffect(UNIT_EFFECT_SMOKE)
    if target ~= nil then
        self:addFireArrow()
    end
    pause(UNIT_SHOT_TIME)
    if target ~= nil then
        target:addSimpleEffect(UNIT_EFFECT_EXPLOSION)
        target:applyDamage(uniGetLife())
    end
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Idle (also the deselect): the standing animation, looping, and no selection ring. The 3D view
-- takes the rings off when it deselects, but a select queued behind a running command makes its
-- ring only later, and the idle command queued behind it takes that ring off then.
function units_idle()
    local self = uniGetExecutor()
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
    for _, kind in ipairs({UNIT_EFFECT_SELECT, UNIT_EFFECT_SELECT_SECOND, UNIT_EFFECT_SELECT_THIRD}) do
        self:killEffect(kind)
    end
end

-- Death: a blast and fire, the model thrown apart, the wreck gone a few seconds later. A model
-- that still has life plays the same number when it enters a scenario region: a short blast.
function units_die()
    local self = uniGetExecutor()
    if self:getLife() > 0 then
        self:addSimpleEffect(UNIT_EFFECT_BLAST)
        return
    end
    self:resetAnimations()
    self:addSimpleEffect(UNIT_EFFECT_BLAST)
    self:addSimpleEffect(UNIT_EFFECT_BURNING)
    self:explode(40)
    self:delayedDestroy(UNIT_WRECK_TIME)
end

-- A model's explosion frees its parts, each with the death command and the point it lands on:
-- the parts that fly off (fans, propellers, a radar) and all others have script sets of their
-- own. Each is thrown there and lies with the wreck until the wreck goes.
PART_SCRIPT_SET = 38
FLYING_PART_SCRIPT_SET = 92
PART_THROW_SPEED = 90
function part_thrown()
    local self = uniGetExecutor()
    local to = uniGetPosition()
    WaitForEnd(self:linearFly(to, PART_THROW_SPEED, false), UNIT_WRECK_TIME)
    self:setLocalPosition(to.x, to.y, to.z)
end

-- Waits until the node runs no command (a unit still walking aboard), at most limit seconds.
local function WaitUntilIdle(node, limit)
    if node == nil then
        return
    end
    local holder = enHolder:new(node)
    local waited = 0
    while node:isAlive() and node:getCurrentCommand() ~= 0 and waited < limit do
        pause(0.05)
        waited = waited + 0.05
    end
    holder:delete()
end

-- Selection: the ring of the look (first, second, third); deselect (the idle command) takes the
-- rings off through the 3D view. The command's life is the ring in hexes (a weapon's range, a
-- bomb target's one hex); without one the ring hugs the model's own hex. A ring takes its radius
-- from its parameter block: one made without a radius has no segments and draws nothing.
UNIT_SELECT_OWN_HEX_RADIUS = 30
UNIT_SELECT_MAX_RING = 6
-- A unit selected again (the screen reselects after every command) keeps one ring of a look:
-- the new one replaces the old, whose radius may have changed.
local function SelectRing(kind)
    local self = uniGetExecutor()
    local hexes = math.floor(uniGetLife())
    local radius = UNIT_SELECT_OWN_HEX_RADIUS
    if hexes > 0 then
        radius = getHexRadius(math.min(hexes, UNIT_SELECT_MAX_RING))
    end
    self:killEffect(kind)
    self:addEffectWithRadius(kind, radius)
end
function units_select()
    SelectRing(UNIT_EFFECT_SELECT)
end
function units_select_second()
    SelectRing(UNIT_EFFECT_SELECT_SECOND)
end
function units_select_third()
    SelectRing(UNIT_EFFECT_SELECT_THIRD)
end

-- Placed on the map (a new model): the standing animation, held for a moment while the model
-- settles.
function units_place()
    units_idle()
    pause(UNIT_PLACE_TIME)
end

-- Placed again (an undo, a view refresh). With a target the unit is aboard that carrier, out of
-- sight, as a load leaves it; otherwise the 3D view has stood it on its hex, in sight and on its
-- own.
function units_replace()
    local self = uniGetExecutor()
    local carrier = uniGetTarget()
    if carrier ~= nil then
        self:setTransformOwner(carrier)
        self:setVisibility(0, 1)
        return
    end
    if self:getTransformOwner() ~= nil then
        self:setTransformOwner(nil)
    end
    self:setVisibility(1, 1)
    units_place()
end

-- Board: a unit leaves any carrier, shows itself and walks to the command's position (the
-- carrier's hex when it goes aboard, the landing hex when it leaves).
function units_board()
    local self = uniGetExecutor()
    if self:getTransformOwner() ~= nil then
        self:setTransformOwner(nil)
    end
    self:setVisibility(1, 1)
    local to = uniGetPosition()
    to.y = getHeight(to.x, to.z)
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_MOVE, 1000)
    WaitForEnd(self:linearFly(to, UNIT_MOVE_SPEED, true), UNIT_BOARD_LIMIT)
    self:setLocalPosition(to.x, to.y, to.z)
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Load (on the carrier): once the unit has walked up, it goes aboard out of sight.
function units_load()
    local self = uniGetExecutor()
    local unit = uniGetTarget()
    WaitUntilIdle(unit, UNIT_BOARD_LIMIT)
    if unit ~= nil and unit:isAlive() then
        unit:setTransformOwner(self)
        unit:setVisibility(0, 1)
    end
end

-- Unload (on the carrier): the unit comes out in sight (its own board command walks it off).
function units_unload()
    local unit = uniGetTarget()
    if unit ~= nil and unit:getTransformOwner() ~= nil then
        unit:setTransformOwner(nil)
    end
    if unit ~= nil then
        unit:setVisibility(1, 1)
    end
end

-- Reload (on the unit that takes the cargo): it stands ready once the cargo is aboard.
function units_reload()
    local self = uniGetExecutor()
    WaitUntilIdle(uniGetTarget(), UNIT_BOARD_LIMIT)
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- A capital flag is raised or lowered: a short wave.
function flag_wave()
    pause(UNIT_FLAG_TIME)
end

-- Turns the camera to look along (fx, fy, fz), level from side to side. The engine takes the axes
-- as given, and a camera whose axes are not of unit length at right angles to each other shows
-- nothing: forward is made of unit length, side = (0, 1, 0) x forward, up = forward x side.
local function CameraLookAlong(self, fx, fy, fz)
    local length = math.sqrt(fx * fx + fy * fy + fz * fz)
    fx = fx / length
    fy = fy / length
    fz = fz / length
    local across = math.sqrt(fx * fx + fz * fz)
    local sx = 1
    local sz = 0
    if across > 0.000001 then
        sx = fz / across
        sz = -fx / across
    end
    self:setLocalOrientation(fy * sz, fz * sx - fx * sz, -fy * sx, fx, fy, fz)
end

-- Flies to the given height over the point, from the side the camera looks from, and ends looking
-- at the point, at the given speed.
local function CameraFlyOver(target, height, speed)
    local self = uniGetExecutor()
    local from = self:getWorldPosition()
    local dx = from.x - target.x
    local dz = from.z - target.z
    local across = math.sqrt(dx * dx + dz * dz)
    if across < 1 then
        dx = 0
        dz = -1
        across = 1
    end
    local back = height / CAMERA_FLIGHT_PITCH_SLOPE
    local to = self:getWorldPosition()
    to.x = target.x + dx / across * back
    to.y = target.y + height
    to.z = target.z + dz / across * back
    local fx = target.x - to.x
    local fy = target.y - to.y
    local fz = target.z - to.z
    CameraLookAlong(self, fx, fy, fz)
    WaitForEnd(self:linearFly(to, speed, false), 10)
    self:setLocalPosition(to.x, to.y, to.z)
    CameraLookAlong(self, fx, fy, fz)
end

-- The camera flies to the command's position: it keeps its height over the point and the side it
-- looks from, and ends looking down at the point. A point at the camera's own height (and no
-- object) cannot be looked down at: it is the place to go, and the camera flies there keeping the
-- way it looks; the minimap hands the place from which the screen's centre sees the clicked point.
CAMERA_SAME_HEIGHT = 0.5
function camera_fly_to_object()
    local target = uniGetPosition()
    local self = uniGetExecutor()
    if uniGetTarget() == nil and math.abs(self:getWorldPosition().y - target.y) < CAMERA_SAME_HEIGHT then
        WaitForEnd(self:linearFly(target, CAMERA_FLIGHT_SPEED, false), 10)
        self:setLocalPosition(target.x, target.y, target.z)
        return
    end
    local height = self:getWorldPosition().y - target.y
    if height < 100 then
        height = 100
    end
    CameraFlyOver(target, height, CAMERA_FLIGHT_SPEED)
end

-- The playback's camera flights (the in-game screen's close camera and free camera): the command's
-- life carries the flight speed; the point is the target's when the command has one.
CAMERA_FLIGHT_TO_STORED = 3
-- The game's own flight to a kept view (the start of a turn, a loaded game, a scene's camera
-- key): to the key's position, the way stored views are flown back to. Without a script the
-- flight was dropped and a turn began wherever the display of the other side's moves had left
-- the camera.
CAMERA_FLIGHT_TO_KEY = 2
CAMERA_FLIGHT_FOLLOW = 12
CAMERA_FLIGHT_FRAME = 14
CAMERA_FLIGHT_CLOSE = 18
CAMERA_CLOSE_HEIGHT = 180
CAMERA_FRAME_HEIGHT = 320

local function CameraFlightSpeed()
    local speed = uniGetLife()
    if speed == nil or speed <= 0 then
        return CAMERA_FLIGHT_SPEED
    end
    return speed
end

local function CameraFlightPoint()
    local target = uniGetTarget()
    if target ~= nil then
        return target:getWorldPosition()
    end
    return uniGetPosition()
end

-- A height the command asks for (the middle of the heights a replayed command is seen from) wins.
function camera_fly_close()
    local height = uniGetMaxLife()
    if height == nil or height <= 0 then
        height = CAMERA_CLOSE_HEIGHT
    end
    CameraFlyOver(CameraFlightPoint(), height, CameraFlightSpeed())
end

function camera_follow()
    CameraFlyOver(CameraFlightPoint(), CAMERA_CLOSE_HEIGHT, CameraFlightSpeed())
end

-- The point is the middle of the two framed units.
function camera_frame()
    CameraFlyOver(uniGetPosition(), CAMERA_FRAME_HEIGHT, CameraFlightSpeed())
end

-- Back to the stored position, keeping the way the camera looks.
function camera_fly_to_stored()
    local self = uniGetExecutor()
    local to = uniGetPosition()
    WaitForEnd(self:linearFly(to, CameraFlightSpeed(), false), 10)
    self:setLocalPosition(to.x, to.y, to.z)
end

-- Registers the unit command scripts for the script set of every unit model kind, the thrown
-- parts of an explosion, the camera's flight and the capital flags' waves.
function RegisterUnitCommands(modelKinds)
    local done = {}
    for i = 1, table.getn(modelKinds) do
        local set = getEffectDescriptionP(modelKinds[i])
        if set ~= nil and not done[set.ScriptSet] then
            done[set.ScriptSet] = true
            registerCommand(set.ScriptSet, UNIT_COMMAND_MOVE, "units_move")
            registerCommand(set.ScriptSet, UNIT_COMMAND_FIRE, "units_fire")
            registerCommand(set.ScriptSet, UNIT_COMMAND_FIRE_SECOND, "units_fire")
            registerCommand(set.ScriptSet, UNIT_COMMAND_LOAD, "units_load")
            registerCommand(set.ScriptSet, UNIT_COMMAND_UNLOAD, "units_unload")
            registerCommand(set.ScriptSet, UNIT_COMMAND_SELECT, "units_select")
            registerCommand(set.ScriptSet, UNIT_COMMAND_IDLE, "units_idle")
            registerCommand(set.ScriptSet, UNIT_COMMAND_SELECT_SECOND, "units_select_second")
            registerCommand(set.ScriptSet, UNIT_COMMAND_PLACE, "units_place")
            registerCommand(set.ScriptSet, UNIT_COMMAND_DIE, "units_die")
            registerCommand(set.ScriptSet, UNIT_COMMAND_SELECT_THIRD, "units_select_third")
            registerCommand(set.ScriptSet, UNIT_COMMAND_REPLACE, "units_replace")
            registerCommand(set.ScriptSet, UNIT_COMMAND_RELOAD, "units_reload")
            registerCommand(set.ScriptSet, UNIT_COMMAND_BOARD, "units_board")
        end
    end
    registerCommand(PART_SCRIPT_SET, UNIT_COMMAND_DIE, "part_thrown")
    registerCommand(FLYING_PART_SCRIPT_SET, UNIT_COMMAND_DIE, "part_thrown")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_TO_OBJECT, "camera_fly_to_object")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_TO_STORED, "camera_fly_to_stored")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_TO_KEY, "camera_fly_to_stored")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_FOLLOW, "camera_follow")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_FRAME, "camera_frame")
    registerCommand(CAMERA_SCRIPT_SET, CAMERA_FLIGHT_CLOSE, "camera_fly_close")
    for _, set in ipairs({CAPITAL_FLAG_SCRIPT_SET, SUPER_WEAPON_SCRIPT_SET}) do
        registerCommand(set, UNIT_COMMAND_PLACE, "flag_wave")
        registerCommand(set, UNIT_COMMAND_FIRE, "flag_wave")
        registerCommand(set, UNIT_COMMAND_FIRE_SECOND, "flag_wave")
        registerCommand(set, UNIT_COMMAND_REPLACE, "flag_wave")
    end
end
