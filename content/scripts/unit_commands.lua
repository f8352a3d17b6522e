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
UNIT_COMMAND_IDLE = 7
UNIT_COMMAND_DIE = 12

-- Effect kinds of the effects bank these scripts make.
UNIT_EFFECT_EXPLOSION = 44
UNIT_EFFECT_SMOKE = 21
UNIT_EFFECT_BLAST = 37
UNIT_EFFECT_BURNING = 53

-- Animations of the unit models' skins.
UNIT_ANIMATION_IDLE = 0
UNIT_ANIMATION_MOVE = 1
UNIT_ANIMATION_FIRE = 2

UNIT_MOVE_SPEED = 120
UNIT_SHOT_TIME = 0.4
UNIT_WRECK_TIME = 3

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

-- Move: to the command's position along a straight line on the ground, walking.
function units_move()
    local self = uniGetExecutor()
    local to = uniGetPosition()
    to.y = getHeight(to.x, to.z)
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_MOVE, 1000)
    local mover = self:linearFly(to, UNIT_MOVE_SPEED, true)
    WaitForEnd(mover, 60)
    self:setLocalPosition(to.x, to.y, to.z)
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Fire: the shot's animation and smoke on the shooter, the explosion on the target, which takes
-- the command's life value as damage; a target whose life is spent plays its death itself.
function units_fire()
    local self = uniGetExecutor()
    local target = uniGetTarget()
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_FIRE, 1)
    self:addSimpleEffect(UNIT_EFFECT_SMOKE)
    pause(UNIT_SHOT_TIME)
    if target ~= nil then
        target:addSimpleEffect(UNIT_EFFECT_EXPLOSION)
        target:applyDamage(uniGetLife())
    end
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Idle: the standing animation, looping.
function units_idle()
    local self = uniGetExecutor()
    self:resetAnimations()
    self:addAnimationToQueue(UNIT_ANIMATION_IDLE, 1000)
end

-- Death: a blast and fire, the model thrown apart, the wreck gone a few seconds later.
function units_die()
    local self = uniGetExecutor()
    self:resetAnimations()
    self:addSimpleEffect(UNIT_EFFECT_BLAST)
    self:addSimpleEffect(UNIT_EFFECT_BURNING)
    self:explode(40)
    self:delayedDestroy(UNIT_WRECK_TIME)
end

-- Registers the unit command scripts for the script set of every unit model kind.
function RegisterUnitCommands(modelKinds)
    local done = {}
    for i = 1, table.getn(modelKinds) do
        local set = getEffectDescriptionP(modelKinds[i])
        if set ~= nil and not done[set.ScriptSet] then
            done[set.ScriptSet] = true
            registerCommand(set.ScriptSet, UNIT_COMMAND_MOVE, "units_move")
            registerCommand(set.ScriptSet, UNIT_COMMAND_FIRE, "units_fire")
            registerCommand(set.ScriptSet, UNIT_COMMAND_FIRE_SECOND, "units_fire")
            registerCommand(set.ScriptSet, UNIT_COMMAND_IDLE, "units_idle")
            registerCommand(set.ScriptSet, UNIT_COMMAND_DIE, "units_die")
        end
    end
end
