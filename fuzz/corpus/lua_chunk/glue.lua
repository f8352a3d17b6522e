local p = XPOS:new()
local q = tolua.cast(p, "XPOS")
tolua.takeownership(p)
p = nil
collectgarbage("collect")
local ok, e = pcall(function() return XPOS:new(1) end)
XPOS.__gc(5)
return tolua.type(q), STDDT_EOF, PB_SUPER_UNIT
