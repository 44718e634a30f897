#!/usr/bin/env bash
# fuzz/run.sh BUILD_DIR [SECONDS [RUNS]]: runs every libFuzzer target of
# BUILD_DIR (configured with -DKX_FUZZ=ON) for SECONDS (default 60), or until
# it has tried RUNS inputs if that comes first, all at once, from the seed
# corpus and the regression inputs, and says how many inputs each ran a
# second. Fails on any finding; the input that shows it lands in
# BUILD_DIR/fuzz-run/TARGET/findings/.
set -uo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-60}
runs=${3:--1}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/fuzz-run
rm -rf "$work"
mkdir -p "$work"
# The targets' scratch folders in memory where there is room: saving a
# state file waits for the disk otherwise.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

# Target and the longest input worth trying (a state file is 64 KiB).
targets=(column_data:8192 calc_settings:4096 load_version5x:32768 load_version50:32768
         key_script:2048 state_file:65600 expression:1024 plot_data:8192 batch_lines:4096
         writer_round_trip:16384)

names=() pids=()
for entry in "${targets[@]}"; do
  t=${entry%%:*}
  max=${entry##*:}
  bin=$build/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "fuzz: $bin is missing (build with -DKX_FUZZ=ON)" >&2; exit 2; }
  mkdir -p "$work/$t/corpus" "$work/$t/findings"
  dirs=("$work/$t/corpus" "$here/corpus/$t")
  [ -d "$here/regressions/$t" ] && dirs+=("$here/regressions/$t")
  "$bin" "${dirs[@]}" -max_total_time="$seconds" -runs="$runs" -max_len="$max" -timeout=20 \
    -rss_limit_mb=4096 -artifact_prefix="$work/$t/findings/" -print_final_stats=1 \
    >"$work/$t/log" 2>&1 &
  names+=("$t")
  pids+=($!)
done

failed=0
for i in "${!pids[@]}"; do
  t=${names[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  # A target that stopped on a finding left its scratch folder behind.
  rm -rf "${TMPDIR:-/tmp}/kx_fuzz_${pids[$i]}"
  if [ "$status" -eq 0 ]; then
    ran=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo "?")
    rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/$t/log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz $t: clean, $ran inputs, $rate inputs/s"
  else
    failed=1
    echo "fuzz $t: FINDING (log $work/$t/log)"
    grep -m1 -E 'finding in|ERROR: |runtime error:|SUMMARY:' "$work/$t/log" | sed 's/^/  /'
    ls "$work/$t/findings" | sed "s|^|  $work/$t/findings/|"
  fi
done
exit $failed
