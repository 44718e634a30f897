#!/usr/bin/env bash
# Runs the benchmarks of a build made with -DKX_BENCH=ON and prints one
# table: each figure beside its peer from the same run, the ratio, and the
# goal met or why not.
#
#   bench/report.sh BUILD_DIR [REPETITIONS]
set -euo pipefail

build=${1:?usage: bench/report.sh BUILD_DIR [REPETITIONS]}
reps=${2:-5}
bench="$build/bench/kx_bench"
idle="$build/bench/kx_idle_cpu"
kxhost="$build/kxhost"
for f in "$bench" "$idle"; do
  [ -x "$f" ] || { echo "report.sh: $f is missing (configure with -DKX_BENCH=ON)" >&2; exit 1; }
done

csv=$(mktemp)
log=$(mktemp)
trap 'rm -f "$csv" "$log"' EXIT

echo "Running the benchmarks ($reps repetitions, interleaved; a few minutes)..." >&2
# Repetitions in random order, so a change of load on the machine falls on
# both sides of a pair alike; the medians are compared.
"$bench" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=csv >"$csv" 2>"$log" || {
  echo "report.sh: the benchmarks failed:" >&2
  cat "$log" >&2
  exit 1
}

idle_line=$("$idle" "$kxhost" 3 2>/dev/null || true)

cores=$(nproc 2>/dev/null || echo 1)
load=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo 0)

# One row per line: key|what|peer|goal ratio|why a miss can happen
rows=$(cat <<'EOF'
fft|FftTransform, N = 1024|FFTW 3, FFTW_MEASURE, execute|4|ours keeps the plain radix-2 arithmetic bit for bit (no radix-4 or reordered sums as FFTW's codelets use); on a processor without AVX the stages run two lanes wide
scitext|SciText(x, 23), 1e6 random doubles|std::to_chars scientific, 14 digits|2|ours makes a std::string per number and checks every result for a decimal tie, which to_chars rounds to even
calcfile|CALC output file, 32768 data lines|std::to_chars loop, one buffered stream|1.5|ours goes through the DOS file layer of the machine and SciText per value
reader|ReadColumnData over 1e6 head lines|line ends counted by a tight read loop|2|ours passes lines over one at a time through the DOS text-file layer, checking the I/O state per line
dpm|DPM with one 64 MiB file, extracted|64 MiB copied with a 64 KiB buffer|2|ours reads through the text-file buffer and looks for the end marker in every byte
textfile|64 MiB copied byte by byte, text files|the same loop on getc and putc, 64 KiB|2|ours checks the file state and the I/O result on every byte
kxhost|kxhost run fitlegend, whole process|kxhost dump on the same state|1.5|ours starts the machine and the add-in and saves the state on top of what dump does
folder|kxhost run calc, 10,000 long names|the same run among 10,000 8.3 names|2|ours gives every name its alias, and a folder is read again while it has changed in the last two seconds
EOF
)

awk -F, -v rows="$rows" -v idle="$idle_line" -v cores="$cores" -v load="$load" '
function unquote(s) { gsub(/"/, "", s); return s }
function ns(v, unit) {
  if (unit == "ns") return v; if (unit == "us") return v * 1e3
  if (unit == "ms") return v * 1e6; if (unit == "s") return v * 1e9; return v
}
function show(t) {
  if (t == "") return "-"
  if (t >= 1e9) return sprintf("%.2f s", t / 1e9)
  if (t >= 1e6) return sprintf("%.2f ms", t / 1e6)
  if (t >= 1e3) return sprintf("%.2f us", t / 1e3)
  return sprintf("%.0f ns", t)
}
NR > 1 {
  name = unquote($1)
  sub(/\/manual_time/, "", name); sub(/\/iterations:[0-9]+/, "", name)
  if (name ~ /_median$/) { sub(/_median$/, "", name); median[name] = ns($3, $5) }
  if ($9 == "true") { err = unquote($10); sub(/_[a-z]+$/, "", name); error[name] = err }
  if (name ~ /\/check$/ && unquote($8) != "") checklabel[name] = unquote($8)
}
END {
  busy = load + 0 > cores / 2
  printf "%-38s %-42s %10s %10s %7s %6s  %s\n", "figure", "peer", "ours", "peer", "ratio", "goal", "result"
  line = sprintf("%0160d", 0); gsub(/0/, "-", line); print substr(line, 1, 150)
  n = split(rows, list, "\n"); misses = 0
  for (i = 1; i <= n; ++i) {
    split(list[i], f, "|"); key = f[1]
    ours = median[key "/ours"]; peer = median[key "/peer"]
    ratio = (ours != "" && peer != "" && peer > 0) ? ours / peer : ""
    if (error[key "/ours"] != "" || error[key "/peer"] != "" || error[key "/check"] != "") {
      result = "NOT MET: " error[key "/ours"] error[key "/peer"] error[key "/check"]; misses++
    } else if (ratio == "") {
      result = "NOT MET: no figure"; misses++
    } else if (ratio <= f[4]) {
      result = "met"
    } else {
      result = "NOT MET: " f[5] (busy ? sprintf("; the machine was busy (load %s on %d cores)", load, cores) : ""); misses++
    }
    printf "%-38s %-42s %10s %10s %7s %6s  %s\n", f[2], f[3], show(ours), show(peer),
           ratio == "" ? "-" : sprintf("%.2fx", ratio), "<= " f[4] "x", result
  }
  if (idle ~ /^idle_cpu_percent /) {
    split(idle, p, " "); pct = p[2] + 0
    result = pct < 1 ? "met" : "NOT MET: the host does work while no key comes"
    if (pct >= 1) misses++
    printf "%-38s %-42s %10s %10s %7s %6s  %s\n", "interactive host waiting for a key", "-",
           sprintf("%.2f%%", pct), "-", "-", "< 1%", result
  } else {
    sub(/^unavailable /, "", idle); misses++
    printf "%-38s %-42s %10s %10s %7s %6s  %s\n", "interactive host waiting for a key", "-",
           "-", "-", "-", "< 1%", "NOT MET: not measured: " idle
  }
  print ""
  if (error["fft/check"] == "")
    print "FftTransform agrees with FFTW (scaled by 1/sqrt N) within 1e-12" \
          (checklabel["fft/check"] != "" ? ": " checklabel["fft/check"] : "") "."
  printf "Medians of the repetitions, wall time; load average %s on %d cores.\n", load, cores
  printf "%s\n", misses == 0 ? "Every goal met." : misses " goal(s) not met."
}' "$csv"
