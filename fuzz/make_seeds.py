#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets.

    python3 fuzz/make_seeds.py [KXHOST]

The parameter-file seeds are the prmconv fixtures and the samples; the state
seeds are made with KXHOST (default build/kxhost_hosttest, the tests' kxhost,
since they run HOSTTEST). Run again after a change
to a format and commit the files.
"""
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def put(target, name, data):
    d = os.path.join(HERE, "corpus", target)
    os.makedirs(d, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("cp932")
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def crlf(*lines):
    return "".join(l + "\r\n" for l in lines)


def column(real, imag, skip=0, step=1, final=-1):
    """The four parameter bytes of the column_data target."""
    return bytes([real, imag, skip + 4 * (step - 1), 0 if final < 0 else 0x80 + final])


def column_data():
    put("column_data", "ones", column(1, 2) + crlf("# sixteen ones", *["1.0 0"] * 16).encode())
    put("column_data", "fields", column(2, 5) +
        crlf("1 2 three 4 5", "6 7 eight 9 10", "1 2 3 4").encode())
    put("column_data", "step", column(1, 0, skip=1, step=2, final=9) +
        crlf("head", *[str(i) for i in range(1, 20)]).encode())
    put("column_data", "own_output", column(1, 2) +
        crlf("Creator:FFT.ADI Origin:A:\\IN\\DATA.DAT",
             "( 4.00000000000000E+0000,  0.00000000000000E+0000)",
             "(-1.25000000000000E-0001,  2.50000000000000E-0001)").encode())
    put("column_data", "forms", column(1, 3) +
        crlf("1.5D-3 x .25", "-.5 y 7.", '"3",(4),5', "% comment", "' comment", "",
             "\t \t", "1.5d-3 z 1").encode())
    put("column_data", "long", column(1, 2) +
        ("1 " * 1000 + "\r\n" + "9" * 300 + " 2\r\n").encode())
    put("column_data", "many", column(1, 0) + ("1\r\n" * 1100).encode())
    put("column_data", "ctrl_z", column(1, 2) + b"1 2\r\n3 4\r\n\x1a5 6\r\n")
    put("column_data", "huge", column(1, 2) + crlf("1.7E+38 1E-39", "1E4999 2").encode())


def calc_settings():
    put("calc_settings", "own_output", crlf(
        "-mxX -mySIN(X)*2",
        "%CALC.ADI  0.00000000000000E+0000  1.00000000000000E+0000  1.00000000000000E+0000 "
        "100 1 1 0 1",
        " 0.00000000000000E+0000,  0.00000000000000E+0000",
        " 1.00000000000000E-0002,  1.00000000000000E-0002"))
    put("calc_settings", "expression_only", crlf("-MYX^2", "data"))
    put("calc_settings", "bad_number", crlf("/my%01", "%CALC.ADI 1 2 x 4 5 6 7 8"))
    put("calc_settings", "limits", crlf("-myX", "%CALC.ADI -5 5 10 0 2 1 99 1"))
    put("calc_settings", "long", crlf("-my" + "X+" * 150 + "1 -mxY", "%CALC.ADI 1e300 -1e300 5 32767 1 1 35 0"))
    put("calc_settings", "kanji", crlf("-my漢字 -MY" + "字" * 140, "%CALC.ADI"))


def parameter_files():
    testdata = os.path.join(ROOT, "prmconv", "testdata")
    samples = os.path.join(ROOT, "samples")
    for name in ["PRM51.PRM", "PRM52.PRM", "PRM53.PRM", "DPM51.DPM", "DPM52.DPM", "DPM53.DPM",
                 "UNSAFE.DPM", "BADNUM.PRM", "MANY.PRM"]:
        put("load_version5x", name, open(os.path.join(testdata, name), "rb").read())
    put("load_version5x", "SAMPLE53.DPM", open(os.path.join(samples, "SAMPLE53.DPM"), "rb").read())
    for name in ["PRM50.PRM", "NONE50.PRM"]:
        put("load_version50", name, open(os.path.join(testdata, name), "rb").read())
    put("load_version50", "SAMPLE50.PRM", open(os.path.join(samples, "SAMPLE50.PRM"), "rb").read())


def key_script():
    for name, text in [
        ("typing", "abc<CR>日本語<S-HOME><ESC><BS><TAB><DEL><INS>"),
        ("keys", "<UP><DOWN><LEFT><RIGHT><HOME><ROLLUP><ROLLDOWN><F1><F10><GRPH-81><^@><^_><$ff><LT>"),
        ("mouse", "<MOVE 10 5><MOVEPX 639 399><LDOWN><LUP><RDOWN><RUP><CLICK 80 25><DBLCLICK 1 1><RCLICK>"),
        ("timing", "<WAIT 100>a<SCREEN><WAIT 0><WAIT 86400000>\r\nb\n"),
        ("errors", "ab<BAD><"),
        ("hires", "<MOVE 80 31><CLICK 1 31>"),
    ]:
        put("key_script", name, text.encode("utf-8"))


def batch_lines():
    for name, text in [
        ("every_command", "# a comment\r\n\nrun fft --screen <HOME><CR><ESC>\nrun calc --attrs --screen-svg s.svg a<CR>\n"
                          "screen\nscreen-svg s.svg\ndump\nset hostInfo.textMode=1 fitResult.coefficients[1]=-2\n"
                          "plot --text\nplot --out g.svg\nfit 1 poly2\n"
                          "add \"A:\\MY RUN.DAT\" --x 2 --y 3 --legend \"my run\" --plot-kind 4 --skip 1\n"
                          "remove 1\nsave A:\\OUT.DPM\nexit\n"),
        ("refused", "dump\nsave A:\\OUT.TXT\n"),
        ("quote", "add \"A:\\OPEN.DAT\n"),
        ("escape", "fit 1 \x1b]52;c;SGk=\x07\n"),
        ("script", "run hosttest <MOVE 10 5><CLICK 1 1>日本語<CR>\nrun hosttest --screen  <BAD>\n"),
    ]:
        put("batch_lines", name, text.encode("utf-8"))


def expression():
    for name, text in [
        ("columns", "%01*2+%02"),
        ("functions", "SQRT(ABS(%03))+EXP(-X^2)/LN(%00+1)-LOG(10)*sin(X)+Cos(%99)+TAN(ATAN(1))"),
        ("numbers", " 1.50000000000000E-0003*X + .5 - 7. + 2^-1^2"),
        ("signs", "--X^2*-+%01/(-(%02))"),
        ("nested", "(" * 40 + "X" + ")" * 40),
        ("undefined", "LN(-1)+1/0+SQRT(-%01)"),
        ("errors", "2+*%1 FOO(1) SIN 1"),
        ("end", "(X+"),
        ("kanji", "%01+漢字"),
    ]:
        put("expression", name, text)


def request(x=1, y=2, skip=0, step=1, final=-1, xexpr="", yexpr=""):
    """The request bytes of the plot_data target, its expressions after them."""
    head = bytes(v & 0xFF for v in [x, y, skip, step, final, len(xexpr), len(yexpr)])
    return head + xexpr.encode() + yexpr.encode()


def plot_data():
    put("plot_data", "columns", request() + crlf("# x y", "1 2", "2 4", "3 9").encode())
    put("plot_data", "expressions", request(xexpr="%00/10", yexpr="%01*X+%03") +
        crlf("1 2 3", "4 5 6", "", "% comment", "7 8 9").encode())
    put("plot_data", "step", request(0, 1, skip=1, step=2, final=5) +
        crlf("head", *[str(i) for i in range(1, 20)]).encode())
    put("plot_data", "forms", request(1, 3) +
        crlf("1.5D-3 x .25", "-.5 y 7.", '"3",(4),5', "1E999 1 -1E999").encode() + b"\x1a9 9\r\n")
    put("plot_data", "short_line", request(1, 4) + crlf("1 2 3 4", "5 6").encode())
    put("plot_data", "not_number", request(2, 1) + crlf("1 2", "3 four").encode())
    put("plot_data", "bad_request", request(120, -3, step=-1, final=-7, yexpr="SIN(") + crlf("1 2").encode())
    put("plot_data", "lf_only", request(xexpr="LN(%01)") + b"0 1\n-1 2\n2 3")


def state_file(kxhost):
    with tempfile.TemporaryDirectory() as tmp:
        drive = os.path.join(tmp, "drive")
        os.makedirs(drive)
        for f in ["SAMPLE53.DPM", "SINE.DAT"]:
            shutil.copy(os.path.join(ROOT, "samples", f), drive)

        def kx(state, *args):
            subprocess.run([kxhost, "--state", os.path.join(tmp, state), "--drive", "A=" + drive] +
                           list(args), check=True, stdout=subprocess.DEVNULL)

        kx("fresh", "dump")
        kx("used", "run", "prmconv", "--keys", "SAMPLE53.DPM<CR>Y")
        kx("used", "run", "hosttest", "--keys", "<CR>")
        kx("fit", "set", "fitResult.fitKind=2", "fitResult.coefficientCount=3", "fitResult.coefficients[0]=1",
           "fitResult.coefficients[1]=-2", "fitResult.coefficients[2]=0.5", "fitResult.correlation=0.99")
        kx("user_fit", "set", "fitResult.fitKind=9", "fitResult.userFunction=%00*SIN(%01*X)+%02",
           "fitResult.coefficients[0]=2", "fitResult.coefficients[1]=3")
        for name in ["fresh", "used", "fit", "user_fit"]:
            put("state_file", name, open(os.path.join(tmp, name), "rb").read())


def writer_round_trip():
    """PRM or DPM, flags, the tags they ask for, the count, then every field and the entries' files."""
    rnd = random.Random(53)

    def noise(n):
        return bytes(rnd.getrandbits(8) for _ in range(n))

    for kind, dpm in (("prm", 0), ("dpm", 1)):
        def seed(name, data):
            put("writer_round_trip", kind + "_" + name, bytes([dpm]) + data)
        seed("empty", b"")
        seed("one_file", bytes([0, 1]) + noise(3000))
        seed("twenty_files", bytes([0, 20]) + noise(16000))
        seed("equal_tags", bytes([6, 8]) + b"PRM file" + bytes([8]) + b"PRM file" + bytes([3]) + noise(4000))
        seed("short_tags", bytes([6, 3]) + b"PRM" + bytes([0, 2]) + noise(4000))
        seed("refused_values", bytes([1, 2]) + noise(4000))


def main():
    kxhost = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "kxhost_hosttest")
    column_data()
    calc_settings()
    parameter_files()
    key_script()
    expression()
    plot_data()
    batch_lines()
    writer_round_trip()
    state_file(kxhost)


if __name__ == "__main__":
    main()
