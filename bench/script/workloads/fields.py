# Fields cut out of a delimited text the way engine scripts read a list: find for the
# delimiters, slicing for the field, strip, the fields joined again with +.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    s = ""
    for i in range(1, 301):
        s = s + "name" + str(i) + ", value " + str(i * 7) + " ;" + "\r\n"
    total = 0
    for r in range(1600):
        out = ""
        p = 0
        while True:
            q = s.find(",", p)
            if q < 0:
                break
            n = s.find(";", q)
            out = out + s[q + 1:n].strip(" ") + "|"
            p = n + 1
        total = (total + len(out) + len(out[:50].lower()) + len(out[-7:])) % 1000003
    print(total)


main()
