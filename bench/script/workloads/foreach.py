# Iteration over a list, a dict's keys and its values.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    a = [i % 97 for i in range(10000)]
    d = {}
    for i in range(1, 2001):
        d["k" + str(i)] = i
    total = 0
    for r in range(1000):
        for v in a:
            total = total + v
        for k in d:
            total = total + d[k]
        for v in d.values():
            total = total - v // 2
    print(len(d), total)


main()
