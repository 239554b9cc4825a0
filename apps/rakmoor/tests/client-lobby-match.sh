#!/usr/bin/env bash
# The lobby's start road to a real room: the scripted game server answers the matchmaking with a
# found online match whose runtime configuration `rakmoor match --config-out` made (one human,
# UID 1, and bots); roomserver holds the match's room; `rakmoor client` walks the road to the
# lobby, where the input script taps the lobby's Start button (the frame count from the start:
# the road takes about 160 frames, so the taps repeat until one lands; the account has played and
# claimed its first trophy reward, so no new-player pointer covers the lobby); the match-found popup
# opens ("popup MatchFoundPopup"), hands over after its 6 s and the match reaches its first
# verified frame ("match Ingame").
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
    "C2G.LoginReq": [{"message": "C2G.LoginRes", "body": {"token": "tok-1", "playerInfo": {"playerUID": 1, "name": "Player1",
      "selectedPilotMasterID": 101, "selectedRobotMasterID": 201, "totalTrophyRewardStep": 1,
      "pilots": {"101": {"pilotBaseInfo": {"PilotMasterID": 101, "Level": 3, "Trophy": 40}, "pilotPlayLogInfo": {"GamePlayCount": 4}}},
      "robots": {"201": {"robotMasterID": 201, "robotLevel": 1}}}}}],
    "C2G.HeartBeatReq": [{"message": "C2G.HeartBeatRes"}],
    "C2G.StartMatchmakingReq": [
      {"message": "C2G.StartMatchmakingRes"},
      {"message": "C2G.CompleteMatchmakingSig", "delayMs": 300, "body": {
        "seed": 11, "mapID": 1, "isClientSingleMode": false, "tarvelFixedRegion": "kr",
        "completedMatchmakingInfo": {"matchID": "m-lobby-1", "gameModeTid": 100001, "roomType": 1, "ruleSetTid": 1, "mapTid": 1,
          "runtimeConfigBytes": "$hex",
          "teamPlayerBattleInfoMap": {"1": [{"playerUID": 1, "name": "Player1", "pilotMasterID": 101, "robotMasterID": 201}]}}}}
    ]
  }
}
JSON
# The Start button: (530, -290) from the centre of the 1280 x 720 canvas, on the 960 x 540 screen
# (y from the bottom).
for f in $(seq 200 40 1200); do
  echo "$f mousedown left 877 52"; echo "$((f + 2)) mouseup left 877 52"
done >"$work/start.input"
port=$((20000 + RANDOM % 20000))
# The headless client steps its match many times faster than real time: the relay's budget
# for a sender, set for a client in real time, is raised to fit it.
"$roomserver" --port "$port" --room m-lobby-1:1 --max-events 100000 --max-event-bytes 100000000 >"$work/roomserver.out" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null' EXIT
for _ in $(seq 50); do grep -q listening "$work/roomserver.out" && break; sleep 0.1; done
"$fakeservers" --script "$work/script.json" -- \
  "$rakmoor" client --headless --server {game} --room "127.0.0.1:$port" --frames 5000 --input-script "$work/start.input" \
  --data "$work/data" >"$work/client.out" 2>&1
order=$(grep -E "scene Lobby|match Finding|popup MatchFoundPopup|match Ingame" "$work/client.out" |
        sed -E 's/.*(scene Lobby|match Finding|popup MatchFoundPopup|match Ingame).*/\1/' | uniq | tr '\n' ',')
expected="scene Lobby,match Finding,popup MatchFoundPopup,match Ingame,"
if [ "$order" != "$expected" ]; then
  echo "order: $order"; echo "expected: $expected"
  echo "client:"; cat "$work/client.out"
  echo "relay:"; cat "$work/roomserver.out"
  exit 1
fi
grep -E "popup|match |scene " "$work/client.out"
