#!/usr/bin/env python3
"""Writes the demo's parameter files and their data into samples/:
SINE.DAT, SAMPLE50.PRM (5.0), SAMPLE53.PRM (5.3) and SAMPLE53.DPM (5.3,
carrying COSINE.DAT). The files name their data files relatively, so they
load from whatever folder the demo copies them to.

    python3 prmconv/testdata/make_samples.py
"""
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "samples")
SIG = " Kurvex "


def crlf(lines):
    return "".join(l + "\r\n" for l in lines)


def table(fn, points=64):
    rows = []
    for i in range(points):
        x = 0.1 * i
        rows.append("%.4f %.6f" % (x, fn(x)))
    return rows


SINE = ["# X SIN(X)"] + table(math.sin)
COSINE = ["# X COS(X)"] + table(math.cos, 32)


def settings_53(o, data_path):
    o.append("1")
    o += [data_path, "1 2 0 0 1 0 0 0 0 0", "0 1 -1 0 0", "0 0 0", "", ""]
    o.append("0")                       # fit settings
    o.append("")
    o += ["0"] * 7
    o += [""] * 8
    o.append("0 0 0 0 0 0 0 0")         # HostBlock2
    o.append("")
    o.append("X".ljust(20) + "Y")
    o.append("")
    o.append("Sample plot")
    o.append("")
    o += ["0"] + ["0 0 0 0"] * 20       # HostTable8
    o += ["0"] + ["0 0 0 0 0"] * 20     # HostTable9
    o += ["0"] + ["0 0 0 0"] * 20       # HostTable10
    for _ in range(6):                  # HostTable12
        o += ["", "0 0"]
    o += ["y = sin(x)", "1 1 0"]        # LegendStringTable
    for _ in range(19):
        o += ["", "0 0 0"]
    o += ["0 0 0 0 0 0 0 0 0"] * 20     # HostTable14
    for _ in range(20):                 # HostTable15
        o += ["0 0"] * 10 + ["0 0 0 0 0 0 0"]
    for low, high, step in ((0, 6.4, 0.8), (-1.2, 1.2, 0.4), (0, 6.4, 0.8), (-1.2, 1.2, 0.4)):
        o += ["%g %g %g 0 0 0" % (low, high, step), "0", "", "0 0 0 0 0 0 0",
              "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0", "0 0 0"]
    for _ in range(10):                 # HostTable11
        o += ["", "0 0 0"]


def prm_53():
    o = [SIG + "ver. 5.3  PRM file"]
    settings_53(o, "SINE.DAT")
    return crlf(o)


def dpm_53():
    o = [SIG + "ver. 5.3  DPM file"]
    settings_53(o, "COSINE.DAT")
    return crlf(o) + "[COSINE.DAT] 1995-06-01 12:00:00\r\n" + crlf(COSINE) + "\r\n[EOF]\r\n"


def prm_50():
    o = [SIG + " ver 5.0  PRM file", "sample", "1"]
    record = lambda path, groups: [path, "1 2 1 0 0 0 0"] + groups + ["0 1 0", "0 0 0", "", ""]
    o += record("", ["0 0 0 0", "0 0 0 0"])
    o += record("SINE.DAT", ["0 0 6.4 0.8", "0 -1.2 1.2 0.4"])
    o += ["0 0 0", "", "", "", ""]
    o += ["0 0 0 0 0 0 0 0 0 0", "0 0 0", "", "0 0 0 0 0", "0 0 0 0 0", "0 0 0 0 0"]
    o += [" " * 20 + "X".ljust(20) + "Y", ""]
    o += [""] * 40
    o += ["0"] + ["0 0 0 0"] * 20
    o += ["0"] + ["0 0 0 0 0"] * 20
    for _ in range(6):
        o += ["", "0 0"]
    o += ["y = sin(x)", "1 1 0"]
    for _ in range(19):
        o += ["", "0 0 0"]
    o += ["0 0 0 0 0 0 0 0 0"] * 20
    for _ in range(20):
        o += ["0 0"] * 10 + ["0 0 0 0 0 0 0"]
    for u in (1, 0, 1, 0):              # axis blocks 0, 2, 1, 3
        o += ["", "0 0 0 0 %d 0 0" % u]
    for _ in range(10):
        o += ["", "0 0 0"]
    return crlf(o)


def write(name, text):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(text.encode("ascii"))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("SINE.DAT", crlf(SINE))
    write("SAMPLE50.PRM", prm_50())
    write("SAMPLE53.PRM", prm_53())
    write("SAMPLE53.DPM", dpm_53())


if __name__ == "__main__":
    main()
