# Page scan: a 100 KB result page built once, then scanned 100 times the way engine
# scripts pick hits out of a page, with GetTokenData and RemoveTags written in Python.


class ScriptLib:
    def __init__(self):
        self.cursor = None

    def get_token_data(self, s, start, stop, frombeginning=True):
        if not frombeginning:
            if self.cursor is None:
                self.cursor = 1
        else:
            self.cursor = 1
        p = s.find(start, self.cursor - 1)
        if p < 0:
            return ""
        first = p + 1 + len(start)
        q = s.find(stop, first - 1)
        end = q + 1 if q >= 0 else len(s)
        self.cursor = end
        if end - first < 0:
            return ""
        return s[first - 1:end - 1]


def remove_tags(s):
    out = []
    rest = s
    while True:
        p = rest.find("<")
        if p < 0:
            out.append(rest)
            break
        out.append(rest[:p])
        q = rest.find(">", p + 1)
        if q < 0:
            break
        rest = rest[q + 1:]
    r = "".join(out).replace("\n", "").replace("\r", "").replace("\t", "")
    return r.strip(" ")


# Function-local code: the fastest form for CPython, so the fairest target.
def main():
    lib = ScriptLib()
    page = "<html><body><ul>\r\n"
    i = 0
    while len(page) < 102400:
        i = i + 1
        row = "<li class=\"g\"><a href=\"http://site" + str(i) + ".example/page?id=" + str(i) + "\">Result <b>title</b> " + str(i) + "</a>\r\n"
        row = row + "<div class=\"s\">Some <b>description</b> text for hit " + str(i) + " &amp; more words\there.</div></li>\r\n"
        page = page + row
    page = page + "</ul></body></html>"
    n = 0
    total = 0
    for pass_no in range(100):
        first = True
        while True:
            if first:
                url = lib.get_token_data(page, "<a href=\"", "\"")
                first = False
            else:
                url = lib.get_token_data(page, "<a href=\"", "\"", False)
            if url == "":
                break
            title = remove_tags(lib.get_token_data(page, ">", "</a>", False))
            desc = remove_tags(lib.get_token_data(page, "<div class=\"s\">", "</div>", False))
            n = n + 1
            total = (total + len(url) + len(title) + len(desc)) % 1000003
    print(len(page), n, total)


main()
