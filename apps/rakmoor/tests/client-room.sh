#!/usr/bin/env bash
# "Find match" to a real room: the scripted game server answers the matchmaking with a found
# online match whose runtime configuration `rakmoor match --config-out` made (one human, UID 1,
# and bots); roomserver holds the match's room for one player and sets "IsStarted" once it is
# in; `rakmoor client` walks the road to the lobby, finds the match, joins the room, loads the
# map, its runner reaches the first verified frame ("match Ingame") and the match plays over the
# room ("game Playing").
set -u
roomserver=$1 rakmoor=$2 fakeservers=$3 work=$4
mkdir -p "$work"
rm -rf "$work/data"
"$rakmoor" match --rules 1 --players 4 --bots 3 --seed 11 --config-out "$work/config.hex" >"$work/config.out" 2>&1 || {
  cat "$work/config.out"; exit 1; }
hex=$(cat "$work/config.hex")
cat >"$work/script.json" <<JSON
{
  "replies": {
    "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "tok-1", "playerInfo": {"playerUID": 1, "name": "Player1"}}}],
    "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
    "C2G.StartMatchmakingReq": [
      {"message": "C2G.StartMatchmakingRes"},
      {"message": "C2G.CompleteMatchmakingSig", "delayMs": 300, "body": {
        "seed": 11, "mapID": 1, "isClientSingleMode": false, "tarvelFixedRegion": "kr",
        "completedMatchmakingInfo": {"matchID": "m-room-1", "gameModeTid": 100001, "roomType": 1, "ruleSetTid": 1, "mapTid": 1,
          "runtimeConfigBytes": "$hex",
          "teamPlayerBattleInfoMap": {"1": [{"playerUID": 1, "pilotMasterID": 101, "robotMasterID": 201}]}}}}
    ]
  }
}
JSON
port=$((20000 + RANDOM % 20000))
# The headless client steps its match many times faster than real time: the relay's budget
# for a sender, set for a client in real time, is raised to fit it.
"$roomserver" --port "$port" --room m-room-1:1 --max-events 100000 --max-event-bytes 100000000 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
"$fakeservers" --script "$work/script.json" -- \
  "$rakmoor" client --headless --server {game} --room "127.0.0.1:$port" --find-match --frames 4000 \
  --data "$work/data" >"$work/client.out" 2>&1
if ! grep -q "match Ingame" "$work/client.out" || ! grep -q "game Playing" "$work/client.out"; then
  echo "client:"; cat "$work/client.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
# Text keys the sample lacks: the test fails on these lines.
grep "no Language row for key" "$work/client.out" || true
grep -E "find match|match |scene " "$work/client.out"
