#!/usr/bin/env bash
# Options are checked before the client opens a window or plays: a bad one ends the run with one
# line naming it and exit code 2; content that cannot be played (a truncated asset database)
# with one line and exit code 1; --help lists every option the parser takes.
# Usage: client-options.sh RAKMOOR SOURCE_DIR CONTENT_DIR WORKDIR
set -uo pipefail
rakmoor="$1"
src="$2"
content="$3"
work="$4"
mkdir -p "$work"
# The checks come before any window: none may open here.
unset DISPLAY WAYLAND_DISPLAY
failed=0

# The sample content with its asset database cut in half.
truncated="$work/truncated-content"
rm -rf "$truncated"
mkdir -p "$truncated"
cp -r "$content"/. "$truncated"/
head -c "$(( $(stat -c %s "$content/DBJson.json") / 2 ))" "$content/DBJson.json" >"$truncated/DBJson.json"

# Malformed input scripts: the line and what is wrong with it.
printf '# a comment\n\n@ 30 tap 1 2\n' >"$work/no-scene.input"
printf '@Lobby\n' >"$work/no-frame.input"
printf '@Lobby tap 1 2\n' >"$work/word-frame.input"
printf '5 tap 1\n' >"$work/half-tap.input"
printf '5 tap 1 2 3\n' >"$work/long-tap.input"

# command | exit code | a text the single stderr line holds
cases=(
  "client --rules 99999|2|RuleSet 99999 not found"
  "client --rules 1 --map Nowhere|2|no map 'Nowhere'"
  "client --rules 1 --bots 40|2|players: 41 is not within"
  "client --bots 64|2|--bots needs a whole number from 0 to 63"
  "client --frames 0|2|--frames needs a whole number"
  "client --rules -1|2|--rules needs a whole number"
  "client --map Tutorial|2|the trial match (rule set 9001) plays on its own map"
  "client --rules 5 --map Tutorial|2|--map Tutorial plays rule set 9000"
  "client --until|2|missing value after --until"
  "client --wobble|2|unknown option '--wobble'"
  "client --room 127.0.0.1:1|2|--room and --find-match need --server"
  "client --server nowhere|2|--server needs HOST:PORT"
  "client --input-script $work/none.input|2|cannot read"
  "client --content $work/no-such-folder|2|no content folder"
  "client --input-script $work/no-scene.input|2|input script line 3: a scene name must follow '@'"
  "client --input-script $work/no-frame.input|2|input script line 1: a frame must follow the scene"
  "client --input-script $work/word-frame.input|2|input script line 1: the frame must be a whole number from 1"
  "client --input-script $work/half-tap.input|2|input script line 1: a position X Y is missing"
  "client --input-script $work/long-tap.input|2|input script line 1: unexpected '3'"
  "client --content $truncated|1|the content cannot be played"
  "result-preview --rank -3|2|--rank needs a placing from 1 to 100"
  "result-preview --rank 0|2|--rank needs a placing"
  "result-preview --frames x|2|--frames needs a whole number"
  "result-preview --wobble|2|unknown option '--wobble'"
  "match --rules 1 --players 2 --bots 1 --seed 1 --grimoires -5|1|--grimoires must not be negative"
  "match --rules 1 --wobble 2|1|unknown option --wobble"
  "match --rules 1|1|--rules, --players, --bots and --seed are required"
  "match --rules 1 --players 2 --bots 1 --seed|1|--seed needs a value"
  "match --rules 99999 --players 2 --bots 1 --seed 1|2|no GameMode row names rule set 99999"
  "run --frames -1|1|--frames needs a count of 0 or more"
  "run --wobble|1|unknown option '--wobble'"
)
# The server-list options: a release build refuses them as a whole, a developer build checks the
# list and the choice (the stored list under --data is empty: refused rows store nothing).
"$rakmoor" client --data "$work/data" --servers x >"$work/out.txt" 2>"$work/err.txt"
if grep -q -F "need a build with the developer tools" "$work/err.txt"; then
  cases+=(
    "client --choose-server|2|need a build with the developer tools (RK_DEVELOPER_TOOLS)"
    "client --servers Dev=127.0.0.1:7000|2|need a build with the developer tools"
  )
else
  cases+=(
    "client --servers Dev|2|--servers: 'Dev' is not NAME=HOST:PORT: no '='"
    "client --servers Dev=127.0.0.1:0|2|--servers: 'Dev=127.0.0.1:0' is not NAME=HOST:PORT: the address needs"
    "client --choose-server --server 127.0.0.1:7000|2|--choose-server takes the address from the server list"
    "client --choose-server|2|--choose-server: the server list has no server to choose"
    "client --servers Live=127.0.0.1:7000 --choose-server|2|--choose-server: the server list has no server to choose"
  )
fi
for row in "${cases[@]}"; do
  IFS='|' read -r args code text <<<"$row"
  name="${args%% *}"
  rest="${args#"$name"}"
  data=()
  [ "$name" = client ] && data=(--data "$work/data")  # before the row's options, which may end in a bare flag
  # shellcheck disable=SC2086
  "$rakmoor" "$name" "${data[@]}" $rest >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  lines=$(grep -c -v -E '^(info|warning|debug): ' "$work/err.txt")
  if [ "$status" -ne "$code" ] || ! grep -q -F -- "$text" "$work/err.txt" || [ "$lines" -ne 1 ]; then
    echo "FAIL: rakmoor $args: exit $status (want $code), $lines line(s) (want 1), want \"$text\":"
    cat "$work/err.txt"
    failed=1
  else
    echo "ok: rakmoor $args -> $code: $(grep -v -E '^(info|warning|debug): ' "$work/err.txt")"
  fi
done

# --help names every option the parsers take (read from their sources: each option is a string
# literal of its own there).
for cmd in client:CommandClient.cpp result-preview:CommandResultPreview.cpp match:CommandMatch.cpp run:CommandRun.cpp \
  msg:CommandMsg.cpp tables:CommandTables.cpp; do
  name="${cmd%%:*}"
  file="$src/apps/rakmoor/${cmd#*:}"
  if ! "$rakmoor" "$name" --help >"$work/help.txt" 2>&1; then
    echo "FAIL: rakmoor $name --help exits non-zero"
    failed=1
    continue
  fi
  for option in $(grep -o -E '"--[a-z-]+"' "$file" | grep -o -E -- '--[a-z-]+' | sort -u); do
    if ! grep -q -E -- "(^| )$option( |$)" "$work/help.txt"; then
      echo "FAIL: rakmoor $name --help does not list $option"
      failed=1
    fi
  done
done
# rakmoor --help lists every command.
if ! "$rakmoor" --help >"$work/help.txt" 2>&1; then
  echo "FAIL: rakmoor --help exits non-zero"
  failed=1
fi
for name in client match msg result-preview run tables; do
  grep -q -E "^  $name " "$work/help.txt" || { echo "FAIL: rakmoor --help does not list $name"; failed=1; }
done
[ "$failed" -eq 0 ] && echo "client-options: every bad option refused with one line; --help lists every option"
exit "$failed"
