# Arithmetic loop: integer Mod and \, floating multiply-add, comparisons.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    s = 0
    x = 0.5
    for i in range(1, 3000001):
        s = (s + (i % 7) * 3 + (i // 5)) % 1000003
        x = x * 0.999 + 1
        if x > 2000:
            x = 0
    print(s, int(x))


main()
