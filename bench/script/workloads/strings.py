# String building: appending in a loop, then Len, InStr, Replace, Split, Mid, UCase.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    t = ""
    for i in range(1, 200001):
        t += "item" + str(i) + ";"
    n = 0
    for i in range(1, 200001):
        n = n + len(t[i - 1:i - 1 + 5]) + (t.find(";i", i - 1) + 1)
        n = n % 1000003
    parts = t.split(";")
    print(len(t), len(t.replace("item", "x")), len(parts) - 1, len(t.upper()), n)


main()
