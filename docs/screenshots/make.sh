#!/usr/bin/env bash
# make.sh KXHOST [OUTDIR]
# Makes the README's pictures with KXHOST on a copy of the samples, into
# OUTDIR (default: this folder): the host with its Run menu open, FFT's
# dialog, COLOR's preview of the host's screens (text memory by
# --screen-svg) and the graph FFT left (plot --out). Run it again (./kx
# screenshots) whenever a screen changes; a test compares.
set -euo pipefail
kxhost=$(realpath "${1:?usage: make.sh KXHOST [OUTDIR]}")
here=$(cd "$(dirname "$0")" && pwd)
out=$(realpath "${2:-$here}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here/../../samples/"* "$work/"
cd "$work"
kx() { "$kxhost" --state "$work/KURVEX.STA" --drive "A=$work" "$@"; }

# A picture of a screen that is still waiting for a key: the script ends
# there, so kxhost says so and ends with 125.
waiting() {
  local said
  if said=$(kx "$@" 2>&1 >/dev/null); then
    echo "make.sh: $* ended; it was to stop waiting for a key" >&2
    exit 1
  fi
  grep -q "input script exhausted" <<<"$said" || { echo "make.sh: $*: $said" >&2; exit 1; }
}

# FFT's dialog with NOISE.DAT chosen, then the whole run, as in the demo.
fft_file='<HOME><CR><S-HOME>N*.DAT<CR><CR><DOWN><DOWN><CR><S-HOME>2<CR><DOWN><DOWN><CR>1<CR>'
waiting run fft --keys "$fft_file" --screen-svg "$out/fft.svg"
kx run fft --keys "$fft_file<DOWN><DOWN><DOWN><DOWN><CR><DOWN><CR>" >/dev/null
# The host with the three spectra in its data-file window and the Run menu open.
waiting host --keys '<DOWN>r<DOWN><DOWN><DOWN><DOWN>' --screen-svg "$out/host.svg"
# COLOR's preview of the host's data-file screen, its frame colour chosen.
waiting run color --keys '<CR><DOWN><DOWN><CR>' --screen-svg "$out/color.svg"
kx plot --out "$out/graph.svg" >/dev/null
ls "$out"/*.svg
