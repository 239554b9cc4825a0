#!/usr/bin/env bash
# Plays the same bot battle royales with two builds of the client and fails unless every match
# ends with the same final checksum from both: the simulation is bit for bit the same whichever
# compiler built it. Usage: compare-builds.sh RAKMOOR_A RAKMOOR_B CONTENT_DIR
set -euo pipefail
a="$1" b="$2" content="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
n=0
for match in "--rules 1 --players 18 --bots 18 --seed 7" "--rules 2 --players 18 --bots 18 --seed 3"; do
  n=$((n + 1))
  # shellcheck disable=SC2086
  "$a" match $match --content "$content" >"$work/a$n.out" &
  pid=$!
  # shellcheck disable=SC2086
  "$b" match $match --content "$content" >"$work/b$n.out"
  wait "$pid"
  sum_a="$(grep '^checksum ' "$work/a$n.out" || true)"
  sum_b="$(grep '^checksum ' "$work/b$n.out" || true)"
  if [ -n "$sum_a" ] && [ "$sum_a" = "$sum_b" ]; then
    echo "match $match: both $sum_a"
  else
    echo "match $match: the builds differ ('$sum_a' / '$sum_b')"
    status=1
  fi
done
exit $status
