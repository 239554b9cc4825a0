#!/usr/bin/env bash
# A windowed run keeps game time with the wall clock: the offline trial match in a window for
# 300 frames, then the client's "clock:" line is read and the engine's clock and the match's
# clock (its verified ticks at 1/30 s) must each match the wall time they ran over within 5 %
# plus 0.3 s. The run's stderr holds only the client's own information lines: no warning (a cell
# registered twice) and nothing from the system's libraries (the sound libraries' errors where no
# sound device exists). Usage: client-clock.sh RAKMOOR WORKDIR. Exit 77 (skip) without a display.
set -uo pipefail
rakmoor="$1"
work="$2"
mkdir -p "$work"
out="$work/clock.txt"
"$rakmoor" client --frames 300 --screenshot "$work/clock.png" --data "$work/data" >"$out" 2>"$work/stderr.txt"
status=$?
[ "$status" -eq 77 ] && { echo "no display: skipped"; exit 77; }
if [ "$status" -ne 0 ]; then
  tail -n 20 "$out" "$work/stderr.txt"
  echo "client-clock: the client exited $status"
  exit 1
fi
line="$(grep -m1 '^clock: window' "$out")"
if [ -z "$line" ]; then
  tail -n 20 "$out" "$work/stderr.txt"
  echo "client-clock: no 'clock: window' line (did the window open?)"
  exit 1
fi
echo "$line"
# clock: window, wall W s, engine E s, match M s over V s of wall time
read -r wall engine match over < <(sed -E 's/^clock: window, wall ([0-9.]+) s, engine ([0-9.]+) s(, match ([0-9.]+) s over ([0-9.]+) s of wall time)?$/\1 \2 \4 \5/' <<<"$line")
within() {  # within GAME WALL
  awk -v g="$1" -v w="$2" 'BEGIN { d = g - w; if (d < 0) d = -d; exit !(d <= 0.05 * w + 0.3) }'
}
ok=0
if grep -v -E '^info: ' "$work/stderr.txt" >"$work/foreign.txt"; then
  echo "client-clock: stderr holds more than the client's information lines:"
  head -n 20 "$work/foreign.txt"
  ok=1
fi
within "$engine" "$wall" || { echo "client-clock: the engine's clock ran $engine s over $wall s of wall time"; ok=1; }
if [ -z "${match:-}" ]; then
  echo "client-clock: the match never had a verified frame"
  ok=1
else
  within "$match" "$over" || { echo "client-clock: the match's clock ran $match s over $over s of wall time"; ok=1; }
fi
[ "$ok" -eq 0 ] && echo "client-clock: game time kept with the wall clock"
exit "$ok"
