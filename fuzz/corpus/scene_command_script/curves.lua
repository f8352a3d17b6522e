function Main()
    local self = uniGetExecutor()
    local c = createInterpolator()
    for i = 0, 12 do c:addKey(i * 0.5, i) end
    c:finalize(true)
    for f = -2, 14 do self:addInterpolator(c, getFieldOffset(f), f % 2 == 0) end
    self:addInterpolator(c, 99999)
    local broken = createInterpolator()
    broken:addKey(0, 1)
    broken:finalize(false)
    self:addInterpolator(broken, getFieldOffset(0), true)
    self:changeInterpolatorsLifeTime(-5)
    pause(0.2)
    self:changeInterpolatorsLifeTime(1e30)
end
