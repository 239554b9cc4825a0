#!/usr/bin/env bash
# rakmoor match on the sample content: a short match and its report, the same report twice, a
# refused start (exit 2, each error printed), bad arguments (exit 1), a recording that replays
# to the same checksums under the sync test, and a recording with one input altered, whose
# replay names that tick (exit 4).
# usage: match.sh RAKMOOR ALTER_RECORDING WORK_DIR
set -uo pipefail
rakmoor=$1 alter=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
fails=0
fail() { echo "FAIL: $*"; fails=1; }

# run NAME EXPECTED_STATUS ARGS...: runs the match, keeps its output in $work/NAME.out/.err.
run() {
  local name=$1 expected=$2; shift 2
  local status=0
  "$rakmoor" match "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  if [ "$status" -ne "$expected" ]; then
    fail "$name: exit status $status, not $expected"; cat "$work/$name.out" "$work/$name.err" | tail -20
  fi
}
has() { grep -qE -- "$2" "$work/$1" || fail "$1: no line matching '$2'"; }

# A short solo match of one human and three bots: the timeline up to Playing, the report lines.
run short 0 --rules 1 --players 4 --bots 3 --seed 7 --ticks 150
has short.out '^match rules 1, seed 7, 4 players \(1 human, 3 bots\)$'
has short.out '^state 0 Ready_1$'
has short.out '^state 91 Ready_2$'
has short.out '^state 1[0-9][0-9] Playing$'
has short.out '^ticks 150, state Playing, match time [0-9]+ ms$'
has short.out '^checksum [0-9a-f]{16}$'
has short.out '^ticks per second [0-9]+$'
# The same arguments give the same match.
run again 0 --rules 1 --players 4 --bots 3 --seed 7 --ticks 150
diff <(grep -v '^ticks per second' "$work/short.out") <(grep -v '^ticks per second' "$work/again.out") >/dev/null ||
  fail "two runs of the same match differ"
# Another seed, another match.
run seed8 0 --rules 1 --players 4 --bots 3 --seed 8 --ticks 150
[ "$(grep '^checksum' "$work/short.out")" != "$(grep '^checksum' "$work/seed8.out")" ] || fail "seeds 7 and 8 give the same checksum"

# Whole battle royales of 18 bots, solo and in pairs: the zone alone ends them within 10 minutes
# of match time (18000 ticks), every team gets its result, Result comes 3 s after Finish.
whole() {
  local name=$1 teams=$2
  has "$name.out" '^state [0-9]+ Finish$'
  local finish result
  finish=$(sed -n 's/^state \([0-9]*\) Finish$/\1/p' "$work/$name.out" | head -1)
  result=$(sed -n 's/^state \([0-9]*\) Result$/\1/p' "$work/$name.out" | head -1)
  [ -n "$finish" ] && [ "$finish" -le 18000 ] || fail "$name: no Finish within 18000 ticks"
  # Result once 3.0 s of Finish have been added up: 91 ticks when the last death comes after the
  # game-progress system's turn in its tick, 90 when it comes before (a hit in the physics pass).
  [ -n "$result" ] && { [ "$result" -eq $((finish + 91)) ] || [ "$result" -eq $((finish + 90)) ]; } ||
    fail "$name: Result at '$result', not 90 or 91 ticks after Finish"
  [ "$(grep -c '^result rank' "$work/$name.out")" -eq "$teams" ] || fail "$name: not $teams team results"
  has "$name.out" '^result rank 1 team [0-9]+ UIDs [0-9,]+$'
}
run solo 0 --rules 1 --players 18 --bots 18 --seed 7
whole solo 18
# Bots that play the match: they pick items up (robot powers among them), break crates and
# air-drop boxes, boxes land, NPCs attack and every kind of count is above 0.
n='[1-9][0-9]*'
has solo.out "^counts pick-ups $n, robot powers $n, crates broken $n, boxes broken $n, air drops landed $n, NPC attacks $n, skills started $n\$"
run duo 0 --rules 2 --players 18 --bots 18 --seed 7
whole duo 9

# Every unit in two battle royales under the sync test (18 players each, the pilots one per
# player, the robots cycled): no difference, and every unit starts a skill. The seeds are ones in
# which no unit falls to the zone before its first skill (that happens: seed 5 loses the Gangsi).
robots=201,202,203,204,205,206,207,208,209,211
units() {
  local name=$1 seed=$2 pilots=$3
  run "$name" 0 --rules 1 --players 18 --bots 18 --seed "$seed" --sync-test 15 --pilots "$pilots" --robots "$robots"
  whole "$name" 18
  for unit in ${pilots//,/ } ${robots//,/ }; do has "$name.out" "^skills unit $unit started [1-9][0-9]*$"; done
}
units units 1 101,102,103,104,105,106,107,108,109,110,111,112,113,114,115,116,117,118
units units2 10 119,120,121,122,123,124,125,126,127,128,129,130,101,104,107,110,113,116
run bad-list 1 --rules 1 --players 2 --bots 2 --seed 1 --pilots 101,,102

# Refused starts: a rule set no game mode names; a map given for a rule set without a row (the
# match-start check's errors, each on its line).
run no-mode 2 --rules 4242 --players 2 --bots 2 --seed 1
has no-mode.err '^rakmoor match: no GameMode row names rule set 4242'
run no-rules 2 --rules 4242 --players 2 --bots 2 --seed 1 --map Battleground
has no-rules.err '^rakmoor match: refused: .*RuleSet'
run no-map 2 --rules 1 --players 2 --bots 2 --seed 1 --map Nowhere
has no-map.err 'no map asset Resources/DB/Map/Nowhere'
# Bad arguments.
run bad-count 2 --rules 1 --players 19 --bots 0 --seed 1
has bad-count.err 'players: 19 is not within 1 .. 18'
run missing 1 --rules 1 --players 2
run not-a-number 1 --rules 1 --players two --bots 0 --seed 1
run both-files 1 --rules 1 --players 2 --bots 2 --seed 1 --record a --replay b

# Record under the sync test; the recording replays to the same checksums.
run record 0 --rules 2 --players 4 --bots 2 --seed 3 --ticks 200 --sync-test 15 --record "$work/match.rec"
run replay 0 --replay "$work/match.rec"
[ "$(grep '^checksum' "$work/record.out")" == "$(grep '^checksum' "$work/replay.out")" ] || fail "the replay ends on another checksum"
has replay.out 'replay$'
# One input altered at tick 150: the replay stops there.
"$alter" "$work/match.rec" "$work/altered.rec" 150 0 || fail "the recording could not be altered"
run altered 4 --replay "$work/altered.rec"
has altered.err '^rakmoor match: the replay differs from the recording at tick 150$'
run not-a-recording 1 --replay "$work/short.out"

[ "$fails" -eq 0 ] && echo "match runner checks passed"
exit "$fails"
