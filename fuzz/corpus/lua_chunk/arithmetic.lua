local t = {}
for i = 1, 10 do t[i] = i * i end
return table.getn(t) + math.mod(7, 3)
