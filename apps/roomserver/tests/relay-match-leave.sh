#!/usr/bin/env bash
# Two rakmoor match seats through roomserver; seat 1 ends at tick 300 (its connection closes as a
# closed window's does) and seat 0 plays on without it until the match reaches Result.
set -u
roomserver=$1 rakmoor=$2 work=$3
mkdir -p "$work"
port=$((20000 + RANDOM % 20000))
"$roomserver" --port "$port" --room R:2 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
args=(match --rules 1 --players 2 --bots 0 --seed 7 --ticks 9000 --speed 20 --relay "127.0.0.1:$port" --room R)
"$rakmoor" "${args[@]}" --seat 1 --leave-at 300 >"$work/seat1.out" 2>&1 &
seat1=$!
"$rakmoor" "${args[@]}" --seat 0 >"$work/seat0.out" 2>&1
rc0=$?
wait $seat1
rc1=$?
if [ $rc0 -ne 0 ] || [ $rc1 -ne 0 ] || ! grep -q '^seat 1 left at tick' "$work/seat1.out" ||
   ! grep -q '^result at tick' "$work/seat0.out" || ! grep -q '^checksum' "$work/seat0.out"; then
  echo "seat 0 (exit $rc0):"; cat "$work/seat0.out"
  echo "seat 1 (exit $rc1):"; cat "$work/seat1.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
grep -E '^(seat 1 left|result at)' "$work/seat1.out" "$work/seat0.out"
