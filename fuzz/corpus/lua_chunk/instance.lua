function Main()
  local p = XPOS:new(3, 5)
  pause(0)
  p.x = p.x + 1
  delay(0)
  StartMOB(2.7)
  stop()
end
