-- Effect kinds scenario scripts create by number (templates of the effects bank). The game's Lua
-- host runs this second; kinds are added here as the effects bank grows.
EffectIDs = EffectIDs or {}
