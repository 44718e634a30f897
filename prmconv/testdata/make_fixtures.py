#!/usr/bin/env python3
"""Writes the parameter-file fixtures of the prmconv tests from the file
layouts, with a value in every field that tells where it came from.

    python3 prmconv/testdata/make_fixtures.py

Lines end in CR LF. Run again after a change and commit the files.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SIG = " Kurvex "
PRM_TAG = "PRM file"
DPM_TAG = "DPM file"
MARKER = "\r\n[EOF]\r\n"


def t(s, w):
    """A positional text column of exactly w characters."""
    assert len(s) <= w, s
    return s.ljust(w)


class Out:
    def __init__(self):
        self.lines = []

    def __call__(self, *items):
        self.lines.append(" ".join(str(i) for i in items))

    def text(self):
        return "".join(l + "\r\n" for l in self.lines)


# ---- 5.1 .. 5.3 ------------------------------------------------------------

def data_record(o, i, path):
    o(path)
    o(i, i + 1, i % 2, (i + 1) % 2, 10 + i, 90 + i, 92 + i, 94 + i, 96 + i, 98 + i)
    o(100000 + i, 100 + i, 200000 + i, 102 + i, 104 + i)
    o(149 + i, 1.5 + i, -2.25e-3)
    o("%01*" + str(i))
    o("%02+" + str(i))


def settings_5x(o, minor, names, dpm):
    o(len(names))
    for i, name in enumerate(names, 1):
        data_record(o, i, name)
    if minor == 1:
        o(7)
        for k in range(7):
            o("old fit line", k)
    else:
        o(152.5)
        o("ab c")
        for k in range(7):
            o(0.5 * k + 0.25)
        for k in range(8):
            o("F%d(X)=X*%d" % (k, k))
    o(*range(201, 209))
    o(" 1  ABCD+-*/wxyz")
    o("".join(t("FIELD-A%d" % j, 20) for j in range(7)))
    o("".join(t("FIELD-B%d" % j, 20) for j in range(6)) + "FIELD-B6")
    o("BLOCK2 TEXT 331")
    if minor >= 2:
        o("BLOCK2 TEXT 587")
    o(8)
    for k in range(1, 21):
        o(k, 70000 + k, 0.5 * k, -0.25 * k)
    o(9)
    for k in range(1, 21):
        o(k + 900, k + 0.125, k + 0.25, k + 0.375, k + 0.5)
    if minor == 3:
        o(10)
        for k in range(1, 21):
            o(100 + k, 80000 + k, 1.5 * k, -1.25 * k)
    for k in range(6):
        o("TEXT12-%d %%01C02" % k)
        o(120 + k, 130 + k)
    for k in range(1, 21):
        o("LEGEND %d" % k)
        o(k, 2 * k, 3 * k)
    for k in range(1, 21):
        o(k, 1, 2, 3, 4, 5, 6, 7, 300 + k)
    for k in range(1, 21):
        for j in range(10):
            o(100 * k + j, 100 * k + 50 + j)
        o(*(100 * k + 80 + j for j in range(7)))
    for k in range(4):
        o(k + 0.5, k + 1.5, k + 2.5, 1, 0, 257)
        o(k % 2)
        o("".join("A%d%02d" % (k, j) for j in range(12)))
        o(*(890 + 10 * k + j for j in range(7)))
        o(*(1030 + 10 * k + j for j in range(5)))
        o(*(1130 + 10 * k + j for j in range(5)))
        o(*(1230 + 10 * k + j for j in range(5)))
        o(*(1330 + 10 * k + j for j in range(3)))
    for k in range(10):
        o("FILE11-%d.DAT" % k)
        o(k, 2 * k, 3 * k)


def version_text(minor):
    return {1: " ver 5.1", 2: " ver 5.2", 3: "ver. 5.3"}[minor]


def prm_5x(minor, names):
    o = Out()
    o(SIG + version_text(minor) + "  " + PRM_TAG)
    settings_5x(o, minor, names, False)
    return o.text()


ONE_DAT = "1 2\r\n3 4\r\n"          # ends with its line end
TWO_DAT = "0.5 0.25\r\n1.5 2.25"    # ends without one


def dpm_5x(minor, stamps=True, extra=""):
    o = Out()
    o(SIG + version_text(minor) + "  " + DPM_TAG)
    settings_5x(o, minor, ["C:\\OLD\\ONE.DAT", "TWO.DAT"], True)
    s = o.text()
    stamp1 = " 1995-03-12 10:20:30" if minor >= 2 else ""
    stamp2 = " 2001-12-31 23:59:58" if minor >= 2 else ""
    s += "[ONE.DAT]" + stamp1 + "\r\n" + ONE_DAT + MARKER
    s += "a line between the files\r\n"
    s += extra
    s += "[TWO.DAT]" + stamp2 + "\r\n" + TWO_DAT + MARKER
    return s


# ---- 5.0 ---------------------------------------------------------------------

def record_50(o, path, kind, w92, xg, yg, xexpr, yexpr, i):
    o(path)
    o(i, i + 1, kind, 90 + i, w92, 100000 + i, 94 + i)
    o(*xg)
    o(*yg)
    o(100 + i, 102 + i, 104 + i)
    o(149 + i, 1.5 + i, -2.25e-3)
    o(xexpr)
    o(yexpr)


def prm_50(records, lx=1, ly=0, u=(0, 2, 1, 5)):
    """records: (path, kind, w92, xgroup, ygroup, xexpr, yexpr)."""
    o = Out()
    o(SIG + " ver 5.0  " + PRM_TAG)
    o("anything")
    o(len(records))
    record_50(o, "EXTRA.DAT", 44, 7, (2, 21.5, 22.5, 23.5), (2, 31.5, 32.5, 33.5),
              "m(%1)", "rm", 21)
    for i, r in enumerate(records, 1):
        record_50(o, r[0], r[1], r[2], r[3], r[4], r[5], r[6], i)
    o(0, lx, ly)
    o("ABCDEFGH")
    for k in range(3):
        o("skip", k)
    o(301, 9600, 9800, 303, 305, 307, 309, 311, 313, 315)
    o(1330, 1331, 1332)
    o("T017T022T027T049T032")
    o(1030, 1031, 1032, 1033, 1034)
    o(0, 2, 4, 6, 8)
    o(1230, 1231, 1232, 1233, 1234)
    o("".join(t("DROPPED-A", 20)) + "".join(t("F-A%d" % j, 20) for j in range(1, 7)) + "F-A7")
    o("".join(t("DROPPED-B", 20)) + "".join(t("F-B%d" % j, 20) for j in range(1, 7)) + "F-B7")
    for k in range(10):
        o("ten", k)
    for k in range(30):
        o("thirty", k)
    o(8)
    for k in range(1, 21):
        o(k, 70000 + k, 0.5 * k, -0.25 * k)
    o(9)
    for k in range(1, 21):
        o(k + 900, 2.0, 1.0 + k, 3.0, 0.5 * k)
    for k in (0, 1, 2, 4, 3, 5):
        o("T12-%d %%01C02 %%31C02" % k)
        o(120 + k, 130 + k)
    for k in range(1, 21):
        o("L%d %%12c34" % k)
        o(k, 2 * k, 3 * k)
    for k in range(1, 21):
        o(k, 1, 2, 3, 4, 5, k % 3, 7, 300 + k)
    for k in range(1, 21):
        for j in range(10):
            o(100 * k + j, 100 * k + 50 + j)
        o(100 * k + 80, k % 4, *(100 * k + 82 + j for j in range(5)))
    for n, k in enumerate((0, 2, 1, 3)):
        o("".join("B%d%02d" % (k, j) for j in range(9)))
        o(990 + k, 1010 + k, 950 + k, 2 if k == 0 else 1, u[n], 930 + k, 970 + k)
    for k in range(10):
        o("FILE11-%d.DAT" % k)
        o(k, 2 * k, 3 * k)
    return o.text()


def write(name, text):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(text.encode("ascii"))


def main():
    names = ["ONE.DAT", "MISSING.DAT", "TWO.DAT"]
    for minor in (1, 2, 3):
        write("PRM5%d.PRM" % minor, prm_5x(minor, names))
        write("DPM5%d.DPM" % minor, dpm_5x(minor))
    write("ONE.DAT", ONE_DAT)
    write("TWO.DAT", TWO_DAT)

    # More records than the table holds: the rest of the file stays in step.
    write("MANY.PRM", prm_5x(3, ["ONE.DAT"] * 22))
    # A letter where a number stands, in the HostTable9 section.
    bad = prm_5x(3, ["ONE.DAT"]).split("\r\n")
    at = bad.index("9") + 3
    bad[at] = bad[at].replace("903", "9x3", 1)
    write("BADNUM.PRM", "\r\n".join(bad))
    # The number that opens the 5.1 fit lines after a blank line and a line
    # of blanks, and a word in its place.
    fit51 = prm_5x(1, ["ONE.DAT"]).split("\r\n")
    at = 2 + 6
    assert fit51[at] == "7"
    write("BLANK51.PRM", "\r\n".join(fit51[:at] + ["", " \t"] + fit51[at:]))
    write("WORD51.PRM", "\r\n".join(fit51[:at] + ["seven"] + fit51[at + 1:]))
    # A carried file whose name leads out of the work directory, and a
    # "[" line without "]".
    write("UNSAFE.DPM", dpm_5x(3, extra="[..\\EVIL.DAT] 1995-03-12 10:20:30\r\nevil" + MARKER +
                               "[NOT A HEADER\r\n"))

    write("PRM50.PRM", prm_50([
        ("ONE.DAT", 28, 0, (2, 1.5, 2.5, 3.5), (1, 4.5, 5.5, 6.5), "def(%1)", "%1 + %2"),
        ("MISSING.DAT", 5, 1, (0, 9, 9, 9), (0, 9, 9, 9), "x", "y"),
        ("TWO.DAT", 43, 2, (1, 11.5, 12.5, 13.5), (2, 14.5, 15.5, 16.5), "m(%3)", "rm"),
    ]))
    write("NONE50.PRM", prm_50([], lx=1, ly=1, u=(0, 0, 0, 0)))
    write("ODD.PRM", SIG + " ver 5.4  " + PRM_TAG + "\r\n1\r\n")


if __name__ == "__main__":
    main()
