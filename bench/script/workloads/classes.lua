-- Method calls: a method, a function, a getter and a setter on one object, and a method of
-- a second object that calls the first.

local Counter = {}
Counter.__index = Counter

function Counter.new()
  return setmetatable({count_ = 0, step_ = 1}, Counter)
end

function Counter:count() return self.count_ end
function Counter:set_step(v) self.step_ = v end
function Counter:add(n) self.count_ = self.count_ + n * self.step_ end
function Counter:scaled(k) return self.count_ * k % 1000 end

local Tally = {}
Tally.__index = Tally

function Tally.new()
  return setmetatable({sum_ = 0}, Tally)
end

function Tally:take(c, n)
  c:add(n)
  self.sum_ = (self.sum_ + c:scaled(3) + c:count()) % 1000003
  return self.sum_
end

local function main()
  local c, t = Counter.new(), Tally.new()
  c:set_step(2)
  local total = 0
  for i = 1, 800000 do
    total = t:take(c, i % 7)
  end
  io.write(c:count(), " ", total, "\n")
end

main()
