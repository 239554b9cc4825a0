#!/usr/bin/env bash
# Runs every libFuzzer target found in DIR for SECONDS each, several at a time, starting from
# the seed corpus in fuzz/corpus/<target>/ when there is one. Fails when any target finds a crash.
set -euo pipefail
dir="$(cd "$1" && pwd)"
seconds="${2:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
pids=()
names=()
for exe in $(find "$dir" -maxdepth 2 -type f -name 'fuzz_*' -perm -u+x | sort); do
  name="$(basename "$exe")"
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then cp -r "$root/fuzz/corpus/$name/." "$corpus/"; fi
  ( cd "$work" && "$exe" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" >"$work/$name.log" 2>&1 ) &
  pids+=($!)
  names+=("$name")
done
status=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: ok ($(grep -c . "$work/${names[$i]}.log") log lines)"
  else
    echo "fuzz ${names[$i]}: FAILED"
    tail -40 "$work/${names[$i]}.log"
    status=1
  fi
done
exit $status
