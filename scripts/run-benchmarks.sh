#!/usr/bin/env bash
# Runs every benchmark executable in DIR once with the given extra arguments.
set -euo pipefail
dir="$1"
shift
for exe in $(find "$dir" -maxdepth 1 -type f -name 'bench_*' -perm -u+x | sort); do
  echo "-- $(basename "$exe")"
  "$exe" "$@"
done
