function Main() uniGetExecutor():addInterpolator(nil, 1) uniGetExecutor():setTransformOwner(uniGetTarget()) error("x") end
