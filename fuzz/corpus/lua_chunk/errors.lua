setmetatable(_G, {__index = function(t, k) error("no " .. k) end})
local ok = pcall(function() return undefined_name end)
error({})
