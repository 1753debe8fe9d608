# Counting the words of a text with a dict, then the counts read back through keys and values.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    text = "the quick brown fox jumps over the lazy dog and the cat sat on the mat while a bird sang in the tree near the house by the river"
    words = text.split(" ")
    d = {}
    for r in range(1, 20001):
        for w in words:
            if w in d:
                d[w] = d[w] + 1
            else:
                d[w] = 1
        w = "r" + str(r % 500)
        if w in d:
            del d[w]
        else:
            d[w] = r
    total = 0
    for k in d:
        total = total + d[k] * len(k)
    for v in d.values():
        total = total + v
    print(len(d), total)


main()
