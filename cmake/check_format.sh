#!/usr/bin/env bash
# cmake/check_format.sh CLANG_FORMAT SOURCE_DIR [--fix]: every C++ file of the
# tree in the style of .clang-format; names each file that is not (or, with
# --fix, rewrites it).
set -euo pipefail
clang_format=$1
cd "$2"
mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cc' -o -name '*.h' \) -print | sort)
if [ "${3:-}" = "--fix" ]; then
  "$clang_format" -i "${files[@]}"
  exit 0
fi
# One run over every file, in parallel: the warnings name the files.
bad=$(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 "$clang_format" --dry-run 2>&1 |
      sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*code should be clang-formatted.*/\1/p' | sort -u)
[ -z "$bad" ] && exit 0
echo "$bad" | sed 's|^\./||; s|$| is not formatted (./kx format rewrites it)|'
exit 1
