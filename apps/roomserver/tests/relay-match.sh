#!/usr/bin/env bash
# Two rakmoor match processes play one match through roomserver and print the same checksum.
set -u
roomserver=$1 rakmoor=$2 work=$3
mkdir -p "$work"
port=$((20000 + RANDOM % 20000))
"$roomserver" --port "$port" --room R:2 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
args=(match --rules 1 --players 4 --bots 2 --seed 7 --ticks 150 --relay "127.0.0.1:$port" --room R)
"$rakmoor" "${args[@]}" --seat 1 >"$work/seat1.out" 2>&1 &
seat1=$!
"$rakmoor" "${args[@]}" --seat 0 >"$work/seat0.out" 2>&1
rc0=$?
wait $seat1
rc1=$?
a=$(grep '^checksum' "$work/seat0.out")
b=$(grep '^checksum' "$work/seat1.out")
if [ $rc0 -ne 0 ] || [ $rc1 -ne 0 ] || [ -z "$a" ] || [ "$a" != "$b" ]; then
  echo "seat 0 (exit $rc0):"; cat "$work/seat0.out"
  echo "seat 1 (exit $rc1):"; cat "$work/seat1.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
echo "both seats: $a"
