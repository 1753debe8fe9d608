# Procedure calls: a recursive function and a procedure updating a shared counter.


def fib(n):
    if n < 2:
        return n
    return fib(n - 1) + fib(n - 2)


def bump(counter, amount):
    counter[0] = counter[0] + amount


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    total = [0]
    for i in range(1, 300001):
        bump(total, i % 3)
    print(fib(27), total[0])


main()
