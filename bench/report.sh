#!/usr/bin/env bash
# Runs the benchmarks of a build made with -DKX_BENCH=ON and prints one
# table: each figure beside its peer from the same run, the ratios of wall
# time and of CPU time (user + sys), and the goal met or why not.
#
#   bench/report.sh BUILD_DIR [REPETITIONS [FILTER]]
#
# FILTER (a Google Benchmark regex, e.g. 'graphfit/1e7') runs only the
# benchmarks it matches and leaves out the rows they do not fill.
set -euo pipefail

build=${1:?usage: bench/report.sh BUILD_DIR [REPETITIONS [FILTER]]}
reps=${2:-5}
filter=${3:-}
bench="$build/bench/kx_bench"
idle="$build/bench/kx_idle_cpu"
kxhost="$build/kxhost"
for f in "$bench" "$idle"; do
  [ -x "$f" ] || { echo "report.sh: $f is missing (configure with -DKX_BENCH=ON)" >&2; exit 1; }
done

json=$(mktemp)
log=$(mktemp)
figures=$(mktemp)
trap 'rm -f "$json" "$log" "$figures"' EXIT
export KX_BENCH_FIGURES=$figures

cores=$(nproc 2>/dev/null || echo 1)
load_before=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo 0)
echo "Running the benchmarks ($reps repetitions, interleaved; about fifteen minutes)..." >&2
# Repetitions in random order, so a change of load on the machine falls on
# both sides of a pair alike; the medians are compared.
"$bench" ${filter:+--benchmark_filter="$filter"} --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$json" 2>"$log" || {
  echo "report.sh: the benchmarks failed:" >&2
  cat "$log" >&2
  exit 1
}

idle_line=
[ -z "$filter" ] && idle_line=$("$idle" "$kxhost" 3 2>/dev/null || true)
load_after=$(cut -d' ' -f1 /proc/loadavg 2>/dev/null || echo 0)
two_cores=$(taskset -pc $$ 2>/dev/null | sed 's/.*: //' | tr ',' '\n' |
            awk -F- '{for (c = $1; c <= ($2 == "" ? $1 : $2) && n < 2; c++) l = l (n++ ? "," : "") c} END {print l}')

# One row per line: ours|peer|check|what|peer's description|goal|why a miss can happen
#   goal: "wall X" or "cpu X" (that ratio at most X), "-" (reported, no goal),
#   or "ref LINES" (the limit itself, shown as CPU time a line).
# A line "# TEXT" is a heading.
rows=$(cat <<EOF
fft/ours|fft/peer|fft/check|FftTransform, N = 1024|FFTW 3, FFTW_MEASURE, execute|wall 4|ours keeps the plain radix-2 arithmetic bit for bit (no radix-4 or reordered sums as FFTW's codelets use); on a processor without AVX the stages run two lanes wide
scitext/ours|scitext/peer||SciText(x, 23), 1e6 random doubles|std::to_chars scientific, 14 digits|wall 2|ours makes a std::string per number and checks every result for a decimal tie, which to_chars rounds to even
calcfile/ours|calcfile/peer||CALC output file, 32768 data lines|to_chars once a line, 64 KiB buffer, write|wall 1.5|ours goes through the DOS file layer of the machine and SciText per value
reader/ours|reader/peer||ReadColumnData over 1e6 head lines|read 64 KiB, LFs counted 64 bytes at once|wall 2|ours opens the file through the DOS layer and checks the I/O state at each buffer of line ends it counts
dpm/ours|dpm/peer||DPM with one 64 MiB file, extracted|64 MiB copied with a 64 KiB buffer|wall 2|ours reads through the text-file buffer and looks for the end marker in every byte
textfile/ours|textfile/peer||64 MiB copied byte by byte, text files|the same loop on getc and putc, 64 KiB|wall 2|ours checks the file state and the I/O result on every byte
kxhost/ours|kxhost/peer||kxhost run fitlegend, whole process|kxhost dump on the same state|wall 1.5|ours starts the machine and the add-in and saves the state on top of what dump does
folder/ours|folder/peer||kxhost run calc, 10,000 long names|the same run among 10,000 8.3 names|wall 2|ours gives every name its alias, and a folder is read again while it has changed too lately for its time to tell
start/ours|start/peer||kxhost --version, whole process|a C++ program printing one line|wall 2|kxhost maps ncursesw and tinfo besides libstdc++, and its own relocations and static objects
# graph and fit, every core ($cores)
graphsvg/1e5/ours|graphsvg/1e5/peer||kxhost plot, 10^5 lines to SVG|gnuplot, same file, SVG with lines|-|
graphtext/1e5/ours|graphtext/1e5/peer||kxhost plot --text, 10^5 lines|gnuplot, same file, dumb terminal|-|
graphfit/1e5/ours|graphfit/1e5/peer|graphfit/1e5/check|kxhost fit 1 poly3, 10^5 lines|awk poly3 fit, the same sums|-|
graphsvg/1e6/ours|graphsvg/1e6/peer||kxhost plot, 10^6 lines to SVG|gnuplot, same file, SVG with lines|-|
graphtext/1e6/ours|graphtext/1e6/peer||kxhost plot --text, 10^6 lines|gnuplot, same file, dumb terminal|-|
graphfit/1e6/ours|graphfit/1e6/peer|graphfit/1e6/check|kxhost fit 1 poly3, 10^6 lines|awk poly3 fit, the same sums|-|
graphsvg/1e7/ours|graphsvg/1e7/peer||kxhost plot, 10^7 lines to SVG|gnuplot, same file, SVG with lines|wall 0.15|see the rows against the parse limit
graphtext/1e7/ours|graphtext/1e7/peer||kxhost plot --text, 10^7 lines|gnuplot, same file, dumb terminal|wall 0.15|see the rows against the parse limit
graphfit/1e7/ours|graphfit/1e7/peer|graphfit/1e7/check|kxhost fit 1 poly3, 10^7 lines|awk poly3 fit, the same sums|wall 0.5|see the rows against the parse limit
# against the parse limit, 10^7 lines, every core ($cores)
limit/1e7/parse|||parse limit: 2 columns, from_chars|the limit itself (kx_parse_limit parse)|ref 10000000|
limit/1e7/poly3|||parse limit with the poly3 sums|the limit itself (kx_parse_limit poly3)|ref 10000000|
graphsvg/1e7/ours|limit/1e7/parse||kxhost plot, 10^7 lines to SVG|the parse limit|cpu 2|ours spends more CPU a line than from_chars alone: the data-file dialect's line rules, and the SVG's second read of the file
graphtext/1e7/ours|limit/1e7/parse||kxhost plot --text, 10^7 lines|the parse limit|cpu 1.5|ours spends more CPU a line than from_chars alone: the data-file dialect's line rules
graphfit/1e7/ours|limit/1e7/poly3|graphfit/1e7/check|kxhost fit 1 poly3, 10^7 lines|the parse limit with the poly3 sums|cpu 1.5|ours spends more CPU a line than from_chars alone: the data-file dialect's line rules
# on two cores (taskset -c $two_cores), each peer on the same two
graphsvg/1e5/2cores/ours|graphsvg/1e5/2cores/peer||kxhost plot, 10^5 lines to SVG|gnuplot, same file, SVG with lines|-|
graphtext/1e5/2cores/ours|graphtext/1e5/2cores/peer||kxhost plot --text, 10^5 lines|gnuplot, same file, dumb terminal|-|
graphfit/1e5/2cores/ours|graphfit/1e5/2cores/peer|graphfit/1e5/check|kxhost fit 1 poly3, 10^5 lines|awk poly3 fit, the same sums|-|
graphsvg/1e6/2cores/ours|graphsvg/1e6/2cores/peer||kxhost plot, 10^6 lines to SVG|gnuplot, same file, SVG with lines|-|
graphtext/1e6/2cores/ours|graphtext/1e6/2cores/peer||kxhost plot --text, 10^6 lines|gnuplot, same file, dumb terminal|-|
graphfit/1e6/2cores/ours|graphfit/1e6/2cores/peer|graphfit/1e6/check|kxhost fit 1 poly3, 10^6 lines|awk poly3 fit, the same sums|-|
graphsvg/1e7/2cores/ours|graphsvg/1e7/2cores/peer||kxhost plot, 10^7 lines to SVG|gnuplot, same file, SVG with lines|wall 0.15|on two cores the CPU a line counts in full: see the rows against the parse limit
graphtext/1e7/2cores/ours|graphtext/1e7/2cores/peer||kxhost plot --text, 10^7 lines|gnuplot, same file, dumb terminal|-|
graphfit/1e7/2cores/ours|graphfit/1e7/2cores/peer|graphfit/1e7/check|kxhost fit 1 poly3, 10^7 lines|awk poly3 fit, the same sums|wall 0.5|on two cores the CPU a line counts in full: see the rows against the parse limit
limit/1e7/2cores/parse|||parse limit: 2 columns, from_chars|the limit itself (kx_parse_limit parse)|ref 10000000|
limit/1e7/2cores/poly3|||parse limit with the poly3 sums|the limit itself (kx_parse_limit poly3)|ref 10000000|
graphsvg/1e7/2cores/ours|limit/1e7/2cores/parse||kxhost plot, 10^7 lines to SVG|the parse limit on the same two cores|-|
graphtext/1e7/2cores/ours|limit/1e7/2cores/parse||kxhost plot --text, 10^7 lines|the parse limit on the same two cores|-|
graphfit/1e7/2cores/ours|limit/1e7/2cores/poly3|graphfit/1e7/check|kxhost fit 1 poly3, 10^7 lines|the limit with the poly3 sums, same two|-|
EOF
)

# Rows with a goal of their own, no peer: key|what|goal|unit
limits=$(cat <<'EOF'
plotmem10m|kxhost plot, 10^7 lines: peak memory|64|MB
plotmem1m|kxhost plot, 10^6 lines: peak memory|64|MB
svgsize|kxhost plot, 10^7 lines: SVG size|2|MB
EOF
)

awk -v rows="$rows" -v limits="$limits" -v figs="$(cat "$figures")" -v idle="$idle_line" -v reps="$reps" \
    -v filtered="$filter" -v cores="$cores" -v load_before="$load_before" -v load_after="$load_after" '
function ns(v, unit) {
  v += 0  # a number, not the text of one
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
function ratio(a, b) { return (a != "" && b != "" && b > 0) ? a / b : "" }
function showratio(r) { return r == "" ? "-" : sprintf("%.2fx", r) }
# Google Benchmark JSON: one "key": value a line; a benchmark is an object
# opened at four spaces in.
/^    \{/ { split("", cur); inside = 1; next }
inside && /^      "/ {
  line = $0; sub(/^ *"/, "", line)
  key = substr(line, 1, index(line, "\"") - 1)
  value = substr(line, index(line, ":") + 2); sub(/,$/, "", value); gsub(/^"|"$/, "", value)
  cur[key] = value; next
}
/^    \}/ {
  inside = 0
  name = cur["run_name"]
  gsub(/\/(iterations|repeats):[0-9]+|\/manual_time/, "", name)
  if (cur["error_occurred"] == "true") error[name] = cur["error_message"]
  if (cur["aggregate_name"] == "median" || cur["run_type"] == "iteration") {
    wall[name] = ns(cur["real_time"], cur["time_unit"])
    # Whole processes report their CPU time (wait4) as the counter "cpu",
    # in seconds; the rest are measured in the benchmark process itself.
    cpu[name] = ("cpu" in cur) ? cur["cpu"] * 1e9 : ns(cur["cpu_time"], cur["time_unit"])
    if (cur["label"] != "") label[name] = cur["label"]
  }
}
END {
  busy = load_before + 0 > cores / 2 || load_after + 0 > cores / 2
  format = "%-40s %-42s %9s %9s %6s %9s %9s %6s %-14s %s\n"
  printf format, "figure", "peer", "ours", "peer", "ratio", "ours cpu", "peer cpu", "ratio", "goal", "result"
  rule = sprintf("%0170d", 0); gsub(/0/, "-", rule); print rule
  n = split(rows, list, "\n"); misses = 0
  for (i = 1; i <= n; ++i) {
    if (list[i] ~ /^# /) { heading = substr(list[i], 3); continue }
    split(list[i], f, "|"); ours = f[1]; peer = f[2]; check = f[3]; split(f[6], goal, " ")
    if (filtered != "" && !(ours in wall) && !(ours in error)) continue
    why = error[ours] error[peer] (check != "" ? error[check] : "")
    wr = ratio(wall[ours], wall[peer]); cr = ratio(cpu[ours], cpu[peer])
    goaltext = "-"
    if (goal[1] == "wall" || goal[1] == "cpu") goaltext = goal[1] " <= " goal[2] "x"
    if (why != "") {
      result = "NOT MET: " why; misses++
    } else if (goal[1] == "ref") {
      result = (cpu[ours] != "") ? sprintf("the limit: %.1f ns of CPU a line", cpu[ours] / goal[2]) : "NOT MET: no figure"
      if (cpu[ours] == "") misses++
    } else if (goal[1] == "-") {
      result = (wall[ours] == "" || (peer != "" && wall[peer] == "")) ? "NOT MET: no figure" : "-"
      if (result != "-") misses++
    } else {
      r = goal[1] == "wall" ? wr : cr
      if (r == "") { result = "NOT MET: no figure"; misses++ }
      else if (r <= goal[2]) result = "met"
      else {
        result = "NOT MET: " f[7] (busy ? sprintf("; the machine was busy (load %s, %s on %d cores)", load_before, load_after, cores) : "")
        misses++
      }
    }
    if (check != "" && label[check] != "" && why == "" && ours ~ /\/1e7\/ours$/ && peer ~ /\/peer$/) result = result " (" label[check] ")"
    if (heading != "") { printf "\n%s\n", heading; heading = "" }
    printf format, f[4], f[5], show(wall[ours]), peer == "" ? "-" : show(wall[peer]), showratio(wr),
           show(cpu[ours]), peer == "" ? "-" : show(cpu[peer]), showratio(cr), goaltext, result
  }
  print ""
  nf = split(figs, fl, "\n")
  for (i = 1; i <= nf; ++i) {
    split(fl[i], kv, " ")
    if (kv[1] != "" && (!(kv[1] in most) || kv[2] + 0 > most[kv[1]])) most[kv[1]] = kv[2] + 0
  }
  n = split(limits, list, "\n")
  for (i = 1; i <= n; ++i) {
    split(list[i], f, "|"); key = f[1]
    if (filtered != "" && !(key in most)) continue
    if (!(key in most)) { result = "NOT MET: not measured"; misses++ }
    else if (most[key] <= f[3]) result = "met"
    else { result = "NOT MET: over the goal"; misses++ }
    printf format, f[2], "-", (key in most) ? sprintf("%.2f %s", most[key], f[4]) : "-", "-", "-", "-", "-", "-",
           "<= " f[3] " " f[4], result
  }
  if (filtered != "") {
  } else if (idle ~ /^idle_cpu_percent /) {
    split(idle, p, " "); pct = p[2] + 0
    result = pct < 1 ? "met" : "NOT MET: the host does work while no key comes"
    if (pct >= 1) misses++
    printf format, "interactive host waiting for a key", "-", sprintf("%.2f%%", pct), "-", "-", "-", "-", "-",
           "< 1% cpu", result
  } else {
    sub(/^unavailable /, "", idle); misses++
    printf format, "interactive host waiting for a key", "-", "-", "-", "-", "-", "-", "-", "< 1% cpu",
           "NOT MET: not measured: " idle
  }
  print ""
  if (("fft/check" in wall) && error["fft/check"] == "")
    print "FftTransform agrees with FFTW (scaled by 1/sqrt N) within 1e-12" \
          (label["fft/check"] != "" ? ": " label["fft/check"] : "") "."
  if ("graphfit/1e7/check" in wall) print "The awk fit agrees with kxhost'"'"'s (points, coefficients, r) within 1e-6 at every size, or its rows fail."
  printf "Medians of %d repetitions: wall time, and CPU time (user + sys of every thread; of the whole\n", reps
  printf "process and its threads for kxhost, gnuplot, awk and the limit). Load average %s before, %s after, %d cores.\n",
         load_before, load_after, cores
  printf "%s\n", misses == 0 ? "Every goal met." : misses " goal(s) not met."
}' "$json"
