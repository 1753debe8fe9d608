# Method calls: a method, a function, a property getter and setter on one instance, and a
# method of a second instance that calls the first.


class Counter:
    def __init__(self):
        self._count = 0
        self._step = 1

    @property
    def count(self):
        return self._count

    @property
    def step_by(self):
        return self._step

    @step_by.setter
    def step_by(self, v):
        self._step = v

    def add(self, n):
        self._count = self._count + n * self._step

    def scaled(self, k):
        return self._count * k % 1000


class Tally:
    def __init__(self):
        self._sum = 0

    def take(self, c, n):
        c.add(n)
        self._sum = (self._sum + c.scaled(3) + c.count) % 1000003
        return self._sum


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    c = Counter()
    t = Tally()
    c.step_by = 2
    total = 0
    for i in range(1, 800001):
        total = t.take(c, i % 7)
    print(c.count, total)


main()
