# Dispatch on a number (single values, sets of values, a default) and on words, written
# as if/elif chains, CPython's usual form.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    words = "select from where order by limit and or not".split(" ")
    total = 0
    n = 0
    for i in range(1, 800001):
        m = i % 8
        if m == 0:
            total = total + 1
        elif m == 1 or m == 2:
            total = total + 3
        elif m == 3:
            total = total - 2
        elif m == 4:
            total = (total * 2) % 1000003
        else:
            total = total + i % 5
        w = words[i % 9]
        if w == "select" or w == "from":
            n = n + 1
        elif w == "where":
            n = n + 2
        elif w == "order" or w == "by":
            n = n + 3
        else:
            n = n + 4
    print(total, n)


main()
