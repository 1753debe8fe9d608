# Recursion with several arguments: Takeuchi's function (three) and the towers of
# Hanoi counted move by move (four).


def tak(x, y, z):
    if y < x:
        return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
    return z


def hanoi(n, source, target, via):
    if n == 0:
        return 0
    return hanoi(n - 1, source, via, target) + 1 + hanoi(n - 1, via, target, source)


print(tak(24, 16, 8), hanoi(19, 1, 3, 2))
