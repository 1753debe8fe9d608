# Page text as engine scripts handle result pages: a page built by appending, every link
# cut out with find and slicing, the lines split, rewritten with replace and joined.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    page = ""
    for i in range(1, 201):
        page = page + '<li class="r"><a href="http://example.org/p' + str(i) + '">Result ' + str(i) + \
            "</a><span>summary text " + str(i) + "</span></li>" + "\n"
    total = 0
    for r in range(2000):
        p = page.find('href="')
        while p >= 0:
            q = page.find('"', p + 6)
            total = total + len(page[p + 6:q])
            p = page.find('href="', q)
        lines = page.split("\n")
        for j in range(len(lines)):
            lines[j] = lines[j].replace("span", "em")
        total = (total + len("\n".join(lines))) % 1000003
    print(len(page), total)


main()
