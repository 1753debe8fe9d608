# Dictionary access: writes, membership tests, reads, count.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    d = {}
    for i in range(1, 200001):
        d["k" + str(i % 5000)] = i
    total = 0
    for i in range(1, 200001):
        if ("k" + str(i % 7000)) in d:
            total = (total + d["k" + str(i % 5000)]) % 1000003
    print(len(d), total)


main()
