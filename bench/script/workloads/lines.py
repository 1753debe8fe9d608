# A result page split into lines on CRLF, each line stripped, searched without regard to
# case, rewritten with replace, split into words and upper-cased; the lines joined again.


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    page = ""
    for i in range(1, 151):
        page = page + '  <div class="item"><b>Title ' + str(i) + "</b> <i>text</i> more words here  " + "\r\n"
    total = 0
    for r in range(600):
        lines = page.split("\r\n")
        for j in range(len(lines)):
            t = lines[j].strip(" ")
            if "<b>" in t.lower():
                total = total + 1
            t = t.replace("<b>", "[").replace("</b>", "]")
            parts = t.split(" ")
            total = total + len(parts) - 1 + len(parts[0])
            lines[j] = t.upper()
        total = (total + len("\n".join(lines))) % 1000003
    print(total)


main()
